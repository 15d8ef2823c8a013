// The application object's logical timers and TLMDTimer (see LMDApplication.h).
#include "controls/LMDApplication.h"

#include "platform/gdi/Bitmap.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/Timer.h"

#include <algorithm>

namespace {

// Identifiers are this base plus a slot number counted from 1, so the first slot gives 0xFD01.
// RemoveTimer reverses the same sum.
constexpr uint16_t kTimers_IdentBase = 0xFD00;

} // namespace

// ---- the application's identifiers ---------------------------------------------------------------------------------

TLMDTimerItem* TLMDApplication::GetTimer(uint16_t Ident) const {
    return timerPool_->GetTimer(Ident);
}

// Returns the lowest free slot, counted from 1, so that 0 can mean a full table. Nothing is
// reserved here: the caller marks the slot itself.
int TLMDApplication::GetTimerIdent() const {
    for (size_t k = 0; k < timerIdents_.size(); ++k)
        if (!timerIdents_[k]) return static_cast<int>(k) + 1;
    return 0;
}

uint16_t TLMDApplication::AddTimer(int Interval, vcl::TNotifyEvent Handler) {
    const int k = GetTimerIdent();
    if (k == 0) return 0;
    const auto ident = static_cast<uint16_t>(kTimers_IdentBase + k);
    if (timerPool_->AddTimer(ident, Interval, std::move(Handler)) < 0) return 0;
    // Marked after the pool has accepted the timer, so a refused one (negative result) leaves its
    // slot free for the next call.
    timerIdents_[k - 1] = true;
    return ident;
}

uint16_t TLMDApplication::AddTimerExt(int Interval, int CallCount, bool Enabled, vcl::TNotifyEvent Handler) {
    const int k = GetTimerIdent();
    if (k == 0) return 0;
    const auto ident = static_cast<uint16_t>(kTimers_IdentBase + k);
    // The pool takes the start state before the call count, the reverse of this method's own
    // parameter order.
    if (timerPool_->AddTimerExt(ident, Interval, std::move(Handler), Enabled, CallCount) < 0) return 0;
    timerIdents_[k - 1] = true;
    return ident;
}

void TLMDApplication::RemoveTimer(uint16_t Ident) {
    // Only identifiers of the table: others are not ours (and would lie outside it).
    if (Ident < LMD_TIMERIDENT_FIRST || Ident > LMD_TIMERIDENT_LAST) return;
    timerPool_->RemoveTimer(Ident);
    // 0xFD01 gives index 0. From here on the identifier can be handed out again, so a caller that
    // kept it may reach another timer.
    timerIdents_[Ident - kTimers_IdentBase - 1] = false;
}

// ---- TLMDTimer -----------------------------------------------------------------------------------------------------

TLMDTimer::TLMDTimer(int AInterval, vcl::TNotifyEvent AOnTimer, bool AEnabled, bool AGlobal)
    : OnTimer(std::move(AOnTimer)), interval_(AInterval), enabled_(AEnabled), global_(AGlobal) {
    UpdateTimer();
}

TLMDTimer::~TLMDTimer() {
    RemoveTimer();
}

// Pool item and own timer both call this method, so the handler gets this object as its sender in
// either mode.
void TLMDTimer::Timer(vcl::TObject*) {
    // A copy: the handler may free this timer.
    if (vcl::TNotifyEvent handler = OnTimer) handler(this);
}

// Rounds up to a multiple of the pool's smallest interval: with a step of 10, 25 becomes (2 + 1) *
// 10 = 30, while 30 stays. interval_ keeps the requested value.
int TLMDTimer::PoolInterval() const {
    const int step = LMDApplication->TimerPool()->MinInterval();
    return interval_ % step == 0 ? interval_ : (interval_ / step + 1) * step;
}

void TLMDTimer::UpdateTimer() {
    RemoveTimer();
    if (global_) {
        ident_ = LMDApplication->AddTimer(PoolInterval(), vcl::TNotifyEvent(this, &TLMDTimer::Timer));
        if (ident_ == 0) throw gdi::EOutOfResources(rtl::LoadStr(vcl::SNoTimers));
        // AddTimer takes no start state, so enabled_ is applied to the new item afterwards.
        if (TLMDTimerItem* item = LMDApplication->GetTimer(ident_)) item->SetEnabled(enabled_);
    } else {
        StartOwnTimer();
    }
}

void TLMDTimer::RemoveTimer() {
    if (global_) {
        if (ident_ == 0) return;
        if (TLMDTimerItem* item = LMDApplication->GetTimer(ident_)) {
            // The item is silenced and loses its handler before the pool is told to drop it, so it
            // no longer refers to this object.
            item->SetEnabled(false);
            item->OnTimer = nullptr;
        }
        LMDApplication->RemoveTimer(ident_);
        ident_ = 0;
    } else {
        ownTimer_.reset();
    }
}

void TLMDTimer::StartOwnTimer() {
    ownTimer_.reset(new vcl::TTimer(nullptr));
    ownTimer_->SetEnabled(enabled_);
    // A negative interval would turn into a huge unsigned one (-1 into 4294967295), hence the
    // floor of 0.
    ownTimer_->SetInterval(static_cast<unsigned>(std::max(interval_, 0)));
    ownTimer_->SetOnTimer(vcl::TNotifyEvent(this, &TLMDTimer::Timer));
}

void TLMDTimer::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    enabled_ = Value;
    if (!global_) {
        if (ownTimer_) ownTimer_->SetEnabled(Value);
    } else if (TLMDTimerItem* item = LMDApplication->GetTimer(ident_))
        item->SetEnabled(Value);
}

void TLMDTimer::SetInterval(int Value) {
    if (Value == interval_) return;
    interval_ = Value;
    if (!global_) {
        if (ownTimer_) ownTimer_->SetInterval(static_cast<unsigned>(std::max(Value, 0)));
    } else if (TLMDTimerItem* item = LMDApplication->GetTimer(ident_))
        item->SetInterval(PoolInterval());
}

void TLMDTimer::SetGlobal(bool Value) {
    if (Value == global_) return;
    // RemoveTimer picks its branch by global_, so the old timer has to go before the flag changes;
    // afterwards the wrong branch would run and leave it behind.
    RemoveTimer();
    global_ = Value;
    UpdateTimer();
}
