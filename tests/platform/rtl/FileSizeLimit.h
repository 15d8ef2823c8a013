// A test helper of the runtime and data-access tests: while a FileSizeLimit lives, no file of this process may grow
// past the given size. A write beyond it fails (EFBIG) instead of raising SIGXFSZ, the way a full disk makes it fail.
#pragma once

#include "tests/support/TestSupport.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <sys/resource.h>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(int64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Runs Work in a forked child that is killed, with no clean-up, by its first write that makes a file larger than
// Bytes (SIGXFSZ left to its default): a save stopped at that byte, as by a kill or a power cut. Whether the child
// died so; a child that finished its work without being killed returns false.
inline bool KilledWritingPast(int64_t bytes, const std::function<void()>& work) {
    return DiedBySignal(SIGXFSZ, [&] {
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        work();
    });
}

} // namespace testing_support
