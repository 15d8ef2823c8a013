// wheelgen: the offline search that makes the wheel formula tables of data/wheels/. It never runs in the build; its
// output is committed and proven by wheelcheck (a separate program sharing no code with this one).
//
// A table "0k-NN-X-Y" is a set of tickets, each k of the positions 1..NN, such that every X of the NN positions meet
// some ticket in at least Y of them. The search keeps, for every X-subset W (by its colex rank), how many tickets
// meet W in Y or more; a W with count 0 is uncovered.
//   1. Start: the table file when it exists and is valid (the search only ever tries to improve it), otherwise a
//      greedy cover: repeatedly take an uncovered W and add the best of a sample of tickets holding Y of its
//      positions.
//   2. Improve: drop the ticket that covers least on its own, then repair the uncovered sets by moving one position
//      of one ticket at a time (simulated annealing on the count of uncovered sets, moves aimed at an uncovered W).
//      Every success is a table one ticket smaller; a failed repair returns to the last valid table and tries again.
// The random generator is seeded from the table's name and --seed, so one run with one --moves budget gives the same
// table everywhere; --seconds caps the time of a table (a run stopped by the clock may differ between machines).
// A table is written (tickets sorted, one a line, "01 05 09 12 20") only when it is new or smaller than the file.
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using WheelGen_Mask = uint64_t;

// The annealing temperature: a move losing d covered sets is made with probability exp(-d / Temperature).
double WheelGen_Temperature = 0.3;

struct WheelGen_Params {
    int v = 0, k = 0, x = 0, y = 0;
};

std::array<std::array<int64_t, 9>, 64> WheelGen_Binom() {
    std::array<std::array<int64_t, 9>, 64> c{};
    for (int n = 0; n < 64; ++n) {
        c[n][0] = 1;
        for (int r = 1; r <= 8; ++r) c[n][r] = n == 0 ? 0 : c[n - 1][r - 1] + c[n - 1][r];
    }
    return c;
}
const auto WheelGen_Binomials = WheelGen_Binom();

int64_t WheelGen_Choose(int n, int r) {
    if (r < 0 || n < r) return 0;
    double v = 1;
    for (int i = 1; i <= r; ++i) v = v * (n - r + i) / i;
    return static_cast<int64_t>(std::llround(v));
}

// Calls F(mask) for every R-element subset of the elements E[0..n).
template <class F> void WheelGen_ForEachSubset(const int* e, int n, int r, F&& f) {
    if (r < 0 || r > n) return;
    if (r == 0) {
        f(WheelGen_Mask(0));
        return;
    }
    std::array<int, 8> idx{};
    for (int i = 0; i < r; ++i) idx[i] = i;
    for (;;) {
        WheelGen_Mask m = 0;
        for (int i = 0; i < r; ++i) m |= WheelGen_Mask(1) << e[idx[i]];
        f(m);
        int i = r - 1;
        while (i >= 0 && idx[i] == n - r + i) --i;
        if (i < 0) return;
        ++idx[i];
        for (int j = i + 1; j < r; ++j) idx[j] = idx[j - 1] + 1;
    }
}

int WheelGen_Elements(WheelGen_Mask m, int* out) {
    int n = 0;
    for (; m; m &= m - 1) out[n++] = std::countr_zero(m);
    return n;
}

// The counting bound for every table, sharpened to the Schönheim bound when X = Y.
int64_t WheelGen_LowerBound(const WheelGen_Params& p) {
    if (p.x == p.y) {
        // Schönheim: L(v, k, t) = ceil(v/k * L(v-1, k-1, t-1)), L(., ., 0) = 1.
        int64_t b = 1;
        for (int i = p.y - 1; i >= 0; --i) {
            int64_t num = (p.v - i) * b, den = p.k - i;
            b = (num + den - 1) / den;
        }
        return b;
    }
    int64_t per = 0;
    for (int j = p.y; j <= std::min(p.k, p.x); ++j)
        per += WheelGen_Choose(p.k, j) * WheelGen_Choose(p.v - p.k, p.x - j);
    int64_t all = WheelGen_Choose(p.v, p.x);
    return (all + per - 1) / per;
}

