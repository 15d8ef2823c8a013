// TTimer (Timer.h).
#include "platform/vcl/Timer.h"

#include "platform/gdi/Bitmap.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"

namespace vcl {

namespace {
// Turns timer messages of a hidden window into OnTimer calls. The constructor allocates that
// window and routes its messages to WndProc, which passes WM_TIMER on to Timer. The setters and
// Loaded all end in UpdateTimer, the one place that starts the timer, and running_ records whether
// one is set.
constexpr wm::UINT_PTR Timer_Id = 1;
} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    window_ = wm::AllocateHWnd([this](wm::TMessage& Message) { WndProc(Message); });
    UpdateTimer();
}

TTimer::~TTimer() {
    enabled_ = false;
    if (window_) {
        if (running_) wm::KillTimer(window_, Timer_Id);
        wm::DeallocateHWnd(window_);
    }
}

void TTimer::DescribeClass(TClassBuilder& p) {
    p.Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    // A negative Interval from a description becomes 0, which stops the timer, instead of wrapping
    // to a huge unsigned value.
    p.Prop<TTimer>(
         "Interval", [](const TTimer& t) { return static_cast<int64_t>(t.Interval()); },
         [](TTimer& t, int64_t v) { t.SetInterval(static_cast<unsigned>(std::max<int64_t>(v, 0))); })
        .Default(1000);
    p.Prop("OnTimer", &TTimer::OnTimer);
}

void TTimer::Loaded() {
    TComponent::Loaded();
    // Property setters called during loading could not start the timer, because UpdateTimer
    // returns while csLoading is set.
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (interval_ == Value) return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    OnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (running_ && window_) wm::KillTimer(window_, Timer_Id);
    // Cleared before the checks, so that an early return or a failed SetTimer leaves no claim to a
    // running timer.
    running_ = false;
    if (!window_ || !enabled_ || interval_ == 0 || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDesigning))
        return;
    if (wm::SetTimer(window_, Timer_Id, interval_) == 0) throw gdi::EOutOfResources(rtl::LoadStr(SNoTimers));
    running_ = true;
}

void TTimer::Timer() {
    if (enabled_ && interval_ > 0) OnTimer(this);
}

void TTimer::WndProc(wm::TMessage& Message) {
    if (Message.Msg != wm::WM_TIMER) {
        Message.Result = wm::DefWindowProc(window_, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    try {
        Timer();
    } catch (...) {
        // Without an Application to show it, the exception goes on to whoever dispatched the
        // message.
        if (!Application) throw;
        Application->HandleException(this);
    }
}

} // namespace vcl
