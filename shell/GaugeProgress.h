// The progress of a long command shown on a gauge of its window: the gauge is shown for the command's time and
// follows its steps, the main window's status label shows the command's text, and every window repaints what needs
// it now and then, since no message is handled until the command ends (a window uncovered meanwhile shows its pixels
// again). The commands themselves count their steps through rtl::ProgressReporter.
#pragma once

#include "platform/rtl/Progress.h"

#include <chrono>

namespace gauge {
class TCGauge;
}

class GaugeProgress : public rtl::ProgressSink {
public:
    explicit GaugeProgress(gauge::TCGauge* gauge);
    ~GaugeProgress() override;
    GaugeProgress(const GaugeProgress&) = delete;
    GaugeProgress& operator=(const GaugeProgress&) = delete;

    void ProgressChanged(int64_t position, int64_t max) override;
    void StatusChanged(std::string_view text) override;

private:
    gauge::TCGauge* gauge_;
    std::chrono::steady_clock::time_point painted_{};
};
