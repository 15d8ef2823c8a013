// The proof of a wheel formula table (see WheelCheck.h).
//
// An X-set meets a ticket in Y positions exactly when it holds a Y-set of that ticket, so the check first marks every
// Y-set inside a ticket, then walks depth first over the X-sets of positions in increasing order: a prefix that
// holds a marked Y-set covers every set it begins, and the walk leaves that branch at once. Only prefixes without
// one are walked further, and a full X-set reached that way is a counterexample. A step looks only at the Y-sets
// that hold the position it adds.
#include "tools/wheels/WheelCheck.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

bool ParseWheelFileName(std::string_view name, TWheelFormula& f) {
    // 0k-NN-X-Y.txt: 13 characters.
    if (name.size() != 13 || name.substr(9) != ".txt") return false;
    auto digit = [&](size_t i) { return name[i] >= '0' && name[i] <= '9' ? name[i] - '0' : -1; };
    if (name[0] != '0' || name[2] != '-' || name[5] != '-' || name[7] != '-') return false;
    int k = digit(1), n1 = digit(3), n2 = digit(4), x = digit(6), y = digit(8);
    if (k < 0 || n1 < 0 || n2 < 0 || x < 0 || y < 0) return false;
    f = {k, n1 * 10 + n2, x, y};
    return k >= 2 && k <= 9 && f.Numbers >= k && f.Numbers <= 35 && y >= 1 && y <= x && x <= k;
}

namespace {

std::string WheelCheck_LineFault(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

class WheelCheck_CoverWalk {
public:
    WheelCheck_CoverWalk(const TWheelFormula& f, const std::vector<std::vector<int>>& tickets) : f_(f) {
        for (int n = 0; n <= 36; ++n) {
            binom_[n][0] = 1;
            for (int r = 1; r <= 9; ++r) binom_[n][r] = n == 0 ? 0 : binom_[n - 1][r - 1] + binom_[n - 1][r];
        }
        met_.assign(static_cast<size_t>(binom_[f.Numbers][f.Y]), 0);
        // For a prefix of d positions before its last: the picks of Y - 1 of them, as bit sets.
        picks_.resize(static_cast<size_t>(f.X));
        for (int d = 0; d < f.X; ++d)
            for (unsigned pick = 0; pick < (1u << d); ++pick)
                if (std::popcount(pick) == f.Y - 1) picks_[static_cast<size_t>(d)].push_back(pick);
        // Every Y-set inside a ticket: an X-set meets the ticket in Y positions exactly when it holds one of them.
        for (const auto& t : tickets) {
            std::vector<int> sorted = t;
            std::sort(sorted.begin(), sorted.end());
            const int k = static_cast<int>(sorted.size());
            int set[16];
            for (unsigned pick = 0; pick < (1u << k); ++pick) {
                if (std::popcount(pick) != f.Y) continue;
                int n = 0;
                for (int i = 0; i < k; ++i)
                    if (pick & (1u << i)) set[n++] = sorted[static_cast<size_t>(i)] - 1;
                met_[Rank(set, f.Y)] = 1;
            }
        }
    }

    // An X-set that no ticket meets in Y positions (ascending positions from 1), empty when there is none.
    std::vector<int> Uncovered() {
        prefix_.clear();
        if (Walk(0)) return {};
        std::vector<int> set;
        for (int p : prefix_) set.push_back(p + 1);
        return set;
    }

private:
    // The colex rank of an ascending set of positions (from 0).
    size_t Rank(const int* set, int size) const {
        int64_t r = 0;
        for (int i = 0; i < size; ++i) r += binom_[set[i]][i + 1];
        return static_cast<size_t>(r);
    }

    // Whether the prefix holds a Y-set of some ticket that uses its last position (the others were looked at when
    // the prefix was shorter).
    bool LastPositionMeets() const {
        const int d = static_cast<int>(prefix_.size()) - 1; // positions before the last
        if (d + 1 < f_.Y) return false;
        // The last position is the largest: its share of the rank is the same for every pick.
        const int64_t last = binom_[prefix_.back()][f_.Y];
        for (unsigned pick : picks_[static_cast<size_t>(d)]) {
            int64_t r = last;
            for (int i = 0, at = 1; pick; pick >>= 1, ++i)
                if (pick & 1u) r += binom_[prefix_[static_cast<size_t>(i)]][at++];
            if (met_[static_cast<size_t>(r)]) return true;
        }
        return false;
    }

    // True when every X-set that begins with the prefix and continues with positions from First on is covered. The
    // prefix is left as it was, except when false: then it is the uncovered X-set.
    bool Walk(int first) {
        const int depth = static_cast<int>(prefix_.size());
        if (depth == f_.X) return false;
        for (int p = first; p <= f_.Numbers - (f_.X - depth); ++p) {
            prefix_.push_back(p);
            if (!LastPositionMeets() && !Walk(p + 1)) return false;
            prefix_.pop_back();
        }
        return true;
    }

    TWheelFormula f_;
    int64_t binom_[37][10] = {};
    std::vector<uint8_t> met_; // by colex rank of a Y-set: 1 when inside some ticket
    std::vector<std::vector<unsigned>> picks_;
    std::vector<int> prefix_; // ascending positions from 0
};

} // namespace

std::string CheckWheelTable(const TWheelFormula& f, std::string_view text) {
    std::vector<std::vector<int>> tickets;
    // Each line: k cells "dd", separated by single blanks, then a line feed.
    const size_t lineLength = static_cast<size_t>(3 * f.PickCount);
    size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return WheelCheck_LineFault(line, "no line feed at its end");
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        if (row.size() + 1 != lineLength)
            return WheelCheck_LineFault(line, "not " + std::to_string(f.PickCount) +
                                                  " two-digit positions separated by blanks");
        std::vector<int> ticket;
        bool seen[36] = {};
        for (size_t c = 0; c < row.size(); c += 3) {
            if (c + 2 < row.size() && row[c + 2] != ' ')
                return WheelCheck_LineFault(line, "positions not separated by one blank");
            if (row[c] < '0' || row[c] > '9' || row[c + 1] < '0' || row[c + 1] > '9')
                return WheelCheck_LineFault(line, "a position that is not two digits");
            int p = (row[c] - '0') * 10 + (row[c + 1] - '0');
            if (p < 1 || p > f.Numbers)
                return WheelCheck_LineFault(line, "position " + std::to_string(p) + " outside 1.." +
                                                      std::to_string(f.Numbers));
            if (seen[p]) return WheelCheck_LineFault(line, "position " + std::to_string(p) + " twice");
            seen[p] = true;
            ticket.push_back(p);
        }
        tickets.push_back(std::move(ticket));
    }
    if (tickets.empty()) return "no tickets";
    std::vector<int> open = WheelCheck_CoverWalk(f, tickets).Uncovered();
    if (open.empty()) return "";
    std::string set;
    for (int p : open) set += (set.empty() ? "" : " ") + std::to_string(p);
    return "the positions " + set + " meet no ticket in " + std::to_string(f.Y);
}
