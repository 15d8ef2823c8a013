// Work over a whole ticket file spread over the machine's cores. Tickets are independent of one another, so the file
// goes out in blocks to worker threads; each block's test writes what it makes into the block's own text, and the
// calling thread takes the tested blocks in file order. What the calling thread writes from them is therefore the
// same whatever the count of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TicketFileReader;

// The threads a pass over a ticket file uses when asked for 0: one a core this process may run on (its affinity
// mask, fewer when its control group allows less CPU time).
int TicketThreads(int wanted);

// Tickets a block: a few hundred kilobytes of lines, so that the blocks of a large file are many for every thread and
// a block's tickets stay in the cache while they are tested.
inline constexpr int64_t TicketBlockSize = 16384;

struct TicketBlock {
    int64_t First = 0; // the block's first ticket, from 0
    int64_t Count = 0; // its tickets that have the layout (all but those from a broken line on)
    std::string Out;   // what the test wrote for them
    int64_t Kept = 0;  // the test's own count (the lines it wrote, say)
};

// Test(worker, records, block): the block's Count records (LineLength() bytes each, every one in the layout), block.Out
// and block.Kept empty. Worker is the number of the thread that tests, 0 .. threads - 1, so a test can keep state of
// its own per thread; one worker never tests two blocks at once.
using TicketBlockTest = std::function<void(int worker, const char* records, TicketBlock& block)>;
using TicketBlockTake = std::function<void(const TicketBlock& block)>;

// The threads ForEachTicketBlock uses for that reader when asked for Threads (0: TicketThreads): never more than there
// are blocks, at least 1.
int TicketBlockThreads(const TicketFileReader& reader, int threads);

// Tests every block of the reader's file and hands the tested blocks to Take in file order, on the calling thread.
// With TicketBlockThreads 1 the calling thread tests too; otherwise that many worker threads test while it takes.
// A line that breaks the layout raises the reader's refusal naming the first such line, after Take has had every
// block before it and the part of its own block before the line; a failed read raises rtl::EReadError; what Test or
// Take raise comes out on the calling thread. Memory stays bounded: tested blocks wait for Take a few per thread.
// Aside, when given, has every block Take has too, in file order, on a thread of its own beside Take's (on the calling
// thread after Take when it tests itself), so that two outputs of the blocks are written at once; it has no block
// past one Take refuses. What Aside raises stops it and comes out on the calling thread once Take has had every block,
// unless Take fails first.
void ForEachTicketBlock(const TicketFileReader& reader, int threads, const TicketBlockTest& test,
                        const TicketBlockTake& take, const TicketBlockTake& aside = {});
