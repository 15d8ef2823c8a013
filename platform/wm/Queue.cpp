// The queue: sends, posts, retrieval with WM_PAINT and WM_TIMER made on demand, dispatch, timers on the backend's
// clock, and waiting through the backend when there is nothing to do.
#include "platform/wm/Queue.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>

namespace wm {

using namespace detail;

namespace {

Delivery Queue_CurrentDelivery = Delivery::Sent;

// The special filter that asks only for the loop's own messages (those without a window).
const HWND Queue_ThreadMessagesOnly = reinterpret_cast<HWND>(-1);

bool Queue_InRange(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    if (min <= max) return msg >= min && msg <= max;
    return msg >= min || msg <= max; // a reversed range wraps around
}

bool Queue_WindowMatches(HWND hwnd, HWND filter) {
    if (!filter) return true;
    if (filter == Queue_ThreadMessagesOnly) return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

int64_t Queue_Now() {
    return B().GetClock().Now();
}

MSG Queue_Made(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, msg, wParam, lParam, GetTickCount(), L().cursorPos};
}

// The due timer that comes next (earliest due time, then the oldest), within the filter.
Timer* Queue_DueTimer(HWND filter, UINT min, UINT max) {
    if (!Queue_InRange(WM_TIMER, min, max)) return nullptr;
    const int64_t now = Queue_Now();
    Timer* best = nullptr;
    for (Timer& t : L().timers) {
        if (t.due > now || !Queue_WindowMatches(t.hwnd, filter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
    }
    return best;
}

std::optional<int64_t> Queue_NextDue(HWND filter, UINT min, UINT max) {
    if (!Queue_InRange(WM_TIMER, min, max)) return std::nullopt;
    std::optional<int64_t> next;
    for (const Timer& t : L().timers)
        if (Queue_WindowMatches(t.hwnd, filter) && (!next || t.due < *next)) next = t.due;
    return next;
}

Timer* Queue_FindTimer(HWND hwnd, UINT_PTR id) {
    for (Timer& t : L().timers)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

bool Queue_FilterValid(HWND filter) {
    return !filter || filter == Queue_ThreadMessagesOnly || Lookup(filter);
}

} // namespace

namespace detail {

DeliveryScope::DeliveryScope(Delivery d) : previous_(Queue_CurrentDelivery) {
    Queue_CurrentDelivery = d;
}
DeliveryScope::~DeliveryScope() {
    Queue_CurrentDelivery = previous_;
}

LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    DeliveryScope scope(Delivery::Sent);
    return CallWindowProc(w->proc, w->handle, msg, wParam, lParam);
}

void ForgetWindowMessages(HWND hwnd) {
    Layer& l = L();
    std::erase_if(l.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(l.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void ClearQueue() {
    Layer& l = L();
    l.posted.clear();
    l.timers.clear();
    l.quitPosted = false;
    l.quitCode = 0;
}

} // namespace detail

Delivery CurrentDelivery() {
    return Queue_CurrentDelivery;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(w, msg, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    B();
    L().posted.push_back(Queue_Made(hwnd, msg, wParam, lParam));
    return true;
}

int RedirectPostedMessages(HWND from, HWND to) {
    if (!Lookup(from) || !Lookup(to)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    int moved = 0;
    for (MSG& m : L().posted)
        if (m.hwnd == from) {
            m.hwnd = to;
            ++moved;
        }
    return moved;
}

void PostQuitMessage(int exitCode) {
    L().quitPosted = true;
    L().quitCode = exitCode;
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags) {
    if (!Queue_FilterValid(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!L().backend) return false;
    Layer& l = L();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    MSG found;

    // Posted messages, in order, then input, made into messages as it is taken. Taking input that goes nowhere may
    // still post (the pointer left a tracked window): those are looked for again before the loop would wait.
    for (;;) {
        for (auto it = l.posted.begin(); it != l.posted.end(); ++it) {
            if (!Queue_InRange(it->message, min, max) || !Queue_WindowMatches(it->hwnd, hwnd)) continue;
            found = *it;
            if (remove) l.posted.erase(it);
            if (msg) *msg = found;
            return true;
        }
        const size_t postedBefore = l.posted.size();
        if (PeekInput(msg, hwnd, min, max, remove)) return true;
        if (l.posted.size() == postedBefore) break;
    }
    // The quit request, whatever window the caller asks for.
    if (l.quitPosted && Queue_InRange(WM_QUIT, min, max)) {
        if (msg) *msg = Queue_Made(nullptr, WM_QUIT, static_cast<WPARAM>(l.quitCode), 0);
        if (remove) l.quitPosted = false;
        return true;
    }
    // A window that waits for painting; WM_PAINT stays until the window is painted.
    if (Queue_InRange(WM_PAINT, min, max) && hwnd != Queue_ThreadMessagesOnly) {
        if (Window* w = NextPaintWindow(hwnd)) {
            if (msg) *msg = Queue_Made(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    // A due timer. Taking its WM_TIMER moves it to its next tick after now: ticks that fell due meanwhile are lost.
    if (Timer* t = Queue_DueTimer(hwnd, min, max)) {
        if (msg) *msg = Queue_Made(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
        if (remove) {
            const int64_t now = Queue_Now();
            t->due += ((now - t->due) / t->elapse + 1) * t->elapse;
        }
        return true;
    }
    // Nothing to do now: what was drawn goes to the screen.
    PresentDamage();
    return false;
}

int GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max) {
    for (;;) {
        if (!Queue_FilterValid(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        MSG m;
        if (PeekMessage(&m, hwnd, min, max, PM_REMOVE)) {
            if (msg) *msg = m;
            return m.message == WM_QUIT ? 0 : 1;
        }
        B().WaitForEvents(Queue_NextDue(hwnd, min, max));
    }
}

bool WaitMessage() {
    while (!PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) B().WaitForEvents(NextTimerDue());
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a callback a live timer was set with is called: a posted WM_TIMER cannot make the loop jump anywhere.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        const Timer* t = Queue_FindTimer(msg->hwnd, msg->wParam);
        if (!t || t->proc != proc) return 0;
        DeliveryScope scope(Delivery::Posted);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    Window* w = Lookup(msg->hwnd);
    if (!w) return 0;
    DeliveryScope scope(Delivery::Posted);
    LRESULT result = CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) AfterPaintMessage(msg->hwnd);
    return result;
}

// ---- timers --------------------------------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Layer& l = L();
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timer* t = Queue_FindTimer(hwnd, id);
    if (!hwnd && (!id || !t)) {
        // The loop's own timers are numbered by the layer.
        do id = l.nextThreadTimerId++;
        while (id == 0 || Queue_FindTimer(nullptr, id));
        t = nullptr;
    }
    if (!t) {
        l.timers.push_back(Timer{hwnd, id, elapse, proc, 0, ++l.timerSeq});
        t = &l.timers.back();
    }
    // A restarted timer begins a new period; a tick it had due is dropped.
    t->elapse = elapse;
    t->proc = proc;
    t->due = Queue_Now() + elapse;
    return hwnd ? (id ? id : 1) : id;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = L().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    timers.erase(it);
    return true;
}

std::optional<int64_t> NextTimerDue() {
    return Queue_NextDue(nullptr, 0, 0);
}

DWORD GetTickCount() {
    static SteadyClock steady;
    const Clock& clock = L().backend ? L().backend->GetClock() : steady;
    return static_cast<DWORD>(static_cast<uint64_t>(clock.Now()));
}

} // namespace wm
