// The timer pool and its items (see LMDTimerPool.h).
#include "controls/LMDTimerPool.h"

#include "controls/LMDConst.h"
#include "platform/gdi/Bitmap.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <climits>

namespace {

constexpr wm::UINT_PTR kTimerPool_MainTimer = 1;
constexpr int kTimerPool_SIntervalNotCompatible = 65249;

// Counters restart at 0 where the platform's would overflow to a negative value.
int TimerPool_NextCount(int n) {
    return n == INT_MAX ? 0 : n + 1;
}

} // namespace

// ---- TLMDTimerItem -------------------------------------------------------------------------------------------------

TLMDTimerItem::TLMDTimerItem(TLMDTimerPool* Pool, TItemList* List, uint16_t Ident)
    : ident_(Ident), list_(List), pool_(Pool) {
    if (!Pool || !List) throw rtl::EInvalidOperation(rtl::Format(lmd_msg::SInvalidOwnerOrList, ClassName().c_str()));
    ticks_ = interval_ / pool_->MinInterval();
}

TLMDTimerItem::~TLMDTimerItem() {
    enabled_ = false;
    OnTimer = nullptr;
    std::erase(*list_, this);
    ++pool_->listChanges_;
}

void TLMDTimerItem::SetCallCount(int Value) {
    if (Value == callCount_) return;
    callCount_ = std::max(Value, -1);
    if (callCount_ == 0) SetEnabled(false);
}

void TLMDTimerItem::SetEnabled(bool Value) {
    if (Value == enabled_ || (Value && callCount_ == 0)) return;
    enabled_ = Value;
    counter_ = 0;
}

void TLMDTimerItem::SetInterval(int Value) {
    const int minInterval = pool_->MinInterval();
    // Intervals are 16-bit and unsigned: a negative one is no multiple of the step there.
    if (Value == interval_ || Value < 0 || Value % minInterval != 0) return;
    if (Value == 0) Value = minInterval;
    interval_ = Value;
    ticks_ = interval_ / minInterval;
    counter_ = 0;
}

void TLMDTimerItem::Timer() {
    counter_ = TimerPool_NextCount(counter_);
    // The pool's handler hears the number of this firing, also of the last one (disabling restarts the count).
    const int count = counter_;
    if (counter_ == callCount_) SetEnabled(false);
    // Copies: a handler may free this item (its timer removed) or the pool's handler may change.
    TLMDTimerPool* pool = pool_;
    if (vcl::TNotifyEvent handler = OnTimer) {
        handler(pool);
    } else if (TLMDTimerPoolEvent poolHandler = pool->OnTimer) {
        poolHandler(pool, ident_, count);
    }
}

// ---- TLMDTimerPool -------------------------------------------------------------------------------------------------

TLMDTimerPool::TLMDTimerPool(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {}

TLMDTimerPool::TLMDTimerPool(vcl::TComponent* AOwner, int AMinInterval) : TLMDCustomComponent(AOwner) {
    minInterval_ = std::clamp(AMinInterval, 1, 65535);
}

TLMDTimerPool::~TLMDTimerPool() {
    ClearTimers();
    FreeWindow();
}

void TLMDTimerPool::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("MinInterval", &TLMDTimerPool::MinInterval, &TLMDTimerPool::SetInterval).Default(1000);
    p.Prop("OnTimer", &TLMDTimerPool::OnTimer);
}

void TLMDTimerPool::SetInterval(int Value) {
    const vcl::TComponentState state = ComponentState();
    if (!state.Contains(vcl::csLoading) && !state.Contains(vcl::csDesigning)) return;
    minInterval_ = std::clamp(Value, 1, 65535);
}

int TLMDTimerPool::GetActiveTimers() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](auto* item) { return item->Enabled(); }));
}

int TLMDTimerPool::IndexOf(uint16_t Ident) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Ident() == Ident) return static_cast<int>(i);
    return -1;
}

TLMDTimerItem* TLMDTimerPool::GetTimer(uint16_t Ident) const {
    const int index = IndexOf(Ident);
    return index < 0 ? nullptr : items_[index];
}

