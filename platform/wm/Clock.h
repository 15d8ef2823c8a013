// Time for the window layer: monotonic milliseconds. Timers, GetTickCount and message times read the backend's
// clock; the program's is the real steady clock, a test's a fake clock that only moves when the test moves it.
#pragma once

#include <cstdint>

namespace wm {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual int64_t Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t Now() const override;
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t start = 0) : now_(start) {}
    int64_t Now() const override { return now_; }
    // Time never goes back: a negative step or an earlier time is ignored.
    void Advance(int64_t ms) {
        if (ms > 0) now_ += ms;
    }
    void Set(int64_t time) {
        if (time > now_) now_ = time;
    }

private:
    int64_t now_;
};

} // namespace wm
