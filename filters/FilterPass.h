// The pass of a filtering run over a ticket file: every ticket tested (TestTicket.h), the kept ones written out.
// Tickets are independent of one another, so the pass spreads blocks of them over worker threads; the kept records
// still go out in file order and the pass counts are the sums over every ticket, so the result is the same whatever
// the count of threads.
#pragma once

#include "filters/TestTicket.h"

#include <cstdint>

class TicketFileReader;
namespace rtl {
class ProgressSink;
}
class ReplacingFileWriter;
class TicketTableBuild;

// The threads a pass uses when asked for 0: one a core of the machine.
int FilterPassThreads(int wanted);

// Tests every ticket of the reader's file against State (prepared, PassCounts from 0) and writes the records of the
// kept ones unchanged, in file order, to Out, and when Table is given as its rows too, on a thread of their own beside
// Out's writes; State's PassCounts end as testing the tickets one by one leaves them.
// Threads 1 tests on the calling thread; more test on that many worker threads while the calling one writes.
// Returns the count of kept tickets. A line that breaks the layout raises the reader's refusal naming the first such
// line (rtl::EUserMessage), a read that fails rtl::EReadError, a write that fails the writer's error; what was
// written to Out (and Table) is then incomplete, and State's PassCounts undefined. Progress (when given) counts the
// tested tickets, reported on the calling thread.
int64_t FilterTicketFile(TicketFileReader& reader, FilterTestState& state, ReplacingFileWriter& out, int threads,
                         rtl::ProgressSink* progress = nullptr, TicketTableBuild* table = nullptr);
