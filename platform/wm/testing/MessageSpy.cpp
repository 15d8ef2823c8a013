// The message spy (MessageSpy.h).
#include "platform/wm/testing/MessageSpy.h"

#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace wm::testing {

namespace {

// Records window messages by putting a procedure of its own in front of a window's or a class's,
// then passing them on. watch() and registerClass() both get that procedure from MakeHook(), which
// leads to Record() while the spy lives; Record() stores an entry and then calls the next
// procedure. lines() and inOrder() turn the entries into text only when asked, so a name given
// late still shows on earlier entries. The table of message names is one static map, built on
// first use and shared by all spies; AddMessageName() writes into it too.
std::map<UINT, std::string>& MessageSpy_Names() {
    static std::map<UINT, std::string> names = [] {
        std::map<UINT, std::string> n;
#define WM_NAME(m) n[m] = #m
        WM_NAME(WM_NULL);
        WM_NAME(WM_CREATE);
        WM_NAME(WM_DESTROY);
        WM_NAME(WM_MOVE);
        WM_NAME(WM_SIZE);
        WM_NAME(WM_ACTIVATE);
        WM_NAME(WM_SETFOCUS);
        WM_NAME(WM_KILLFOCUS);
        WM_NAME(WM_ENABLE);
        WM_NAME(WM_SETREDRAW);
        WM_NAME(WM_SETTEXT);
        WM_NAME(WM_GETTEXT);
        WM_NAME(WM_GETTEXTLENGTH);
        WM_NAME(WM_PAINT);
        WM_NAME(WM_CLOSE);
        WM_NAME(WM_QUIT);
        WM_NAME(WM_ERASEBKGND);
        WM_NAME(WM_SHOWWINDOW);
        WM_NAME(WM_ACTIVATEAPP);
        WM_NAME(WM_CANCELMODE);
        WM_NAME(WM_SETCURSOR);
        WM_NAME(WM_MOUSEACTIVATE);
        WM_NAME(WM_CHILDACTIVATE);
        WM_NAME(WM_GETMINMAXINFO);
        WM_NAME(WM_SETFONT);
        WM_NAME(WM_GETFONT);
        WM_NAME(WM_WINDOWPOSCHANGING);
        WM_NAME(WM_WINDOWPOSCHANGED);
        WM_NAME(WM_NOTIFY);
        WM_NAME(WM_STYLECHANGING);
        WM_NAME(WM_STYLECHANGED);
        WM_NAME(WM_NCCREATE);
        WM_NAME(WM_NCDESTROY);
        WM_NAME(WM_NCCALCSIZE);
        WM_NAME(WM_NCHITTEST);
        WM_NAME(WM_NCPAINT);
        WM_NAME(WM_NCACTIVATE);
        WM_NAME(WM_GETDLGCODE);
        WM_NAME(WM_KEYDOWN);
        WM_NAME(WM_KEYUP);
        WM_NAME(WM_CHAR);
        WM_NAME(WM_SYSKEYDOWN);
        WM_NAME(WM_SYSKEYUP);
        WM_NAME(WM_SYSCHAR);
        WM_NAME(WM_COMMAND);
        WM_NAME(WM_SYSCOMMAND);
        WM_NAME(WM_TIMER);
        WM_NAME(WM_HSCROLL);
        WM_NAME(WM_VSCROLL);
        WM_NAME(WM_MOUSEMOVE);
        WM_NAME(WM_LBUTTONDOWN);
        WM_NAME(WM_LBUTTONUP);
        WM_NAME(WM_LBUTTONDBLCLK);
        WM_NAME(WM_RBUTTONDOWN);
        WM_NAME(WM_RBUTTONUP);
        WM_NAME(WM_RBUTTONDBLCLK);
        WM_NAME(WM_MBUTTONDOWN);
        WM_NAME(WM_MBUTTONUP);
        WM_NAME(WM_MOUSEWHEEL);
        WM_NAME(WM_PARENTNOTIFY);
        WM_NAME(WM_CAPTURECHANGED);
        WM_NAME(WM_MOUSELEAVE);
        WM_NAME(WM_THEMECHANGED);
        WM_NAME(WM_NCMOUSEMOVE);
        WM_NAME(WM_NCLBUTTONDOWN);
        WM_NAME(WM_NCLBUTTONUP);
        WM_NAME(WM_NCLBUTTONDBLCLK);
        WM_NAME(WM_NCRBUTTONDOWN);
        WM_NAME(WM_NCRBUTTONUP);
        WM_NAME(WM_MBUTTONDBLCLK);
        WM_NAME(WM_SYSCHAR);
        WM_NAME(WM_MOUSEHOVER);
        WM_NAME(WM_CONTEXTMENU);
        WM_NAME(WM_ENTERSIZEMOVE);
        WM_NAME(WM_EXITSIZEMOVE);
        WM_NAME(WM_MOVING);
        WM_NAME(WM_SIZING);
        WM_NAME(WM_NCMOUSELEAVE);
        WM_NAME(WM_NCMOUSEHOVER);
        WM_NAME(WM_MDICREATE);
        WM_NAME(WM_MDIDESTROY);
        WM_NAME(WM_MDIACTIVATE);
        WM_NAME(WM_MDIRESTORE);
        WM_NAME(WM_MDINEXT);
        WM_NAME(WM_MDIMAXIMIZE);
        WM_NAME(WM_MDITILE);
        WM_NAME(WM_MDICASCADE);
        WM_NAME(WM_MDIGETACTIVE);
#undef WM_NAME
        return n;
    }();
    return names;
}

} // namespace

