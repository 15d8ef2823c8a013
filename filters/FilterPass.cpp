// The pass of a filtering run over a ticket file (see FilterPass.h).
#include "filters/FilterPass.h"

#include "platform/rtl/Progress.h"
#include "tickets/TicketBlocks.h"
#include "tickets/TicketFiles.h"

#include <span>
#include <vector>

int FilterPassThreads(int wanted) {
    return TicketThreads(wanted);
}

int64_t FilterTicketFile(TicketFileReader& reader, FilterTestState& state, ReplacingFileWriter& out, int threads,
                         rtl::ProgressSink* progress) {
    threads = TicketBlockThreads(reader, FilterPassThreads(threads));
    // Each testing thread keeps rule state and pass counts of its own; the counts are summed at the end.
    std::vector<FilterTestState> states;
    if (threads > 1) {
        states.assign(static_cast<size_t>(threads), state);
        for (FilterTestState& s : states) s.PassCounts.fill(0);
    }
    const int n = reader.Numbers();
    const int length = reader.LineLength();
    const TicketBlockTest test = [&](int worker, const char* records, TicketBlock& block) {
        FilterTestState& own = states.empty() ? state : states[static_cast<size_t>(worker)];
        int numbers[MaxTicketNumbers];
        const char* r = records;
        for (int64_t i = 0; i < block.Count; ++i, r += length) {
            TicketFileReader::ReadTicketNumbers(r, n, numbers);
            if (!TestTicket(std::span<const int>(numbers, static_cast<size_t>(n)), own)) continue;
            block.Out.append(r, static_cast<size_t>(length));
            ++block.Kept;
        }
    };
    int64_t kept = 0;
    rtl::ProgressReporter tested(progress, reader.Count());
    ForEachTicketBlock(reader, threads, test, [&](const TicketBlock& block) {
        out.Write(block.Out);
        kept += block.Kept;
        tested.SetPosition(block.First + block.Count);
    });
    tested.Finish();
    for (const FilterTestState& s : states)
        for (size_t k = 0; k < s.PassCounts.size(); ++k) state.PassCounts[k] += s.PassCounts[k];
    return kept;
}