class WheelGen_Search {
public:
    WheelGen_Search(const WheelGen_Params& p, uint64_t seed) : p_(p), rng_(seed) {
        size_t all = static_cast<size_t>(WheelGen_Binomials[p.v][p.x]);
        count_.assign(all, 0);
        pos_.resize(all);
        uncovered_.resize(all);
        for (size_t r = 0; r < all; ++r) pos_[r] = static_cast<int32_t>(r), uncovered_[r] = static_cast<int32_t>(r);
    }

    const std::vector<WheelGen_Mask>& Blocks() const { return blocks_; }
    size_t Uncovered() const { return uncovered_.size(); }

    void Add(WheelGen_Mask b) {
        ForCover(b, [&](WheelGen_Mask w) { Inc(Rank(w)); });
        blocks_.push_back(b);
    }

    // Greedy start: false when it would need more than Cap tickets.
    bool Greedy(size_t cap) {
        while (!uncovered_.empty()) {
            if (blocks_.size() >= cap) return false;
            WheelGen_Mask w = Unrank(uncovered_[Below(uncovered_.size())]);
            int64_t cover = CoverSize();
            int samples = static_cast<int>(std::clamp<int64_t>(4'000'000 / std::max<int64_t>(cover, 1), 3, 60));
            WheelGen_Mask best = 0;
            int64_t bestGain = -1;
            for (int s = 0; s < samples; ++s) {
                WheelGen_Mask b = Candidate(w);
                int64_t gain = 0;
                ForCover(b, [&](WheelGen_Mask u) { gain += count_[Rank(u)] == 0; });
                if (gain > bestGain) bestGain = gain, best = b;
            }
            Add(best);
        }
        return true;
    }

    // One attempt at a table one ticket smaller: drops the ticket covering least on its own and repairs within Moves
    // moves. True on success; otherwise the table is as it was.
    bool Shrink(int64_t moves, std::chrono::steady_clock::time_point deadline) {
        std::vector<WheelGen_Mask> saved = blocks_;
        // The ticket with the fewest sets covered by it alone; ties broken at random.
        size_t drop = 0;
        int64_t fewest = INT64_MAX;
        size_t start = Below(blocks_.size());
        for (size_t i = 0; i < blocks_.size(); ++i) {
            size_t b = (start + i) % blocks_.size();
            int64_t alone = 0;
            ForCover(blocks_[b], [&](WheelGen_Mask w) { alone += count_[Rank(w)] == 1; });
            if (alone < fewest) fewest = alone, drop = b;
        }
        Remove(drop);
        double temperature = WheelGen_Temperature;
        for (int64_t m = 0; m < moves && !uncovered_.empty(); ++m) {
            if ((m & 1023) == 0 && std::chrono::steady_clock::now() > deadline) break;
            Step(temperature);
        }
        if (uncovered_.empty()) return true;
        Restore(saved);
        return false;
    }

private:
    size_t Below(size_t n) { return static_cast<size_t>(rng_() % n); }

    int64_t Rank(WheelGen_Mask w) const {
        int64_t r = 0;
        for (int i = 1; w; w &= w - 1, ++i) r += WheelGen_Binomials[std::countr_zero(w)][i];
        return r;
    }
    WheelGen_Mask Unrank(int64_t r) const {
        WheelGen_Mask m = 0;
        int e = p_.v;
        for (int i = p_.x; i >= 1; --i) {
            while (WheelGen_Binomials[e][i] > r) --e;
            m |= WheelGen_Mask(1) << e;
            r -= WheelGen_Binomials[e][i];
        }
        return m;
    }