std::string MessageName(UINT msg) {
    auto& names = MessageSpy_Names();
    // The table comes first, so a name added for a message in the WM_USER range wins over the
    // computed "WM_USER+n".
    if (auto it = names.find(msg); it != names.end()) return it->second;
    if (msg >= WM_USER && msg < WM_APP) return "WM_USER+" + std::to_string(msg - WM_USER);
    char hex[16];
    // At least four digits, padded with zeros: 0x3F gives "0x003F". A 32-bit value needs at most
    // eight digits, so the buffer has room.
    std::snprintf(hex, sizeof hex, "0x%04X", msg);
    return hex;
}

void AddMessageName(UINT msg, const char* name) {
    // Replaces a name already there, and stays for the rest of the process, beyond the life of any
    // one spy.
    MessageSpy_Names()[msg] = name;
}

// One installed hook: what it passes messages on to, and the spy while it lives. A hook that outlives its spy
// only passes messages on.
struct MessageSpy::Hook {
    MessageSpy* spy = nullptr;
    WNDPROC next;
    WNDPROC proc;
    HWND window = nullptr; // a watched window (null for a class's hook)
    std::string className; // a registered class
};

// Both hooks_ and the procedure's closure own the hook, so it outlives the spy for as long as the
// procedure is installed. The new hook is left at hooks_.back(), where the callers fill in the
// window or class name the destructor goes by.
WNDPROC MessageSpy::MakeHook(WNDPROC next) {
    auto hook = std::make_shared<Hook>();
    hook->spy = this;
    hook->next = next;
    hook->proc = MakeWndProc([hook](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (hook->spy) return hook->spy->Record(hwnd, msg, wParam, lParam, hook->next);
        return CallWindowProc(hook->next, hwnd, msg, wParam, lParam);
    });
    hooks_.push_back(hook);
    return hook->proc;
}

MessageSpy::~MessageSpy() {
    for (auto& hook : hooks_) {
        // Cleared before anything else, so that a message arriving during or after the removal
        // goes straight to the next procedure and no longer reaches this spy.
        hook->spy = nullptr;
        bool released = false;
        if (hook->window) {
            if (!IsWindow(hook->window))
                released = true;
            else if (WNDPROC(GetWindowLongPtr(hook->window, GWL_WNDPROC)) == hook->proc) {
                // Only when the hook is still the window's current procedure. If another one was
                // installed over it, that one may still call the hook, so neither the window nor
                // the hook's procedure is touched.
                SetWindowLongPtr(hook->window, GWL_WNDPROC, static_cast<LONG_PTR>(hook->next));
                released = true;
            }
        } else {
            // A class hook may go once the class is unregistered or no longer known. If the class
            // remains, its windows still need the procedure, so it is not freed.
            released = UnregisterClass(hook->className.c_str(), nullptr) ||
                       !GetClassInfo(nullptr, hook->className.c_str(), nullptr);
        }
        // The procedure holds the hook; freeing it lets both go.
        if (released) FreeObjectInstance(hook->proc);
    }
}

