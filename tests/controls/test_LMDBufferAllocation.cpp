// The LIFO item buffer gives back every block it takes: this executable counts allocations through the counting
// operator new (the items themselves are malloc'd blocks, which the sanitizer build watches).
#include "controls/LMDBuffer.h"
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Items from malloc stay out of the operator new counts, which leaves the buffer and its nodes to
// be compared.
void* BufferAllocation_Item(int v) {
    auto* p = static_cast<int*>(std::malloc(sizeof(int)));
    *p = v;
    return p;
}

TEST(TLMDDynLIFOBuffer, ReleasesEveryNodeWhetherEmptiedClearedOrDestroyed) {
    struct Case {
        const char* how;
        // Each function ends the buffer's life itself and takes the pointer by reference so that
        // it can null it.
        void (*end)(TLMDDynLIFOBuffer*& b);
    };
    const Case cases[] = {
        {"destroyed with its items, without a destroy event",
         [](TLMDDynLIFOBuffer*& b) {
             delete b;
             b = nullptr;
         }},
        {"cleared, then destroyed",
         [](TLMDDynLIFOBuffer*& b) {
             b->Clear();
             delete b;
             b = nullptr;
         }},
        {"emptied by Get, then destroyed",
         [](TLMDDynLIFOBuffer*& b) {
             while (!b->isEmpty()) std::free(b->Get());
             // The loop ends on isEmpty and not on a null result, because the second item is null
             // and would stop it with a node left.
             delete b;
             b = nullptr;
         }},
    };
    for (const Case& c : cases) {
        // The counters run on through the whole program, so only differences count, taken from
        // before the buffer is created.
        const long newBefore = AllocationCount();
        const long deleteBefore = DeallocationCount();
        auto* b = new TLMDDynLIFOBuffer;
        b->Put(BufferAllocation_Item(1));
        b->Put(nullptr);
        b->Put(BufferAllocation_Item(2));
        // One buffer and three nodes make 4, as the null item needs a node too.
        EXPECT_GE(AllocationCount() - newBefore, 4) << c.how << ": the buffer and a node per item";
        c.end(b);
        EXPECT_EQ(DeallocationCount() - deleteBefore, AllocationCount() - newBefore) << c.how;
    }
}

TEST(TLMDDynLIFOBuffer, ACircularBufferReleasesTheNodesItDrops) {
    TLMDDynLIFOBuffer b;
    b.SetItemLimit(2);
    b.Put(BufferAllocation_Item(1));
    b.Put(BufferAllocation_Item(2));
    // Counting starts with the buffer already full, so each of the 100 Puts adds one node and
    // drops one. Counted from the empty buffer, the two nodes still held would upset the balance.
    const long newBefore = AllocationCount();
    const long deleteBefore = DeallocationCount();
    for (int i = 3; i < 103; ++i) b.Put(BufferAllocation_Item(i));
    EXPECT_EQ(AllocationCount() - newBefore, DeallocationCount() - deleteBefore) << "as many nodes dropped as made";
}

} // namespace
