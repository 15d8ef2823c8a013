// TLMDTimerPool: many logical timers served by one timer of the window layer on a hidden window. Each logical timer
// (a TLMDTimerItem) has an identifier and an interval that is a multiple of the pool's MinInterval; the pool's timer
// ticks every MinInterval, and an item fires on every k-th tick (k = its interval div MinInterval), counted by the
// pool's pulse counter, so a new item's first firing falls on the pool's rhythm rather than its own start.
//
// Ticks are window messages: a tick that falls due while the program is busy is lost, not made up later, which
// stretches every interval alike. A handler that processes messages cannot be re-entered either: a tick that
// arrives while the pool's handlers run is dropped (the busy flag).
//
// The platform timer runs only while at least one item was enabled the last time the pool looked
// (UpdateMainTimer): disabling items later does not stop it, removing the last item does.
//
// The application object owns the pool the library's controls share (TLMDApplication::AddTimer, LMDApplication.h).
#pragma once

#include "controls/LMDCustomComponent.h"
#include "platform/vcl/Classes.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <vector>

class TLMDTimerPool;

using TLMDTimerPoolEvent = vcl::TEvent<void(vcl::TObject* Sender, uint16_t Ident, int Counter)>;

class TLMDTimerItem : public vcl::TObject {
    VCL_CLASS(TLMDTimerItem, vcl::TObject)
public:
    using TItemList = std::vector<TLMDTimerItem*>;
    // Raises rtl::EInvalidOperation "<class name>: Invalid Owner or List" without a pool or a list. The item does not
    // add itself to the list; the pool does.
    TLMDTimerItem(TLMDTimerPool* Pool, TItemList* List, uint16_t Ident);
    // Disabled, without handler, and out of the list.
    ~TLMDTimerItem() override;

    int CallCount() const { return callCount_; }
    // -1 fires without end; 0 disables the item; below -1 counts as -1.
    void SetCallCount(int Value);
    bool Enabled() const { return enabled_; }
    // An item whose CallCount is 0 cannot be enabled. A change restarts the count of firings.
    void SetEnabled(bool Value);
    uint16_t Ident() const { return ident_; }
    int Interval() const { return interval_; }
    // Ignored unless a multiple of the pool's MinInterval (0 means MinInterval; negative values are ignored);
    // restarts the count of firings.
    void SetInterval(int Value);
    // How often the item fired since it was last enabled or given an interval.
    int Counter() const { return counter_; }
    TLMDTimerPool* Pool() const { return pool_; }

    // Fires: counts, disables itself when the count reaches CallCount, then calls OnTimer (with the pool as sender),
    // or the pool's OnTimer when the item has no handler.
    void Timer();

    vcl::TNotifyEvent OnTimer;

private:
    int callCount_ = -1;
    int counter_ = 0;
    bool enabled_ = true;
    uint16_t ident_;
    int interval_ = 1000;
    int ticks_ = 0; // pool ticks per firing
    TItemList* list_;
    TLMDTimerPool* pool_;

    friend class TLMDTimerPool;
};

class TLMDTimerPool : public TLMDCustomComponent {
    VCL_CLASS(TLMDTimerPool, TLMDCustomComponent)
public:
    explicit TLMDTimerPool(vcl::TComponent* AOwner);
    TLMDTimerPool(vcl::TComponent* AOwner, int AMinInterval);
    // Frees the items and the hidden window.
    ~TLMDTimerPool() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    int MinInterval() const { return minInterval_; }
    // Only while the pool is loaded from a description or designed; otherwise ignored.
    void SetInterval(int Value);

    int GetCount() const { return static_cast<int>(items_.size()); }
    int GetActiveTimers() const;
    // The item's position in the list, or -1.
    int IndexOf(uint16_t Ident) const;
    TLMDTimerItem* GetTimer(uint16_t Ident) const;
    // Adds an enabled item and starts the platform timer; returns the item's position. An identifier in the list
    // already raises rtl::Exception (the list-index error); an interval below MinInterval or not a multiple of it
    // raises rtl::Exception "Interval not compatible with MinInterval property!"; a platform timer that cannot be
    // had raises gdi::EOutOfResources "Not enough timers available" (and the item is not added).
    int AddTimer(uint16_t Ident, int Interval, vcl::TNotifyEvent Handler);
    // AddTimer, then the item's CallCount and Enabled.
    int AddTimerExt(uint16_t Ident, int Interval, vcl::TNotifyEvent Handler, bool Enabled, int CallCount);
    // Frees the item (nothing for an unknown identifier); the last item going stops the platform timer.
    void RemoveTimer(uint16_t Ident);
    void ClearTimers();
    bool HasTimerProc() const { return OnTimer.Assigned(); }

    // One tick: fires each enabled item whose turn it is, in list order, then counts the tick. Items a handler adds
    // wait for the next tick; items a handler frees do not fire.
    void HandleTimers();
    // Stops the platform timer and, when Active and an item is enabled, starts it again (making the hidden window on
    // first need): the next tick is the first of a new count.
    void UpdateMainTimer(bool Active);
    // The hidden window's procedure: WM_TIMER runs the handlers (unless they are running already; an error of one
    // goes to the application's exception display), everything else goes to DefWindowProc.
    void WndProc(wm::TMessage& Message);

    // The platform timer is running.
    bool Active() const { return active_; }
    // The hidden window, once made (for a test that wants to take it away).
    wm::HWND WindowHandle() const { return handle_; }
    // The ticks counted since the platform timer last started (the first tick is 1).
    int Pulse() const { return pulse_; }

    TLMDTimerPoolEvent OnTimer;

private:
    friend class TLMDTimerItem;
    void FreeWindow();

    bool active_ = false;
    bool busy_ = false;
    wm::HWND handle_ = nullptr;
    wm::WNDPROC instance_;
    int pulse_ = 0;
    int minInterval_ = 1000;
    TLMDTimerItem::TItemList items_;
    bool removing_ = false;
    unsigned listChanges_ = 0; // items added or freed, so that a tick notices changes made by its handlers
};

namespace lmd_msg {
inline constexpr const char* SInvalidOwnerOrList = "%s: Invalid Owner or List";
} // namespace lmd_msg
