// Progress of long runs. The logic counts steps; a ProgressReporter passes them on to the sink (a gauge, a status
// text) only when the shown position would change, so fourteen million steps make at most Resolution repaints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Position runs from 0 to Max inclusive.
    virtual void ProgressChanged(int64_t position, int64_t max) = 0;
    virtual void StatusChanged(std::string_view) {}
};

class ProgressReporter {
public:
    // A null sink makes every call a no-op. Max 0 means "unknown": only Finish reports.
    ProgressReporter(ProgressSink* sink, int64_t max, int resolution = 100);
    void Step(int64_t by = 1) {
        position_ += by;
        if (position_ >= next_) Report();
    }
    void SetPosition(int64_t position) {
        position_ = position;
        if (position_ >= next_ || position_ < last_) Report();
    }
    void Status(std::string_view text);
    void Finish(); // reports Max
    int64_t Position() const { return position_; }
    int64_t Max() const { return max_; }

private:
    void Report();
    ProgressSink* sink_;
    int64_t max_;
    int64_t stride_;
    int64_t position_ = 0;
    int64_t next_;
    int64_t last_ = -1;
};

} // namespace rtl
