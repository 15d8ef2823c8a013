// Window procedures as values: the table behind WNDPROC, calling through it, bound procedures (the framework's
// object instances) and the hidden utility windows. DefWindowProc itself is in DefWindowProc.cpp.
//
// A WNDPROC is a value of the procedure table (SlotTable.h). Plain functions get an entry on their first conversion
// and keep it; bound procedures get one until FreeObjectInstance, after which the old value is stale (calling it
// does what DefWindowProc does) and never made again.
#include "platform/wm/Procedures.h"

#include "platform/wm/Messages.h"
#include "platform/wm/SlotTable.h"
#include "platform/wm/Window.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace wm {

using detail::SlotTable;

namespace {

enum class Procedures_ProcKind : uint8_t { Plain, Bound, Method };

struct Procedures_ProcEntry {
    uint32_t index = 0; // the entry's slot
    Procedures_ProcKind kind = Procedures_ProcKind::Plain;
    RawWndProc plain = nullptr;
    BoundWndProc bound;
    TWndMethod method;
    int running = 0;          // calls of this procedure under way
    bool freePending = false; // freed while running: released when the last call returns
};

struct Procedures_ProcTable {
    SlotTable<Procedures_ProcEntry> entries;
    std::unordered_map<RawWndProc, LONG_PTR> plain;
};

Procedures_ProcTable& Procedures_Procs() {
    static Procedures_ProcTable table;
    return table;
}

Procedures_ProcEntry* Procedures_Resolve(LONG_PTR value) {
    return Procedures_Procs().entries.Find(static_cast<uint64_t>(value));
}

LONG_PTR Procedures_NewEntry(std::unique_ptr<Procedures_ProcEntry> entry) {
    Procedures_ProcEntry* raw = entry.get();
    uint64_t value = Procedures_Procs().entries.Add(std::move(entry));
    raw->index = SlotTable<Procedures_ProcEntry>::IndexOf(value);
    return static_cast<LONG_PTR>(value);
}

void Procedures_Release(Procedures_ProcEntry& e) {
    // The callable may hold the last reference to what it captured; it dies when the table is consistent again.
    std::unique_ptr<Procedures_ProcEntry> dead = Procedures_Procs().entries.Release(e.index);
}

// Keeps a bound procedure alive while it runs.
class Procedures_RunningCall {
public:
    explicit Procedures_RunningCall(Procedures_ProcEntry& e) : e_(e) { ++e_.running; }
    ~Procedures_RunningCall() {
        if (--e_.running == 0 && e_.freePending) Procedures_Release(e_);
    }
    Procedures_RunningCall(const Procedures_RunningCall&) = delete;
    Procedures_RunningCall& operator=(const Procedures_RunningCall&) = delete;

private:
    Procedures_ProcEntry& e_;
};

LRESULT Procedures_Call(LONG_PTR value, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (value == 0) return 0;
    Procedures_ProcEntry* e = Procedures_Resolve(value);
    if (!e) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (e->kind) {
    case Procedures_ProcKind::Plain: return e->plain(hwnd, msg, wParam, lParam);
    case Procedures_ProcKind::Bound: {
        Procedures_RunningCall running(*e);
        return e->bound(hwnd, msg, wParam, lParam);
    }
    case Procedures_ProcKind::Method: {
        Procedures_RunningCall running(*e);
        TMessage m{msg, wParam, lParam, 0};
        e->method(m);
        return m.Result;
    }
    }
    return 0;
}

} // namespace

WNDPROC::WNDPROC(RawWndProc fn) {
    if (!fn) return;
    auto& t = Procedures_Procs();
    auto found = t.plain.find(fn);
    if (found != t.plain.end()) {
        value_ = found->second;
        return;
    }
    auto entry = std::make_unique<Procedures_ProcEntry>();
    entry->plain = fn;
    value_ = Procedures_NewEntry(std::move(entry));
    t.plain.emplace(fn, value_);
}

LRESULT WNDPROC::operator()(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return Procedures_Call(value_, hwnd, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Procedures_Call(static_cast<LONG_PTR>(proc), hwnd, msg, wParam, lParam);
}

WNDPROC MakeObjectInstance(TWndMethod method) {
    if (!method) return DefWindowProc;
    auto entry = std::make_unique<Procedures_ProcEntry>();
    entry->kind = Procedures_ProcKind::Method;
    entry->method = std::move(method);
    return WNDPROC(Procedures_NewEntry(std::move(entry)));
}

WNDPROC MakeWndProc(BoundWndProc proc) {
    if (!proc) return DefWindowProc;
    auto entry = std::make_unique<Procedures_ProcEntry>();
    entry->kind = Procedures_ProcKind::Bound;
    entry->bound = std::move(proc);
    return WNDPROC(Procedures_NewEntry(std::move(entry)));
}

void FreeObjectInstance(WNDPROC instance) {
    Procedures_ProcEntry* e = Procedures_Resolve(static_cast<LONG_PTR>(instance));
    if (!e || e->kind == Procedures_ProcKind::Plain) return;
    // The value goes stale at once; the entry itself waits for the calls under way.
    Procedures_Procs().entries.Retire(static_cast<uint64_t>(static_cast<LONG_PTR>(instance)));
    if (e->running > 0)
        e->freePending = true;
    else
        Procedures_Release(*e);
}

// ---- utility windows ------------------------------------------------------------------------------------------------

HWND AllocateHWnd(TWndMethod method) {
    static const char* const kClass = "TPUtilWindow";
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kClass, &wc)) {
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kClass;
        RegisterClass(wc);
    }
    HWND wnd =
        CreateWindowEx(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (wnd && method) SetWindowLongPtr(wnd, GWL_WNDPROC, static_cast<LONG_PTR>(MakeObjectInstance(std::move(method))));
    return wnd;
}

void DeallocateHWnd(HWND wnd) {
    auto instance = WNDPROC(GetWindowLongPtr(wnd, GWL_WNDPROC));
    DestroyWindow(wnd);
    if (instance != WNDPROC(DefWindowProc)) FreeObjectInstance(instance);
}

} // namespace wm
