// The pass of a filtering run over a ticket file (see FilterPass.h).
#include "filters/FilterPass.h"

#include "filters/LastNumberSweep.h"

#include "platform/rtl/Progress.h"
#include "tickets/TicketBlocks.h"
#include "tickets/TicketFiles.h"

#include <cstring>
#include <span>
#include <vector>

int FilterPassThreads(int wanted) {
    return TicketThreads(wanted);
}

namespace {

// Where each number of the test list stands in a ticket of N numbers: the ticked positions that name one of them,
// as TestTicket picks them.
std::vector<int> FilterPass_TestListPlaces(const FilterTestState& state, int n) {
    std::vector<int> places;
    if (state.LeadingPositions >= 0 && state.LeadingPositions <= n) {
        for (int i = 0; i < state.LeadingPositions; ++i) places.push_back(i);
        return places;
    }
    for (int p : state.Positions)
        if (p >= 1 && p <= n && places.size() < MaxTicketNumbers) places.push_back(p - 1);
    return places;
}

// Whether two records hold the same bytes over their first Count (8 to 16) bytes.
bool FilterPass_SameStart(const char* a, const char* b, size_t count) {
    uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a, 8);
    std::memcpy(&b1, b, 8);
    std::memcpy(&a2, a + count - 8, 8);
    std::memcpy(&b2, b + count - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// Tests Count records of Length bytes from Records, each ticket on its own or, where tickets follow one another
// with the same test list but for a rising last number, a whole series at once; appends the kept records to Out in
// their order and returns their count.
int64_t FilterPass_TestRecords(const char* records, int64_t count, int length, int n, const std::vector<int>& places,
                               const LastNumberSweep& sweep, FilterTestState& state, std::string& out) {
    const int m = static_cast<int>(places.size());
    const auto number = [&](const char* record, int i) {
        const char* r = record + 3 * places[static_cast<size_t>(i)];
        return (r[0] - '0') * 10 + (r[1] - '0');
    };
    // The prefix of the test list as the bytes of a record, when it is the record's first numbers (their last blank
    // left out), and short enough to be compared in two words.
    size_t prefixBytes = 0;
    if (m >= 4 && m <= 6) {
        bool leading = true;
        for (int j = 0; j < m; ++j) leading = leading && places[static_cast<size_t>(j)] == j;
        if (leading) prefixBytes = static_cast<size_t>(3 * (m - 1) - 1);
    }
    std::array<int, MaxTicketNumbers> prefix{};
    int ticket[MaxTicketNumbers];
    LastNumberSweep::Scratch scratch;
    int64_t kept = 0;
    out.reserve(out.size() + static_cast<size_t>(count * length));
    int64_t i = 0;
    while (i < count) {
        // The series starting at ticket i: its prefix all ball numbers below 64, its last numbers rising.
        const char* first = records + i * length;
        int64_t end = i + 1;
        uint64_t lasts = 0;
        bool small = m > 0;
        for (int j = 0; small && j < m; ++j) {
            const int x = number(first, j);
            small = x < 64;
            if (j + 1 < m) prefix[static_cast<size_t>(j)] = x;
        }
        if (small) {
            int last = number(first, m - 1);
            lasts = uint64_t{1} << last;
            for (const char* r = first + length; end < count; ++end, r += length) {
                const int x = number(r, m - 1);
                if (x <= last || x >= 64) break;
                bool same = true;
                if (prefixBytes)
                    same = FilterPass_SameStart(r, first, prefixBytes);
                else
                    for (int j = 0; same && j + 1 < m; ++j) same = number(r, j) == prefix[static_cast<size_t>(j)];
                if (!same) break;
                lasts |= uint64_t{1} << x;
                last = x;
            }
        }
        if (end - i < 2) {
            // On its own.
            TicketFileReader::ReadTicketNumbers(first, n, ticket);
            if (TestTicket(std::span<const int>(ticket, static_cast<size_t>(n)), state)) {
                out.append(first, static_cast<size_t>(length));
                ++kept;
            }
            i = end;
            continue;
        }
        const uint64_t keep = sweep.Test(std::span<const int>(prefix.data(), static_cast<size_t>(m - 1)), lasts,
                                         state.PassCounts, &scratch);
        if (keep == lasts) {
            // The whole series in one piece.
            out.append(first, static_cast<size_t>((end - i) * length));
            kept += end - i;
            i = end;
            continue;
        }
        for (const char* r = first; i < end; ++i, r += length)
            if ((keep >> number(r, m - 1)) & 1) {
                out.append(r, static_cast<size_t>(length));
                ++kept;
            }
    }
    return kept;
}

} // namespace

int64_t FilterTicketFile(TicketFileReader& reader, FilterTestState& state, ReplacingFileWriter& out, int threads,
                         rtl::ProgressSink* progress, TicketTableBuild* table) {
    threads = TicketBlockThreads(reader, FilterPassThreads(threads));
    // Each testing thread keeps rule state and pass counts of its own; the counts are summed at the end.
    std::vector<FilterTestState> states;
    if (threads > 1) {
        states.assign(static_cast<size_t>(threads), state);
        for (FilterTestState& s : states) s.PassCounts.fill(0);
    }
    const int n = reader.Numbers();
    const int length = reader.LineLength();
    const std::vector<int> places = FilterPass_TestListPlaces(state, n);
    const LastNumberSweep sweep(state);
    const TicketBlockTest test = [&](int worker, const char* records, TicketBlock& block) {
        FilterTestState& own = states.empty() ? state : states[static_cast<size_t>(worker)];
        block.Kept = FilterPass_TestRecords(records, block.Count, length, n, places, sweep, own, block.Out);
    };
    int64_t kept = 0;
    rtl::ProgressReporter tested(progress, reader.Count());
    const TicketBlockTake rows = [table](const TicketBlock& block) { table->Append(block.Out.data(), block.Kept); };
    ForEachTicketBlock(
        reader, threads, test,
        [&](const TicketBlock& block) {
            out.Write(block.Out);
            kept += block.Kept;
            tested.SetPosition(block.First + block.Count);
        },
        table ? rows : TicketBlockTake());
    tested.Finish();
    for (const FilterTestState& s : states)
        for (size_t k = 0; k < s.PassCounts.size(); ++k) state.PassCounts[k] += s.PassCounts[k];
    return kept;
}
