// The progress of a long command on a gauge (see GaugeProgress.h).
#include "shell/GaugeProgress.h"

#include "controls/LMDLabel.h"
#include "platform/gauge/Gauge.h"
#include "platform/wm/Paint.h"
#include "shell/U_FrmMain.h"

#include <string>

// Ties a gauge's visibility to this object's lifetime and turns a command's step reports into
// gauge movement and spaced-out window repaints; the gauge is held by plain pointer, so it must
// outlive the object.
GaugeProgress::GaugeProgress(gauge::TCGauge* gauge) : gauge_(gauge) {
    gauge_->SetProgress(gauge_->MinValue());
    gauge_->SetVisible(true);
    gauge_->Repaint();
}

GaugeProgress::~GaugeProgress() {
    gauge_->SetVisible(false);
}

void GaugeProgress::ProgressChanged(int64_t position, int64_t max) {
    gauge_->ProgressChanged(position, max);
    const auto now = std::chrono::steady_clock::now();
    // The gauge receives each report, but the forced repaint runs at most once per 40 ms: reports
    // 10 ms apart repaint on about every fourth.
    if (now - painted_ < std::chrono::milliseconds(40)) return;
    painted_ = now;
    if (frmMain && frmMain->HandleAllocated())
        wm::RedrawWindow(frmMain->Handle(), nullptr, nullptr, wm::RDW_UPDATENOW | wm::RDW_ALLCHILDREN);
}

void GaugeProgress::StatusChanged(std::string_view text) {
    if (!frmMain || !frmMain->workingLabel) return;
    frmMain->workingLabel->SetCaption(std::string(text));
    frmMain->workingLabel->Update();
}