    void Inc(int64_t r) {
        if (count_[r]++ == 0) {
            int32_t at = pos_[r], last = uncovered_.back();
            uncovered_[at] = last;
            pos_[last] = at;
            uncovered_.pop_back();
            pos_[r] = -1;
        }
    }
    void Dec(int64_t r) {
        if (--count_[r] == 0) {
            pos_[r] = static_cast<int32_t>(uncovered_.size());
            uncovered_.push_back(static_cast<int32_t>(r));
        }
    }

    int64_t CoverSize() const {
        int64_t n = 0;
        for (int j = p_.y; j <= std::min(p_.k, p_.x); ++j)
            n += WheelGen_Choose(p_.k, j) * WheelGen_Choose(p_.v - p_.k, p_.x - j);
        return n;
    }

    // Calls F(W) for every X-subset W meeting ticket B in Y or more.
    template <class F> void ForCover(WheelGen_Mask b, F&& f) const {
        int in[64], out[64];
        int nIn = WheelGen_Elements(b, in);
        int nOut = WheelGen_Elements(~b & ((WheelGen_Mask(1) << p_.v) - 1), out);
        for (int j = p_.y; j <= std::min(p_.k, p_.x); ++j) {
            std::vector<WheelGen_Mask> inner;
            WheelGen_ForEachSubset(in, nIn, j, [&](WheelGen_Mask a) { inner.push_back(a); });
            WheelGen_ForEachSubset(out, nOut, p_.x - j, [&](WheelGen_Mask o) {
                for (WheelGen_Mask a : inner) f(a | o);
            });
        }
    }

    void Remove(size_t i) {
        ForCover(blocks_[i], [&](WheelGen_Mask w) { Dec(Rank(w)); });
        blocks_[i] = blocks_.back();
        blocks_.pop_back();
    }
    void Restore(const std::vector<WheelGen_Mask>& saved) {
        while (!blocks_.empty()) Remove(blocks_.size() - 1);
        for (WheelGen_Mask b : saved) Add(b);
    }

    // A random ticket holding Y positions of W.
    WheelGen_Mask Candidate(WheelGen_Mask w) {
        int we[8], n = WheelGen_Elements(w, we);
        std::shuffle(we, we + n, rng_);
        WheelGen_Mask b = 0;
        for (int i = 0; i < p_.y; ++i) b |= WheelGen_Mask(1) << we[i];
        while (std::popcount(b) < p_.k) b |= WheelGen_Mask(1) << Below(static_cast<size_t>(p_.v));
        return b;
    }

    // The change in uncovered sets when position X of ticket B moves to Y, and the move itself. Only the sets
    // D + x and D + y change, D = (Y-1 of B without x) + (X-Y outside B and y).
    template <class F> void ForMoveSets(WheelGen_Mask b, int x, int y, F&& f) const {
        int in[64], out[64];
        int nIn = WheelGen_Elements(b & ~(WheelGen_Mask(1) << x), in);
        int nOut = WheelGen_Elements(~b & ~(WheelGen_Mask(1) << y) & ((WheelGen_Mask(1) << p_.v) - 1), out);
        std::vector<WheelGen_Mask> inner;
        WheelGen_ForEachSubset(in, nIn, p_.y - 1, [&](WheelGen_Mask a) { inner.push_back(a); });
        WheelGen_ForEachSubset(out, nOut, p_.x - p_.y, [&](WheelGen_Mask o) {
            for (WheelGen_Mask a : inner) f(a | o | (WheelGen_Mask(1) << x), a | o | (WheelGen_Mask(1) << y));
        });
    }
    int64_t Delta(WheelGen_Mask b, int x, int y) const {
        int64_t d = 0;
        ForMoveSets(b, x, y, [&](WheelGen_Mask lose, WheelGen_Mask gain) {
            d += (count_[Rank(lose)] == 1) - (count_[Rank(gain)] == 0);
        });
        return d;
    }
    void Move(size_t i, int x, int y) {
        ForMoveSets(blocks_[i], x, y, [&](WheelGen_Mask lose, WheelGen_Mask gain) {
            Inc(Rank(gain));
            Dec(Rank(lose));
        });
        blocks_[i] = (blocks_[i] & ~(WheelGen_Mask(1) << x)) | (WheelGen_Mask(1) << y);
    }

