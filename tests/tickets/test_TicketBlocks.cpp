// Tests of the ticket blocks (TicketBlocks.h): the blocks of a file tested on worker threads and had in file order by
// the calling thread and, beside it, by the aside taker; a taker that fails and a broken line stop both.
#include "tickets/TicketBlocks.h"

#include "TicketsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

using testing_support::WriteFile;

namespace {

// Runs Work and raises what it raises; a pass that waits for ever ends the test program after a minute instead.
void TicketBlocks_Bounded(const std::function<void()>& work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fprintf(stderr, "ForEachTicketBlock did not return within a minute\n");
        std::_Exit(1);
    }
    runner.join();
    done.get();
}

// More blocks than three testing threads keep waiting for the takers (four each), and a few tickets more, of two
// numbers (ten bytes) each, every line its own.
constexpr int64_t kTicketBlocks_Blocks = 14;

std::string TicketBlocks_File() {
    std::string bytes;
    for (int64_t i = 0; i < kTicketBlocks_Blocks * TicketBlockSize + 5; ++i)
        AppendTicketLine(bytes, std::vector<int>{static_cast<int>(i % 100), static_cast<int>(i / 100 % 100)});
    return bytes;
}

// What a taker had: the blocks' first tickets and their test's output, in the order it had them.
struct TicketBlocks_Had {
    std::vector<int64_t> First;
    std::string Out;
    void Have(const TicketBlock& block) {
        First.push_back(block.First);
        Out += block.Out;
    }
};

class TicketBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = TicketBlocks_File();
        WriteFile(dir / "t.Txt", bytes);
        reader = std::make_unique<TicketFileReader>(dir / "t.Txt");
    }
    // Every record as the test's output.
    const TicketBlockTest copy = [this](int, const char* records, TicketBlock& block) {
        block.Out.assign(records, static_cast<size_t>(block.Count * reader->LineLength()));
    };

    testing_support::TempDir dir;
    std::string bytes;
    std::unique_ptr<TicketFileReader> reader;
};

TEST_F(TicketBlocksTest, BothTakersHaveEveryBlockInFileOrder) {
    std::vector<int64_t> firsts;
    for (int64_t b = 0; b <= kTicketBlocks_Blocks; ++b) firsts.push_back(b * TicketBlockSize);
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TicketBlocks_Had take, aside;
        TicketBlocks_Bounded([&] {
            ForEachTicketBlock(
                *reader, threads, copy, [&](const TicketBlock& b) { take.Have(b); },
                [&](const TicketBlock& b) { aside.Have(b); });
        });
        EXPECT_EQ(take.First, firsts);
        EXPECT_EQ(aside.First, firsts);
        EXPECT_TRUE(take.Out == bytes);
        EXPECT_TRUE(aside.Out == bytes);
    }
}

TEST_F(TicketBlocksTest, AFailingTakerOrABrokenLineStopsThePassOnTheCallingThread) {
    // A letter for a digit on line 2 * TicketBlockSize + 8: block 2 breaks.
    std::string broken = bytes;
    broken[static_cast<size_t>((2 * TicketBlockSize + 7) * 10)] = 'x';
    WriteFile(dir / "broken.Txt", broken);
    TicketFileReader brokenReader(dir / "broken.Txt");
    struct Case {
        const char* name;
        TicketFileReader* reader;
        int64_t failAsideAt, failTakeAt; // the first ticket of the block that fails, -1 for none
        const char* message;
        int64_t asideAtMost; // the last block the aside taker may have had
    } cases[] = {
        {"the aside taker fails", reader.get(), 0, -1, "aside", -1},
        {"the calling thread's taker fails", reader.get(), -1, TicketBlockSize, "take",
         kTicketBlocks_Blocks * TicketBlockSize},
        {"a line breaks the layout", &brokenReader, -1, -1, "Line 32776 ", 2 * TicketBlockSize},
    };
    for (const Case& c : cases)
        for (int threads : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            std::mutex had;
            std::vector<int64_t> asideHad;
            std::string message;
            TicketBlocks_Bounded([&] {
                try {
                    ForEachTicketBlock(
                        *c.reader, threads, copy,
                        [&](const TicketBlock& b) {
                            if (b.First == c.failTakeAt) throw rtl::Exception("take");
                        },
                        [&](const TicketBlock& b) {
                            if (b.First == c.failAsideAt) throw rtl::Exception("aside");
                            std::lock_guard lock(had);
                            asideHad.push_back(b.First);
                        });
                } catch (const rtl::Exception& e) {
                    message = e.Message;
                }
            });
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            for (int64_t first : asideHad) EXPECT_LE(first, c.asideAtMost);
        }
}

} // namespace
