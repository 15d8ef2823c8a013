// The framework's timer component: OnTimer every Interval milliseconds while Enabled, on a timer of the window
// layer (so on the backend's clock: the real one in the program, a fake one in tests). The ticks come through the
// message loop: a tick due while the loop is busy is not repeated, the timer keeps its rhythm.
//
// The timer runs while Enabled and Interval is above 0 (from the end of loading, for a timer in a description);
// setting Enabled, Interval or OnTimer (SetOnTimer) starts it anew. A timer the layer cannot make raises
// EOutOfResources "Not enough timers available"; an exception out of OnTimer goes to the application's exception
// display.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/wm/Types.h"

namespace vcl {

class TTimer : public TComponent {
    VCL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    static void DescribeClass(TClassBuilder& p);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned Value);
    // Assigns OnTimer and starts the timer anew (assigning OnTimer directly keeps the running rhythm).
    void SetOnTimer(TNotifyEvent Value);

    TNotifyEvent OnTimer;

    void Loaded() override;

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(wm::TMessage& Message);
    wm::HWND window_ = nullptr;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool running_ = false;
};

} // namespace vcl