    // One annealing step aimed at a random uncovered W: among a few moves that make a ticket meet W in Y positions,
    // the best is made when it does not lose, or by chance when it does.
    void Step(double temperature) {
        WheelGen_Mask w = Unrank(uncovered_[Below(uncovered_.size())]);
        // Tickets meeting W in Y - 1: one move makes them cover W.
        near_.clear();
        for (size_t i = 0; i < blocks_.size(); ++i)
            if (std::popcount(blocks_[i] & w) == p_.y - 1) near_.push_back(i);
        if (near_.empty()) {
            // None is that near: move a random ticket one position towards W.
            size_t i = Below(blocks_.size());
            int xs[8], ys[8];
            int nx = WheelGen_Elements(blocks_[i] & ~w, xs), ny = WheelGen_Elements(w & ~blocks_[i], ys);
            if (nx == 0 || ny == 0) return;
            Move(i, xs[Below(nx)], ys[Below(ny)]);
            return;
        }
        int64_t best = INT64_MAX;
        size_t bi = 0;
        int bx = 0, by = 0, ties = 0;
        for (int s = 0; s < 6; ++s) {
            size_t i = near_[Below(near_.size())];
            int xs[8], ys[8];
            int nx = WheelGen_Elements(blocks_[i] & ~w, xs), ny = WheelGen_Elements(w & ~blocks_[i], ys);
            int x = xs[Below(nx)], y = ys[Below(ny)];
            int64_t d = Delta(blocks_[i], x, y);
            if (d < best || (d == best && Below(++ties + 1) == 0)) {
                if (d < best) ties = 0;
                best = d, bi = i, bx = x, by = y;
            }
        }
        if (best <= 0 || std::uniform_real_distribution<double>(0, 1)(rng_) < std::exp(-best / temperature))
            Move(bi, bx, by);
    }

    WheelGen_Params p_;
    std::mt19937_64 rng_;
    std::vector<uint16_t> count_;
    std::vector<int32_t> pos_;       // index in uncovered_, -1 when covered
    std::vector<int32_t> uncovered_; // ranks of the uncovered sets
    std::vector<WheelGen_Mask> blocks_;
    std::vector<size_t> near_;
};

bool WheelGen_ParseName(const std::string& name, WheelGen_Params& p) {
    return name.size() == 9 && name[0] == '0' &&
           std::sscanf(name.c_str(), "0%1d-%2d-%1d-%1d", &p.k, &p.v, &p.x, &p.y) == 4 && p.k >= 2 && p.k <= 9 &&
           p.v > p.k && p.v <= 35 && p.y >= 1 && p.y <= p.x && p.x <= p.k;
}

// The tickets of an existing table file, empty when there is none or it is malformed.
std::vector<WheelGen_Mask> WheelGen_ReadTable(const std::string& path, const WheelGen_Params& p) {
    std::ifstream in(path);
    std::vector<WheelGen_Mask> blocks;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        WheelGen_Mask b = 0;
        int n = 0;
        for (int e; fields >> e; ++n) {
            if (e < 1 || e > p.v) return {};
            b |= WheelGen_Mask(1) << (e - 1);
        }
        if (n != p.k || std::popcount(b) != p.k) return {};
        blocks.push_back(b);
    }
    return blocks;
}

bool WheelGen_WriteTable(const std::string& path, std::vector<WheelGen_Mask> blocks) {
    std::vector<std::vector<int>> rows;
    for (WheelGen_Mask b : blocks) {
        std::vector<int> row;
        for (; b; b &= b - 1) row.push_back(std::countr_zero(b) + 1);
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const auto& row : rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                char cell[4];
                std::snprintf(cell, sizeof cell, "%s%02d", i ? " " : "", row[i]);
                out << cell;
            }
            out << '\n';
        }
        if (!out.flush()) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

