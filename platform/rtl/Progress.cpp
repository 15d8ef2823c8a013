// Coalescing progress reporter (see Progress.h).
#include "platform/rtl/Progress.h"

#include <algorithm>
#include <limits>

namespace rtl {

ProgressReporter::ProgressReporter(ProgressSink* sink, int64_t max, int resolution)
    : sink_(sink), max_(std::max<int64_t>(max, 0)) {
    // A max of 1000 at resolution 100 gives a stride of 10; a max of 50 would give 0 and is raised
    // to 1. An unknown max gets a stride no run reaches.
    stride_ = max_ > 0 ? std::max<int64_t>(1, max_ / std::max(resolution, 1)) : std::numeric_limits<int64_t>::max();
    next_ = sink_ ? stride_ : std::numeric_limits<int64_t>::max();
    if (sink_) {
        sink_->ProgressChanged(0, max_);
        last_ = 0;
    }
}

void ProgressReporter::Report() {
    if (!sink_) {
        next_ = std::numeric_limits<int64_t>::max();
        return;
    }
    // A position beyond max is shown as max.
    int64_t shown = std::clamp<int64_t>(position_, 0, max_);
    if (shown != last_) sink_->ProgressChanged(shown, max_);
    last_ = shown;
    // The next multiple of the stride above the position: at 37 with stride 10, that is 40.
    next_ = max_ > 0 ? (position_ / stride_ + 1) * stride_ : std::numeric_limits<int64_t>::max();
}

void ProgressReporter::Status(std::string_view text) {
    if (sink_) sink_->StatusChanged(text);
}

void ProgressReporter::Finish() {
    position_ = std::max(position_, max_);
    if (sink_ && last_ != max_) {
        sink_->ProgressChanged(max_, max_);
        last_ = max_;
    }
}

} // namespace rtl
