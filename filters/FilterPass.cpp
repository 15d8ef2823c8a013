// The pass of a filtering run over a ticket file (see FilterPass.h).
#include "filters/FilterPass.h"

#include "tickets/TicketFiles.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tickets a block: a few hundred kilobytes of lines, so that the blocks of a large file are many for every thread
// and a block's tickets stay in the cache while they are tested.
constexpr int64_t kFilterPassBlock = 16384;

// One block's outcome, from the thread that tested it to the one that writes.
struct FilterPassBlock {
    int64_t Index = -1;
    bool Ready = false;
    std::string Kept;       // the kept records, in file order
    int64_t BrokenLine = 0; // the first line of the block that breaks the layout (from 1), 0 when none
    std::exception_ptr Error;
};

// Tests the tickets First .. First + Count - 1 with State; Records is the tester's own scratch memory. A broken line
// stops the block there.
void FilterPass_TestBlock(const TicketFileReader& reader, FilterTestState& state, int64_t first, int64_t count,
                          std::vector<char>& records, FilterPassBlock& block) {
    const int length = reader.LineLength();
    const int n = reader.Numbers();
    records.resize(static_cast<size_t>(count * length));
    reader.ReadRecords(first, count, records.data());
    block.Kept.clear();
    block.BrokenLine = 0;
    block.Error = nullptr;
    int numbers[MaxTicketNumbers];
    const char* r = records.data();
    for (int64_t i = 0; i < count; ++i, r += length) {
        if (!TicketFileReader::IsTicketRecord(r, n)) {
            block.BrokenLine = first + i + 1;
            return;
        }
        TicketFileReader::ReadTicketNumbers(r, n, numbers);
        if (TestTicket(std::span<const int>(numbers, static_cast<size_t>(n)), state))
            block.Kept.append(r, static_cast<size_t>(length));
    }
}

// The cores this process may run on: those of its affinity mask, fewer when its control group allows less CPU time
// (a container limited to two cores of a larger machine).
int FilterPass_AvailableCores() {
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

// The worker threads and what they share with the writing thread. Blocks go out to the workers in file order; a
// worker takes block b only once block b - Window is written, so memory stays bounded and slot b % Window is free.
class FilterPass_Workers {
public:
    FilterPass_Workers(const TicketFileReader& reader, const FilterTestState& state, int64_t blocks, int threads)
        : reader_(reader), blocks_(blocks), slots_(static_cast<size_t>(4 * threads)) {
        counts_.fill(0);
        threads_.reserve(static_cast<size_t>(threads));
        try {
            for (int t = 0; t < threads; ++t) threads_.emplace_back([this, &state] { Work(state); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~FilterPass_Workers() { Stop(); }
    FilterPass_Workers(const FilterPass_Workers&) = delete;
    FilterPass_Workers& operator=(const FilterPass_Workers&) = delete;

    // Waits for block B, tested.
    FilterPassBlock& Take(int64_t b) {
        FilterPassBlock& slot = Slot(b);
        std::unique_lock lock(mutex_);
        written_cv_.wait(lock, [&] { return slot.Ready && slot.Index == b; });
        return slot;
    }
    // Block B is written: its slot is free for a later block.
    void Release(int64_t b) {
        {
            std::lock_guard lock(mutex_);
            Slot(b).Ready = false;
            written_ = b + 1;
        }
        free_cv_.notify_all();
    }
    // Waits for the workers to end and gives the sums of their pass counts.
    const std::array<int64_t, 100>& Finish() {
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        return counts_;
    }

private:
    FilterPassBlock& Slot(int64_t b) { return slots_[static_cast<size_t>(b % static_cast<int64_t>(slots_.size()))]; }

    void Work(const FilterTestState& shared) {
        FilterTestState state = shared;
        state.PassCounts.fill(0);
        std::vector<char> records;
        for (;;) {
            int64_t b;
            {
                std::unique_lock lock(mutex_);
                free_cv_.wait(lock, [&] {
                    return stop_ || next_ >= blocks_ || next_ < written_ + static_cast<int64_t>(slots_.size());
                });
                if (stop_ || next_ >= blocks_) break;
                b = next_++;
            }
            FilterPassBlock& slot = Slot(b);
            try {
                const int64_t first = b * kFilterPassBlock;
                FilterPass_TestBlock(reader_, state, first, std::min(kFilterPassBlock, reader_.Count() - first),
                                     records, slot);
            } catch (...) {
                slot.Error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                slot.Index = b;
                slot.Ready = true;
            }
            written_cv_.notify_one();
        }
        std::lock_guard lock(mutex_);
        for (size_t k = 0; k < counts_.size(); ++k) counts_[k] += state.PassCounts[k];
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        free_cv_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    const TicketFileReader& reader_;
    const int64_t blocks_;
    std::vector<FilterPassBlock> slots_;
    std::mutex mutex_;
    std::condition_variable free_cv_;    // a slot was freed, or the pass stops
    std::condition_variable written_cv_; // a block is tested
    int64_t next_ = 0;                   // the next block to test
    int64_t written_ = 0;                // the blocks written
    bool stop_ = false;
    std::array<int64_t, 100> counts_{};
    std::vector<std::thread> threads_;
};

} // namespace

int FilterPassThreads(int wanted) {
    return wanted > 0 ? wanted : FilterPass_AvailableCores();
}

int64_t FilterTicketFile(TicketFileReader& reader, FilterTestState& state, ReplacingFileWriter& out, int threads) {
    const int64_t blocks = (reader.Count() + kFilterPassBlock - 1) / kFilterPassBlock;
    threads = static_cast<int>(std::min<int64_t>(FilterPassThreads(threads), blocks));
    int64_t kept = 0;
    if (threads <= 1) {
        FilterPassBlock block;
        std::vector<char> records;
        for (int64_t b = 0; b < blocks; ++b) {
            const int64_t first = b * kFilterPassBlock;
            FilterPass_TestBlock(reader, state, first, std::min(kFilterPassBlock, reader.Count() - first), records,
                                 block);
            out.Write(block.Kept);
            kept += static_cast<int64_t>(block.Kept.size()) / reader.LineLength();
            if (block.BrokenLine > 0) reader.RefuseLine(block.BrokenLine);
        }
        return kept;
    }
    FilterPass_Workers workers(reader, state, blocks, threads);
    for (int64_t b = 0; b < blocks; ++b) {
        FilterPassBlock& block = workers.Take(b);
        if (block.Error) std::rethrow_exception(block.Error);
        out.Write(block.Kept);
        kept += static_cast<int64_t>(block.Kept.size()) / reader.LineLength();
        if (block.BrokenLine > 0) reader.RefuseLine(block.BrokenLine);
        workers.Release(b);
    }
    const std::array<int64_t, 100>& counts = workers.Finish();
    for (size_t k = 0; k < counts.size(); ++k) state.PassCounts[k] += counts[k];
    return kept;
}