void MessageSpy::watch(HWND hwnd, std::string name) {
    names_[hwnd] = std::move(name);
    // Read before the hook goes in: this is the procedure that Record() passes on to and that the
    // destructor puts back.
    WNDPROC next(GetWindowLongPtr(hwnd, GWL_WNDPROC));
    WNDPROC hook = MakeHook(next);
    // Set before the hook is installed; a null window would make the destructor treat this as a
    // class's hook.
    hooks_.back()->window = hwnd;
    SetWindowLongPtr(hwnd, GWL_WNDPROC, static_cast<LONG_PTR>(hook));
}

void MessageSpy::registerClass(const char* className, WNDPROC proc, UINT style) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = MakeHook(proc);
    wc.lpszClassName = className;
    hooks_.back()->className = className;
    // A failed registration marks the test as failed but does not stop it.
    EXPECT_NE(RegisterClass(wc), 0) << "class " << className;
}

void MessageSpy::name(HWND hwnd, std::string name) {
    names_[hwnd] = std::move(name);
}

LRESULT MessageSpy::Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC next) {
    // Stored before the message is passed on, so an outer message stands ahead of those it causes.
    // The depth is taken before it is raised below: a message from outside gets 0, one sent by its
    // handler 1.
    entries_.push_back(Entry{hwnd, msg, wParam, lParam, CurrentDelivery(), depth_});
    // The first name found is kept, so a later change of the window's text does not rename its
    // lines. A window created without a name gets its class name at the next message after
    // WM_NCCREATE.
    if (!seenNames_.count(hwnd)) {
        // The name the window is made with; until WM_NCCREATE (WM_GETMINMAXINFO comes first) the class stands in.
        if (msg == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName && *cs->lpszName) seenNames_[hwnd] = cs->lpszName;
        } else if (msg != WM_GETMINMAXINFO) {
            seenNames_[hwnd] = GetClassName(hwnd);
        }
    }
    // A guard object, so that depth_ also comes back down when the next procedure throws.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    return CallWindowProc(next, hwnd, msg, wParam, lParam);
}

std::string MessageSpy::NameOf(HWND hwnd) const {
    if (auto it = names_.find(hwnd); it != names_.end()) return it->second;
    if (auto it = seenNames_.find(hwnd); it != seenNames_.end()) return it->second;
    // Reached when no name was given and only messages that store none, such as WM_GETMINMAXINFO,
    // have come in.
    return "?";
}

std::vector<std::string> MessageSpy::lines(std::vector<UINT> only) const {
    std::vector<std::string> result;
    for (const Entry& e : entries_) {
        if (!only.empty() && std::find(only.begin(), only.end(), e.message) == only.end()) continue;
        // The indentation is the recorded depth even under a filter: a message at depth 1 keeps
        // its two blanks when the one around it is left out.
        result.push_back(std::string(static_cast<size_t>(e.depth) * 2, ' ') + NameOf(e.hwnd) + " " +
                         MessageName(e.message) + (e.delivery == Delivery::Posted ? " posted" : " sent"));
    }
    return result;
}

::testing::AssertionResult MessageSpy::inOrder(const std::vector<std::string>& expected, std::vector<UINT> only) const {
    std::vector<std::string> actual = lines(std::move(only));
    // Index of the expected line still awaited. With A, B, C recorded, expecting A, C moves it to
    // 1 at A and to 2 at C, a success; expecting C, A stops at 1 and reports A. Whole lines are
    // compared, indentation included, and a recorded line serves one expected line at most.
    size_t next = 0;
    for (const std::string& line : actual)
        if (next < expected.size() && line == expected[next]) ++next;
    if (next == expected.size()) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "missing from the order: \"" << expected[next] << "\"\nrecorded:\n";
    for (const std::string& line : actual) out << "  " << line << "\n";
    return ::testing::AssertionFailure() << out.str();
}

} // namespace wm::testing