int TLMDTimerPool::AddTimer(uint16_t Ident, int Interval, vcl::TNotifyEvent Handler) {
    if (IndexOf(Ident) >= 0)
        throw rtl::Exception(rtl::Format(rtl::LoadStr(vcl::SListIndexError), static_cast<int>(Ident)));
    if (Interval < minInterval_ || Interval % minInterval_ != 0)
        throw rtl::Exception(rtl::LoadStr(kTimerPool_SIntervalNotCompatible));
    auto* item = new TLMDTimerItem(this, &items_, Ident);
    items_.push_back(item);
    ++listChanges_;
    const int index = static_cast<int>(items_.size()) - 1;
    item->SetInterval(Interval);
    item->OnTimer = std::move(Handler);
    try {
        UpdateMainTimer(true);
    } catch (...) {
        // The caller hears of the failure and keeps no identifier: an item left behind would hold its handler
        // (perhaps of an object never finished) and its identifier, and fire once the pool runs again.
        delete item;
        throw;
    }
    return index;
}

int TLMDTimerPool::AddTimerExt(uint16_t Ident, int Interval, vcl::TNotifyEvent Handler, bool Enabled, int CallCount) {
    const int index = AddTimer(Ident, Interval, std::move(Handler));
    TLMDTimerItem* item = items_[index];
    item->SetCallCount(CallCount);
    item->SetEnabled(Enabled);
    return index;
}

void TLMDTimerPool::RemoveTimer(uint16_t Ident) {
    const bool wasRemoving = removing_;
    removing_ = true;
    if (TLMDTimerItem* item = GetTimer(Ident)) {
        item->SetEnabled(false);
        item->OnTimer = nullptr;
        delete item; // leaves the list
        if (items_.empty()) UpdateMainTimer(false);
    }
    removing_ = wasRemoving;
}

void TLMDTimerPool::ClearTimers() {
    UpdateMainTimer(false);
    while (!items_.empty()) delete items_.back();
}

void TLMDTimerPool::HandleTimers() {
    if (removing_) return;
    // The items of this tick are those in the list when it began: a handler may add or remove items (its own
    // included), and removing one must not make the next one miss its turn. An item added meanwhile waits for the
    // next tick; one removed meanwhile does not fire.
    const TLMDTimerItem::TItemList items = items_;
    const unsigned changes = listChanges_;
    for (TLMDTimerItem* item : items) {
        if (listChanges_ != changes && std::find(items_.begin(), items_.end(), item) == items_.end()) continue;
        if (item->Enabled() && pulse_ % std::max(item->ticks_, 1) == 0) item->Timer();
    }
    pulse_ = TimerPool_NextCount(pulse_);
}

void TLMDTimerPool::UpdateMainTimer(bool Active) {
    if (ComponentState().Contains(vcl::csDesigning)) return;
    // The window is made again when the window layer took it away (it was shut down and started again).
    if (Active && !wm::IsWindow(handle_)) {
        FreeWindow();
        handle_ = wm::AllocateHWnd([this](wm::TMessage& m) { WndProc(m); });
        if (handle_) instance_ = wm::WNDPROC(wm::GetWindowLongPtr(handle_, wm::GWL_WNDPROC));
    }
    active_ = false;
    if (handle_) wm::KillTimer(handle_, kTimerPool_MainTimer);
    if (Active && GetActiveTimers() > 0) {
        // Without a window there is no timer either: a null window would make a timer of the loop's own.
        if (!handle_ || !wm::SetTimer(handle_, kTimerPool_MainTimer, static_cast<wm::UINT>(minInterval_)))
            throw gdi::EOutOfResources(rtl::LoadStr(vcl::SNoTimers));
        pulse_ = 1;
        active_ = true;
    }
}

void TLMDTimerPool::WndProc(wm::TMessage& Message) {
    if (Message.Msg != wm::WM_TIMER) {
        Message.Result = wm::DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A handler that processes messages must not run the handlers again: its ticks are lost.
    if (busy_) return;
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    try {
        HandleTimers();
    } catch (...) {
        // A handler's error is the application's to show; the pool goes on.
        if (!vcl::Application) throw;
        vcl::Application->HandleException(this);
    }
}

void TLMDTimerPool::FreeWindow() {
    if (handle_ && wm::IsWindow(handle_)) {
        wm::DeallocateHWnd(handle_);
    } else if (instance_) {
        // The window went without us (the window layer was shut down); its procedure is still ours to free.
        wm::FreeObjectInstance(instance_);
    }
    handle_ = nullptr;
    instance_ = nullptr;
    active_ = false;
}
