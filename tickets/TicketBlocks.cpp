// Ticket blocks tested on worker threads (see TicketBlocks.h).
#include "tickets/TicketBlocks.h"

#include "tickets/TicketFiles.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int TicketBlocks_AvailableCores() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    std::ifstream limit("/sys/fs/cgroup/cpu.max");
    std::string quota;
    int64_t period = 0;
    if (limit >> quota >> period && quota != "max" && period > 0) {
        try {
            const int64_t allowed = (std::stoll(quota) + period - 1) / period;
            if (allowed > 0) cores = std::min<int>(cores, static_cast<int>(allowed));
        } catch (const std::exception&) {
            // An unreadable limit limits nothing.
        }
    }
    return std::max(cores, 1);
}

int64_t TicketBlocks_Count(const TicketFileReader& reader) {
    return (reader.Count() + TicketBlockSize - 1) / TicketBlockSize;
}

// One block on its way from the thread that tested it to the calling thread.
struct TicketBlocks_Slot {
    TicketBlock Block;
    int64_t Index = -1;
    bool Ready = false;
    int64_t BrokenLine = 0; // the first line of the block that breaks the layout (from 1), 0 when none
    std::exception_ptr Error;
};

// Reads block B into Records (the tester's own scratch memory), finds where its layout breaks and tests what comes
// before that.
void TicketBlocks_TestBlock(const TicketFileReader& reader, const TicketBlockTest& test, int worker, int64_t b,
                            std::vector<char>& records, TicketBlocks_Slot& slot) {
    const int length = reader.LineLength();
    const int n = reader.Numbers();
    const int64_t first = b * TicketBlockSize;
    const int64_t count = std::min(TicketBlockSize, reader.Count() - first);
    records.resize(static_cast<size_t>(count * length));
    reader.ReadRecords(first, count, records.data());
    const int64_t good = TicketFileReader::CountTicketRecords(records.data(), count, n);
    slot.BrokenLine = good < count ? first + good + 1 : 0;
    slot.Error = nullptr;
    slot.Block.First = first;
    slot.Block.Count = good;
    slot.Block.Out.clear();
    slot.Block.Kept = 0;
    test(worker, records.data(), slot.Block);
}