uint64_t WheelGen_NameSeed(const std::string& name, uint64_t seed) {
    uint64_t h = 1469598103934665603ull ^ seed;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

int WheelGen_Usage() {
    std::fprintf(stderr, "usage: wheelgen [--seconds S] [--moves M] [--seed N] [--cap C] [--bound] DIR NAME...\n"
                         "  NAME as 06-10-3-3; writes DIR/NAME.txt when new or smaller\n"
                         "  --bound prints the lower bound of each NAME and stops\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int64_t moves = 2'000'000;
    uint64_t seed = 1;
    size_t cap = 2000;
    bool boundOnly = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string opt = argv[i];
        if (opt == "--bound") {
            boundOnly = true;
            continue;
        }
        if (i + 1 >= argc) return WheelGen_Usage();
        if (opt == "--seconds")
            seconds = std::atof(argv[++i]);
        else if (opt == "--moves")
            moves = std::atoll(argv[++i]);
        else if (opt == "--seed")
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (opt == "--cap")
            cap = std::strtoull(argv[++i], nullptr, 10);
        else if (opt == "--temperature")
            WheelGen_Temperature = std::atof(argv[++i]);
        else
            return WheelGen_Usage();
    }
    if (argc - i < 2) return WheelGen_Usage();
    std::string dir = argv[i++];
    int failures = 0;
    for (; i < argc; ++i) {
        std::string name = argv[i];
        WheelGen_Params p;
        if (!WheelGen_ParseName(name, p)) {
            std::fprintf(stderr, "wheelgen: %s is no table name\n", name.c_str());
            ++failures;
            continue;
        }
        int64_t bound = WheelGen_LowerBound(p);
        if (boundOnly) {
            std::printf("%s %lld\n", name.c_str(), static_cast<long long>(bound));
            continue;
        }
        if (bound > static_cast<int64_t>(cap)) {
            std::printf("%s skipped: bound %lld above %zu\n", name.c_str(), static_cast<long long>(bound), cap);
            continue;
        }
        auto begin = std::chrono::steady_clock::now();
        auto deadline = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(seconds));
        std::string path = dir + "/" + name + ".txt";
        WheelGen_Search search(p, WheelGen_NameSeed(name, seed));
        std::vector<WheelGen_Mask> existing = WheelGen_ReadTable(path, p);
        size_t before = 0;
        if (!existing.empty()) {
            for (WheelGen_Mask b : existing) search.Add(b);
            if (search.Uncovered() == 0)
                before = existing.size();
            else {
                std::fprintf(stderr, "wheelgen: %s does not hold its guarantee; searching afresh\n", path.c_str());
                search = WheelGen_Search(p, WheelGen_NameSeed(name, seed));
            }
        }
        if (before == 0 && !search.Greedy(cap + cap / 2)) {
            std::printf("%s skipped: greedy start above %zu tickets\n", name.c_str(), cap + cap / 2);
            continue;
        }
        size_t greedy = search.Blocks().size();
        std::vector<WheelGen_Mask> best = search.Blocks();
        while (std::chrono::steady_clock::now() < deadline && best.size() > static_cast<size_t>(bound)) {
            if (search.Shrink(moves, deadline))
                best = search.Blocks();
            else if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (best.size() > cap) {
            std::printf("%s skipped: %zu tickets above %zu\n", name.c_str(), best.size(), cap);
            continue;
        }
        bool write = before == 0 || best.size() < before;
        if (write && !WheelGen_WriteTable(path, best)) {
            std::fprintf(stderr, "wheelgen: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%s %zu tickets (start %zu%s, bound %lld) %.1fs%s\n", name.c_str(), best.size(),
                    before ? before : greedy, before ? " from file" : " greedy", static_cast<long long>(bound), took,
                    write ? "" : " unchanged");
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