// The worker threads and what they share with the calling thread. Blocks go out to the workers in file order; a
// worker takes block b only once block b - slots is taken, so memory stays bounded and slot b % slots is free. With
// an aside taker, a block is taken once both the calling thread and the aside thread have had it.
class TicketBlocks_Workers {
public:
    TicketBlocks_Workers(const TicketFileReader& reader, const TicketBlockTest& test, int threads,
                         const TicketBlockTake& aside)
        : reader_(reader), test_(test), blocks_(TicketBlocks_Count(reader)), slots_(static_cast<size_t>(4 * threads)),
          asideTaken_(aside ? 0 : blocks_) {
        threads_.reserve(static_cast<size_t>(threads) + 1);
        try {
            for (int t = 0; t < threads; ++t) threads_.emplace_back([this, t] { Work(t); });
            if (aside) threads_.emplace_back([this, &aside] { WorkAside(aside); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~TicketBlocks_Workers() { Stop(); }
    TicketBlocks_Workers(const TicketBlocks_Workers&) = delete;
    TicketBlocks_Workers& operator=(const TicketBlocks_Workers&) = delete;

    // Waits for block B, tested; raises what stopped the aside thread as soon as it stops.
    TicketBlocks_Slot& Take(int64_t b) {
        TicketBlocks_Slot& slot = Slot(b);
        std::unique_lock lock(mutex_);
        tested_cv_.wait(lock, [&] { return (slot.Ready && slot.Index == b) || asideError_; });
        if (asideError_) std::rethrow_exception(asideError_);
        return slot;
    }
    // Block B is taken by the calling thread.
    void Release(int64_t b) {
        std::lock_guard lock(mutex_);
        mainTaken_ = b + 1;
        Free();
    }
    // Every block the calling thread took has been had aside too; then what stopped the aside thread is raised.
    void FinishAside() {
        {
            std::unique_lock lock(mutex_);
            aside_cv_.wait(lock, [&] { return asideTaken_ >= mainTaken_ || asideError_; });
        }
        if (asideError_) std::rethrow_exception(asideError_);
    }

private:
    TicketBlocks_Slot& Slot(int64_t b) { return slots_[static_cast<size_t>(b % static_cast<int64_t>(slots_.size()))]; }

    void Work(int worker) {
        std::vector<char> records;
        for (;;) {
            int64_t b;
            {
                std::unique_lock lock(mutex_);
                free_cv_.wait(lock, [&] {
                    return stop_ || next_ >= blocks_ || next_ < taken_ + static_cast<int64_t>(slots_.size());
                });
                if (stop_ || next_ >= blocks_) break;
                b = next_++;
            }
            TicketBlocks_Slot& slot = Slot(b);
            try {
                TicketBlocks_TestBlock(reader_, test_, worker, b, records, slot);
            } catch (...) {
                slot.Error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                slot.Index = b;
                slot.Ready = true;
            }
            // The calling thread and the aside thread may both wait for it.
            tested_cv_.notify_all();
        }
    }

    // Frees the slots of the blocks both takers have had (under the lock).
    void Free() {
        const int64_t taken = std::min(mainTaken_, asideTaken_);
        if (taken == taken_) return;
        for (int64_t b = taken_; b < taken; ++b) Slot(b).Ready = false;
        taken_ = taken;
        free_cv_.notify_all();
    }

    // The aside thread: every tested block in file order, each once the calling thread has it too or has it waiting
    // (never one whose test failed: the calling thread raises that). A failure stops it; the calling thread raises it.
    void WorkAside(const TicketBlockTake& aside) {
        for (int64_t b = 0; b < blocks_; ++b) {
            TicketBlocks_Slot& slot = Slot(b);
            {
                std::unique_lock lock(mutex_);
                tested_cv_.wait(lock, [&] { return stop_ || (slot.Ready && slot.Index == b); });
                if (stop_ || slot.Error) return;
            }
            try {
                aside(slot.Block);
            } catch (...) {
                {
                    std::lock_guard lock(mutex_);
                    asideError_ = std::current_exception();
                }
                tested_cv_.notify_all();
                aside_cv_.notify_all();
                return;
            }
            // The calling thread refuses the rest of the file from a broken line on.
            if (slot.BrokenLine > 0) return;
            {
                std::lock_guard lock(mutex_);
                asideTaken_ = b + 1;
                Free();
            }
            aside_cv_.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        free_cv_.notify_all();
        tested_cv_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    const TicketFileReader& reader_;
    const TicketBlockTest& test_;
    const int64_t blocks_;
    std::vector<TicketBlocks_Slot> slots_;
    std::mutex mutex_;
    std::condition_variable free_cv_;   // a slot was freed, or the work stops
    std::condition_variable tested_cv_; // a block is tested, or the work stops
    std::condition_variable aside_cv_;  // the aside thread had a block, or failed
    int64_t next_ = 0;                  // the next block to test
    int64_t taken_ = 0;                 // the blocks taken by both
    int64_t mainTaken_ = 0;             // the blocks the calling thread took
    int64_t asideTaken_;                // the blocks the aside thread had (all of them when there is none)
    std::exception_ptr asideError_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Hands a tested block over (to Aside too, when given), then raises what stopped it.
void TicketBlocks_Take(const TicketFileReader& reader, const TicketBlocks_Slot& slot, const TicketBlockTake& take,
                       const TicketBlockTake& aside = {}) {
    if (slot.Error) std::rethrow_exception(slot.Error);
    take(slot.Block);
    if (aside) aside(slot.Block);
    if (slot.BrokenLine > 0) reader.RefuseLine(slot.BrokenLine);
}

} // namespace

int TicketThreads(int wanted) {
    return wanted > 0 ? wanted : TicketBlocks_AvailableCores();
}

int TicketBlockThreads(const TicketFileReader& reader, int threads) {
    return static_cast<int>(
        std::clamp<int64_t>(TicketThreads(threads), 1, std::max<int64_t>(TicketBlocks_Count(reader), 1)));
}

void ForEachTicketBlock(const TicketFileReader& reader, int threads, const TicketBlockTest& test,
                        const TicketBlockTake& take, const TicketBlockTake& aside) {
    const int64_t blocks = TicketBlocks_Count(reader);
    threads = TicketBlockThreads(reader, threads);
    if (threads <= 1) {
        TicketBlocks_Slot slot;
        std::vector<char> records;
        for (int64_t b = 0; b < blocks; ++b) {
            TicketBlocks_TestBlock(reader, test, 0, b, records, slot);
            TicketBlocks_Take(reader, slot, take, aside);
        }
        return;
    }
    TicketBlocks_Workers workers(reader, test, threads, aside);
    for (int64_t b = 0; b < blocks; ++b) {
        TicketBlocks_Take(reader, workers.Take(b), take);
        workers.Release(b);
    }
    workers.FinishAside();
}
