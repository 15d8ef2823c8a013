// Window classes, creation and destruction, the tree, window data and text, and the look-ups (FindWindowEx).
// Positions, sizes, showing and coordinates are in Position.cpp.
//
// Every send may run code that destroys the window (or its parent): after each one the record is looked up again
// from the handle, and a call whose window went away stops there.
#include "platform/wm/Window.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

namespace wm {

using namespace detail;

namespace {

// Keeps the registered classes and the window tree, and carries out the calls that create,
// destroy, relink, query and change windows. The shared state is reached through L(): the class
// list and two roots, desktop and messageRoot, under which windows hang. Calls turn a handle into
// a record with Window_Live or Lookup before they touch it. A class is registered first;
// CreateWindowEx then leads a window through its creation messages, and DestroyWindow sends
// WM_DESTROY down the tree before the records are released from the leaves up.
bool Window_SameText(const char* a, const std::string& b) {
    size_t n = std::strlen(a);
    if (n != b.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Case is folded only when both bytes are ASCII. Bytes from 0x80 up must be equal, so the
        // parts of a multi-byte character are never run through tolower.
        if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}

// Sets the error and yields null, so that a call answering a handle can fail in one return
// statement.
HWND Window_Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// A look-up that also records the error for a stale handle. State queries such as IsWindow use
// plain Lookup instead and leave the last error alone.
Window* Window_Live(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// The roots are hidden from callers here: a window directly under the desktop or the message root
// reports null, as if it had no parent.
HWND Window_HandleOf(const Window* w) {
    return w && !IsRoot(w) ? w->handle : nullptr;
}

// A child's creation or destruction is told to each ancestor up to the top-level window, up to a window that asks
// not to (WS_EX_NOPARENTNOTIFY, the child's own or an ancestor's on the way).
void Window_NotifyParent(HWND hwnd, WORD event) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    // The event is the low word and the child's identifier the high word, cut to 16 bits: event 1
    // for identifier 5 gives 0x00050001.
    const WPARAM wParam = MAKEWPARAM(event, static_cast<int>(w->id));
    HWND at = hwnd;
    // The walk goes by handle: the ancestor's handle is taken before the send and looked up
    // afterwards, so the walk ends if that handler destroyed it. For a child in a panel in a
    // top-level window there are two sends, to the panel and to the top-level window, which has no
    // child style and ends the loop.
    for (; w && w->IsChildStyle() && !(w->exStyle & WS_EX_NOPARENTNOTIFY); w = Lookup(at)) {
        if (!w->parent || IsRoot(w->parent)) return;
        at = w->parent->handle;
        Send(w->parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(hwnd));
    }
}

} // namespace

namespace detail {

// The list holds its classes by pointer, so the result stays good when other classes are added and
// ends only when this one is unregistered.
WindowClass* FindClass(const char* name) {
    if (!name) return nullptr;
    for (auto& c : L().classes)
        if (Window_SameText(name, c->name)) return c.get();
    return nullptr;
}

// Only the parent's list changes; w->parent still names the old parent. The caller must link the
// window elsewhere or clear the field.
void Unlink(Window* w) {
    if (!w->parent) return;
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

} // namespace detail

// ---- classes -------------------------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS& wc) {
    // Negative byte counts are refused here because they are cast to size_t below and in
    // CreateWindowEx, where they would turn into huge sizes.
    if (!wc.lpszClassName || !*wc.lpszClassName || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    static ATOM nextAtom = 0xC000; // class atoms are never reused within a run
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = nextAtom < 0xFFFF ? nextAtom++ : nextAtom;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtraBytes = wc.cbClsExtra;
    c->wndExtraBytes = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A null menu name is kept as an empty string, and GetClassInfo turns the empty string back
    // into null.
    c->menuName = wc.lpszMenuName ? wc.lpszMenuName : "";
    c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    // Read out now, because c is empty once it has been moved into the list.
    ATOM atom = c->atom;
    L().classes.push_back(std::move(c));
    return atom;
}

bool UnregisterClass(const char* className, HINSTANCE) {
    WindowClass* c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    // Every window record holds a bare pointer to its class, so the class must outlive them. The
    // count rises in CreateWindowEx and falls when a window's storage is released.
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    auto& classes = L().classes;
    classes.erase(std::find_if(classes.begin(), classes.end(), [c](auto& p) { return p.get() == c; }));
    return true;
}

bool GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
    WindowClass* c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    if (wc) {
        wc->style = c->style;
        wc->lpfnWndProc = c->proc;
        wc->cbClsExtra = c->clsExtraBytes;
        wc->cbWndExtra = c->wndExtraBytes;
        wc->hInstance = c->instance;
        wc->hIcon = c->icon;
        wc->hCursor = c->cursor;
        wc->hbrBackground = c->background;
        // Both name pointers lead into the class record, so the caller may use them only while the
        // class stays registered.
        wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
        wc->lpszClassName = c->name.c_str();
    }
    return true;
}

std::string GetClassName(HWND hwnd) {
    Window* w = Window_Live(hwnd);
    return w ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    std::string name = GetClassName(hwnd);
    // One byte is kept for the terminator: "Button" into a buffer of 4 gives "But" and the answer
    // 3.
    size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

namespace {

// Reads or writes a value of Size bytes at Offset of a block of extra bytes; false when it does not fit.
template <class T> bool Window_ExtraAt(std::vector<uint8_t>& bytes, int offset, T* read, const T* write) {
    // The sign is tested before the cast, and the whole value must fit: with 12 extra bytes, an
    // 8-byte value fits at offsets 0 to 4 and is refused at 5.
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > bytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    // Reading comes before writing, so a caller that passes both pointers gets the old value and
    // stores the new one in a single call. The copy by bytes also allows offsets that are not
    // aligned for T.
    if (read) std::memcpy(read, bytes.data() + offset, sizeof(T));
    if (write) std::memcpy(bytes.data() + offset, write, sizeof(T));
    return true;
}

} // namespace

LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = Window_Live(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    switch (index) {
    case GCL_STYLE: return c->style;
    case GCLP_WNDPROC: return static_cast<LONG_PTR>(c->proc);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(c->background);
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(c->cursor);
    case GCLP_HICON: return reinterpret_cast<LONG_PTR>(c->icon);
    case GCL_CBWNDEXTRA: return c->wndExtraBytes;
    case GCL_CBCLSEXTRA: return c->clsExtraBytes;
    // Any other index is taken as a byte offset into the class's extra bytes, which all windows of
    // the class share. One that does not fit answers 0 with the error set.
    default: {
        LONG_PTR v = 0;
        Window_ExtraAt<LONG_PTR>(c->extra, index, &v, nullptr);
        return v;
    }
    }
}

LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Window_Live(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    // The old value is read through the getter before anything is written, so each case below only
    // has to store.
    LONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    // Reaches only windows created from now on: each window copied the procedure when it was made
    // and keeps its copy.
    case GCLP_WNDPROC: c->proc = WNDPROC(value); break;
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA: SetLastError(ERROR_INVALID_INDEX); return 0; // fixed at registration
    default:
        if (!Window_ExtraAt<LONG_PTR>(c->extra, index, nullptr, &value)) return 0;
        break;
    }
    return old;
}

// ---- creation ------------------------------------------------------------------------------------------------------

namespace {

// The window's storage: its children's first, then WM_NCDESTROY, then the record. Whatever the procedures answer
// or throw, the window is gone afterwards.
void Window_DestroyStorage(HWND hwnd, std::exception_ptr& error) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    // The mark is set before any procedure runs. A nested DestroyWindow then returns at once, and
    // CreateWindowEx and SetParent refuse to put a child under this window, so the loop over the
    // children can come to an end. That loop takes the first child afresh each time, since each
    // round removes records and may run handlers that change the list.
    w->destroying = true;
    while ((w = Lookup(hwnd)) && !w->children.empty()) Window_DestroyStorage(w->children.front()->handle, error);
    // Null here means that a handler took the window away during the loop; there is nothing left
    // to release.
    if (!w) return;
    try {
        Send(w, WM_NCDESTROY, 0, 0);
    } catch (...) {
        // Only the first exception is kept and the release goes on; DestroyWindow throws it again
        // once the window is gone.
        if (!error) error = std::current_exception();
    }
    w = Lookup(hwnd);
    if (!w) return;
    // A window this one owns that was made after the owned windows were destroyed keeps no dangling owner.
    for (Window* root : {L().desktop, L().messageRoot})
        for (Window* other : root->children)
            if (other->owner == w) other->owner = nullptr;
    // No message is sent to the window after WM_NCDESTROY; what is left is to drop the references
    // to it. RemoveWindow must stay last, because the steps before it still use w.
    ForgetWindowMessages(hwnd);
    WindowGoing(w);
    Unlink(w);
    w->parent = nullptr;
    // The counterpart of the increment in CreateWindowEx; at 0 the class can be unregistered.
    w->cls->windows--;
    InputWindowGone(w);
    RemoveWindow(hwnd);
}

// WM_DESTROY to the window, then to each of its children (top-down).
void Window_SendDestroyMessages(HWND hwnd, std::exception_ptr& error) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    w->destroying = true;
    try {
        InputWindowDestroying(hwnd);
        // The input step may end with the window gone, and then neither it nor its former children
        // are sent anything from here.
        if (!(w = Lookup(hwnd))) return;
        Send(w, WM_DESTROY, 0, 0);
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    w = Lookup(hwnd);
    if (!w) return;
    // Handles are copied first, because a handler may add or remove children while the loop runs.
    // A child that went in the meantime is passed over by the look-up at the top of the nested
    // call.
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) Window_SendDestroyMessages(c, error);
}

// A window that failed during its creation: gone without WM_DESTROY (WM_NCCREATE refused) or with it.
void Window_AbandonWindow(HWND hwnd, bool sendDestroy) {
    // What handlers throw here is dropped: the caller already reports the failure, by a null
    // handle or by the exception that started it.
    std::exception_ptr ignored;
    if (sendDestroy) Window_SendDestroyMessages(hwnd, ignored);
    Window_DestroyStorage(hwnd, ignored);
}

// The parent and owner a new window gets; false (with the error set) for an invalid combination.
bool Window_ResolveParent(HWND parentHandle, DWORD style, Window*& parent, Window*& owner) {
    Layer& l = L();
    owner = nullptr;
    // The message root takes the window whatever its style says, and such a window gets no owner.
    if (parentHandle == HWND_MESSAGE) {
        parent = l.messageRoot;
        return true;
    }
    if (style & WS_CHILD) {
        if (!parentHandle) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        parent = Window_Live(parentHandle);
        // A parent on its way out takes no new children, since its child list is being emptied.
        return parent && !parent->destroying;
    }
    parent = l.desktop;
    if (parentHandle) {
        Window* given = Window_Live(parentHandle);
        if (!given) return false;
        // Without WS_CHILD the handle names an owner, not a parent, and it is raised to its
        // top-level window: given a button in a dialog, the dialog becomes the owner.
        owner = TopLevelOf(given);
        // An owner that is being destroyed is dropped rather than refused, so the window is still
        // made, without an owner.
        if (owner && owner->destroying) owner = nullptr;
    }
    return true;
}

} // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param) {
    Layer& l = L();
    B();
    WindowClass* cls = FindClass(className);
    if (!cls) return Window_Fail(ERROR_CANNOT_FIND_WND_CLASS);
    Window* parent = nullptr;
    Window* owner = nullptr;
    if (!Window_ResolveParent(parentHandle, style, parent, owner)) return nullptr;
    const bool topLevel = parent == l.desktop;
    // The style as the caller gave it, before the additions below. CREATESTRUCT reports this one,
    // and the choice of size messages and of the first showing goes by it.
    const DWORD requested = style;

    // Overlapped windows always have a caption; the window edge follows the frame.
    if (topLevel && !(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;
    // WS_CAPTION contains WS_DLGFRAME, so an overlapped window that was just given its caption
    // gets the edge too, unless it has WS_EX_STATICEDGE without WS_EX_DLGMODALFRAME.
    if ((exStyle & WS_EX_DLGMODALFRAME) || (!(exStyle & WS_EX_STATICEDGE) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~WS_EX_WINDOWEDGE;

    // Default places and sizes: an overlapped top-level window gets the work area's corner and three quarters of
    // its size; any other window 0.
    if (topLevel && !(style & WS_POPUP)) {
        // CW_USEDEFAULT in x decides y as well, and in width the height. In a work area of 1200 by
        // 800 the default size is 900 by 600; multiplying before dividing keeps the rounding
        // small.
        TRect work = B().WorkArea();
        if (x == CW_USEDEFAULT) x = work.Left, y = work.Top;
        if (width == CW_USEDEFAULT) width = work.Width() * 3 / 4, height = work.Height() * 3 / 4;
    } else {
        if (x == CW_USEDEFAULT) x = 0, y = 0;
        if (width == CW_USEDEFAULT) width = 0, height = 0;
    }
    TRect placed = PlaceRect(x, y, width, height);
    // PlaceRect may give other figures than it was passed, so all four are read back and the
    // messages below report the place actually used.
    x = placed.Left, y = placed.Top, width = placed.Width(), height = placed.Height();

    auto record = std::make_unique<Window>();
    Window* w = record.get();
    w->cls = cls;
    // A copy, so replacing the procedure of one window leaves the class and its other windows as
    // they are.
    w->proc = cls->proc;
    w->owner = owner;
    if (owner && (owner->exStyle & WS_EX_TOPMOST)) exStyle |= WS_EX_TOPMOST; // above its topmost owner
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE); // shown (and minimised, maximised) afterwards
    w->exStyle = exStyle;
    // For a child the menu parameter carries its identifier; any other window starts with 0.
    w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->wndExtraBytes), 0);
    w->rect = placed;
    w->client = {0, 0, width, height};
    // From here the window can be found by its handle, so handlers may already use it while it is
    // being made, and every failure below has to leave it removed.
    HWND hwnd = AddWindow(std::move(record));
    cls->windows++;
    // A new child goes beneath its existing siblings, while any other window starts on top.
    LinkWindow(w, parent, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
    if (topLevel) {
        FitSurface(w);
        w->native = B().CreateNativeWindow(hwnd);
    }

    // Any handler called below may throw. The catch block removes the half-made window and passes
    // the exception on.
    try {
        // Sizable and overlapped windows are held within their tracking limits.
        if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
            MINMAXINFO info;
            if (!AskMinMaxInfo(hwnd, &info)) return nullptr;
            w = Lookup(hwnd);
            // std::clamp needs an upper bound that is not below the lower one, hence the floor of
            // 0 on the limits. A width of 900 under a limit of 800 becomes 800.
            width = std::clamp(width, 0, std::max(info.ptMaxTrackSize.X, 0));
            height = std::clamp(height, 0, std::max(info.ptMaxTrackSize.Y, 0));
            w->rect = gdi::Bounds(x, y, width, height);
            w->client = {0, 0, width, height};
            if (topLevel) FitSurface(w);
        }

        // One record serves both WM_NCCREATE and WM_CREATE and lives only on this stack, so a
        // handler must not keep the pointer. Nothing is read back from it: what the first handler
        // changes is seen by the second but does not move or restyle the window.
        CREATESTRUCT cs;
        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menu;
        cs.hwndParent = parentHandle;
        cs.x = x;
        cs.y = y;
        cs.cx = width;
        cs.cy = height;
        cs.style = static_cast<LONG>(requested);
        cs.lpszName = windowName ? windowName : "";
        cs.lpszClass = className;
        cs.dwExStyle = exStyle;

        // An answer of 0 refuses the window. WM_CREATE was not sent, so WM_DESTROY is left out
        // too; WM_NCDESTROY still comes, and handlers can release there what they set up here.
        if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            Window_AbandonWindow(hwnd, false);
            return nullptr;
        }
        if (!(w = Lookup(hwnd))) return nullptr;

        // The handler gets the window rectangle and leaves the client rectangle in its place. The
        // window is not yet placed at its client area before this, so the record holds the full
        // size until the answer is stored below.
        TRect client = w->rect;
        Send(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client));
        if (!(w = Lookup(hwnd))) return nullptr;
        client = ClampClient(client, w->rect);
        // The answer is in the parent's coordinates, while the record keeps the client area
        // relative to the window's own corner: a window at (100, 50) whose client area starts at
        // (104, 74) stores (4, 24).
        gdi::OffsetRect(client, -w->rect.Left, -w->rect.Top);
        w->client = client;

        // Only -1 refuses here, while 0 means success, the reverse of WM_NCCREATE. The handler may
        // have set things up already, so this window does get WM_DESTROY.
        if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            Window_AbandonWindow(hwnd, true);
            return nullptr;
        }
        if (!(w = Lookup(hwnd))) return nullptr;
        // A child or popup window hears its size and place now; an overlapped window when it is first shown.
        if (requested & (WS_CHILD | WS_POPUP)) {
            Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.Width(), w->client.Height()));
            if (!(w = Lookup(hwnd))) return nullptr;
            // The client area is kept relative to the window, so adding the window's corner gives
            // its origin in the parent's coordinates, which is what WM_MOVE carries.
            Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.Left + w->client.Left, w->rect.Top + w->client.Top));
            if (!(w = Lookup(hwnd))) return nullptr;
        } else {
            w->needsSizeMessages = true;
        }
        // Ancestors hear of the window only after it has accepted WM_CREATE and has its client
        // area, so they can use the handle at once.
        Window_NotifyParent(hwnd, static_cast<WORD>(WM_CREATE));
        if (!(w = Lookup(hwnd))) return nullptr;

        // WS_VISIBLE was kept out of the record above, so ShowWindow finds a hidden window and
        // makes a real change. If both maximised and minimised are asked for, maximised wins.
        if (requested & WS_VISIBLE) {
            int show = (requested & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                       : (requested & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                   : SW_SHOW;
            ShowWindow(hwnd, show);
            if (!(w = Lookup(hwnd))) return nullptr;
        }
        SyncNative(w);
    } catch (...) {
        // The window may already be gone. Anything thrown during the removal is swallowed, so that
        // the caller sees the exception that made the creation fail.
        if (Lookup(hwnd)) {
            try {
                Window_AbandonWindow(hwnd, true);
            } catch (...) {
            }
        }
        throw;
    }
    return hwnd;
}

// The order is fixed: tell the parents, hide, destroy the owned windows, send WM_DESTROY down the
// tree, release the storage. An exception from a handler does not stop the sequence; the first one
// is thrown again at the end. Roots are refused.
bool DestroyWindow(HWND hwnd) {
    Window* w = Window_Live(hwnd);
    if (!w) return false;
    if (IsRoot(w)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // A nested call, say from the window's own WM_DESTROY handler, answers true and leaves the
    // work to the outer call.
    if (w->destroying) return true;
    w->destroying = true;
    // Both answers are taken now, because w may be stale after the first send and these facts are
    // needed later.
    const bool child = w->IsChildStyle() && !IsRoot(w->parent);
    const bool topLevel = IsTopLevel(w);
    std::exception_ptr error;
    auto guarded = [&error](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    };

    if (child) guarded([&] { Window_NotifyParent(hwnd, static_cast<WORD>(WM_DESTROY)); });
    if (child && (w = Lookup(hwnd)) && (w->exStyle & WS_EX_MDICHILD)) guarded([&] { MdiChildDestroying(hwnd); });
    // A child is hidden through ShowWindow; any other window through SetWindowPos, where
    // SWP_NOACTIVATE keeps the hiding from asking for activation.
    if ((w = Lookup(hwnd)) && w->Visible()) {
        guarded([&] {
            if (child)
                ShowWindow(hwnd, SW_HIDE);
            else
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        });
    }
    if (!(w = Lookup(hwnd))) return true;

    // Owned windows go first.
    if (topLevel) {
        // Handles are collected first, because each destruction changes the desktop's list. The
        // nested call does the same for windows owned by these, so a whole chain of owners goes
        // from its far end.
        std::vector<HWND> owned;
        for (Window* other : L().desktop->children)
            if (other->owner == w) owned.push_back(other->handle);
        for (HWND o : owned) guarded([&] { DestroyWindow(o); });
    }

    Window_SendDestroyMessages(hwnd, error);
    Window_DestroyStorage(hwnd, error);
    // Thrown only now, when the storage is released, so a caller that catches it has no
    // half-destroyed window left.
    if (error) std::rethrow_exception(error);
    return true;
}

// ---- state -------------------------------------------------------------------------------------------------------

bool IsWindow(HWND hwnd) {
    return Lookup(hwnd) != nullptr;
}

bool IsWindowVisible(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return false;
    // The window and every ancestor up to the root must be visible: one with WS_VISIBLE set inside
    // a hidden panel answers false.
    for (; w; w = w->parent)
        if (!w->Visible()) return false;
    return true;
}

bool IsWindowEnabled(HWND hwnd) {
    Window* w = Lookup(hwnd);
    // Only the window's own style counts; a child of a disabled window still answers true.
    return w && !(w->style & WS_DISABLED);
}

bool IsIconic(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

bool IsZoomed(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

TRect GetWindowNormalRect(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return {};
    // While the window is minimised or maximised, w->rect is its present place and normalRect the
    // one to go back to. If none was stored yet, the present place is the answer.
    return (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->hasNormalRect ? w->normalRect : w->rect;
}

void SetWindowNormalRect(HWND hwnd, const TRect& rect) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    // A minimised or maximised window stays where it is and only remembers the rectangle; any
    // other window is moved at once.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normalRect = rect;
        w->hasNormalRect = true;
        return;
    }
    SetWindowPos(hwnd, nullptr, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers whether the window was disabled before the call, not whether the call worked. If the
// state is already the wanted one, no message is sent.
bool EnableWindow(HWND hwnd, bool enable) {
    Window* w = Window_Live(hwnd);
    if (!w) return false;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        // The style changes before WM_ENABLE goes out, so a handler that asks IsWindowEnabled sees
        // the new state.
        w->style &= ~WS_DISABLED;
        SyncNative(w);
        Send(w, WM_ENABLE, 1, 0);
    } else if (!enable && !wasDisabled) {
        // A disabled window gives up whatever mode it is in (capture, a drag) first.
        Send(w, WM_CANCELMODE, 0, 0);
        if (!(w = Lookup(hwnd))) return false;
        w->style |= WS_DISABLED;
        SyncNative(w);
        InputWindowDisabled(hwnd);
        if (!(w = Lookup(hwnd))) return false;
        Send(w, WM_ENABLE, 0, 0);
    }
    return wasDisabled;
}

// ---- tree ----------------------------------------------------------------------------------------------------------

HWND GetDesktopWindow() {
    return L().desktop ? L().desktop->handle : nullptr;
}

HWND GetParent(HWND hwnd) {
    Window* w = Window_Live(hwnd);
    if (!w || IsRoot(w)) return nullptr;
    // A child answers its parent and a popup its owner. An overlapped window answers null even
    // when it has an owner; GetWindow with GW_OWNER gives that.
    if (w->IsChildStyle()) return Window_HandleOf(w->parent);
    if (w->style & WS_POPUP) return Window_HandleOf(w->owner);
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Window_Live(hwnd);
    if (!w || IsRoot(w)) return nullptr;
    switch (flags) {
    // Unlike GetParent this never gives an owner, and for a top-level window it answers the
    // desktop's handle instead of null.
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
        while (w->parent && !IsRoot(w->parent)) w = w->parent;
        return w->handle;
    // First up to the window just below the root, then along the owners. For a button in a dialog
    // owned by the main window, GA_ROOT gives the dialog and this the main window.
    case GA_ROOTOWNER: {
        while (w->parent && !IsRoot(w->parent)) w = w->parent;
        while (w->owner) w = w->owner;
        return w->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

bool IsChild(HWND parent, HWND hwnd) {
    Window* p = Lookup(parent);
    Window* w = Lookup(hwnd);
    if (!p || !w) return false;
    // The climb stops at the first window without the child style, so owners do not count as
    // parents. The comparison starts at the parent: a window is not its own child.
    for (; w && w->IsChildStyle() && w->parent; w = w->parent)
        if (w->parent == p) return true;
    return false;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Window_Live(hwnd);
    if (!w) return nullptr;
    // The neighbour in the parent's list, which runs from the topmost window down. A step off
    // either end gives null: from index 2 of three siblings, +1 leads to 3, which is past the end.
    auto siblingAt = [w](std::ptrdiff_t step) -> HWND {
        if (!w->parent) return nullptr;
        auto& s = w->parent->children;
        auto it = std::find(s.begin(), s.end(), w);
        std::ptrdiff_t i = (it - s.begin()) + step;
        return i >= 0 && i < static_cast<std::ptrdiff_t>(s.size()) ? s[static_cast<size_t>(i)]->handle : nullptr;
    };
    switch (cmd) {
    case GW_HWNDFIRST: return w->parent && !w->parent->children.empty() ? w->parent->children.front()->handle : nullptr;
    case GW_HWNDLAST: return w->parent && !w->parent->children.empty() ? w->parent->children.back()->handle : nullptr;
    case GW_HWNDNEXT: return siblingAt(1);
    case GW_HWNDPREV: return siblingAt(-1);
    case GW_OWNER: return Window_HandleOf(w->owner);
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
    // The topmost window that is visible, enabled and owned directly by this one; if there is
    // none, the window itself is the answer.
    case GW_ENABLEDPOPUP:
        for (Window* other : L().desktop->children)
            if (other->owner == w && other->Visible() && !(other->style & WS_DISABLED)) return other->handle;
        return hwnd;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    // Null stands for the desktop, so the call then gives the topmost top-level window.
    Window* w = hwnd ? Window_Live(hwnd) : L().desktop;
    return w && !w->children.empty() ? w->children.front()->handle : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Layer& l = L();
    Window* w = Window_Live(hwnd);
    if (!w) return nullptr;
    if (IsRoot(w)) return Window_Fail(ERROR_ACCESS_DENIED);
    Window* np = !newParent ? l.desktop : newParent == HWND_MESSAGE ? l.messageRoot : Window_Live(newParent);
    if (!np) return nullptr;
    // The walk starts at the new parent itself, so both the window and anything beneath it are
    // refused; either would close the tree into a loop.
    for (Window* p = np; p; p = p->parent)
        if (p == w) return Window_Fail(ERROR_INVALID_PARAMETER);
    if (np->destroying || w->destroying) return Window_Fail(ERROR_INVALID_PARAMETER);
    // Kept as a handle, since the old parent may be destroyed while handlers run below. For a
    // top-level window this is the desktop's handle.
    HWND oldParent = w->parent->handle;

    // The window is hidden while it moves, and whether it was visible is kept for the end. Hiding
    // runs handlers, so both the window and the new parent are looked up again before the tree is
    // touched.
    const bool wasVisible = ShowWindow(hwnd, SW_HIDE);
    if (!(w = Lookup(hwnd))) return nullptr;
    np = !newParent ? l.desktop : newParent == HWND_MESSAGE ? l.messageRoot : Lookup(newParent);
    if (!np || np->destroying) return Window_Fail(ERROR_INVALID_WINDOW_HANDLE);

    Unlink(w);
    LinkWindow(w, np, HWND_TOP);
    // Judged by the new place in the tree. A window that arrives under the desktop gets a surface
    // and a native window if it had none; one that lands elsewhere gives up both, and its owner
    // too. No step here sets or clears WS_CHILD: that is left to the caller.
    if (IsTopLevel(w)) {
        if (!w->native) {
            FitSurface(w);
            w->native = B().CreateNativeWindow(hwnd);
        }
    } else {
        w->native.reset();
        SurfaceDropped(w);
        w->owner = nullptr;
        if (!TopLevelOf(w)) ForgetPaintTree(w);
    }
    // The window keeps its coordinates, now relative to the new parent's client area.
    SetWindowPos(hwnd, HWND_TOP, w->rect.Left, w->rect.Top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (wasVisible && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    if ((w = Lookup(hwnd))) SyncNative(w);
    return oldParent;
}

// Looks through direct children only, from the top down. A null name matches anything, while an
// empty window name matches only windows without text. Titles are compared with the text in the
// record, so no message is sent. To go through all matches, pass the last one found as childAfter.
HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName) {
    Layer& l = L();
    Window* p = !parent ? l.desktop : parent == HWND_MESSAGE ? l.messageRoot : Window_Live(parent);
    if (!p) return nullptr;
    auto& children = p->children;
    auto it = children.begin();
    if (childAfter) {
        Window* after = Lookup(childAfter);
        // A stale handle, or a window with another parent, is not in this list, so the search ends
        // with null instead of starting over.
        it = std::find(children.begin(), children.end(), after);
        if (it == children.end()) return nullptr;
        ++it;
    }
    for (; it != children.end(); ++it) {
        Window* c = *it;
        if (className && !Window_SameText(className, c->cls->name)) continue;
        if (windowName && !Window_SameText(windowName, c->text)) continue;
        return c->handle;
    }
    return nullptr;
}

// ---- window data ---------------------------------------------------------------------------------------------------

namespace {

// GWL_STYLE / GWL_EXSTYLE with WM_STYLECHANGING (which may alter the new value) and WM_STYLECHANGED.
DWORD Window_ChangeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = Lookup(hwnd);
    DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
    // The handler gets the old and the wanted value and may change styleNew, which is what gets
    // applied below.
    STYLESTRUCT change{field, value};
    const DWORD old = field;
    Send(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    if (!(w = Lookup(hwnd))) return old;
    // Bound again after the send, from the record just looked up; the reference taken above
    // belongs to the time before the handler ran.
    DWORD& target = index == GWL_STYLE ? w->style : w->exStyle;
    DWORD applied = change.styleNew;
    // The topmost bit is taken from the record as it is now, so neither the caller's value nor the
    // handler's can set or clear it.
    if (index == GWL_EXSTYLE) applied = (applied & ~WS_EX_TOPMOST) | (target & WS_EX_TOPMOST); // only SetWindowPos
    // Read before the new value is stored: a style written this way can flip WS_VISIBLE without
    // ShowWindow, and the layer has to be told of it.
    const bool wasVisible = w->Visible();
    target = applied;
    if (w->Visible() != wasVisible) VisibilityChanged(w);
    SyncNative(w);
    // Reports the value that was really stored, which may differ from the one asked for.
    STYLESTRUCT done{old, applied};
    Send(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&done));
    return old;
}

} // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Window_Live(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return static_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChildStyle() ? Window_HandleOf(w->parent) : Window_HandleOf(w->owner));
    case GWL_ID: return w->id;
    // The style is unsigned, so where LONG_PTR has 64 bits a style with its top bit set, such as
    // WS_POPUP, comes back as a positive number.
    case GWL_STYLE: return w->style;
    case GWL_EXSTYLE: return w->exStyle;
    case GWL_USERDATA: return w->userData;
    // An index without a case above is a byte offset into this window's own extra bytes; the class
    // only fixes how many there are.
    default: {
        LONG_PTR v = 0;
        Window_ExtraAt<LONG_PTR>(w->extra, index, &v, nullptr);
        return v;
    }
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Window_Live(hwnd);
    if (!w) return 0;
    if (IsRoot(w)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    // The previous value is the result, so an answer of 0 may mean a failure or simply that 0 was
    // stored before.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = WNDPROC(value); return old;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWL_ID: w->id = value; return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: return Window_ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    case GWL_HWNDPARENT: {
        if (w->IsChildStyle() || !IsTopLevel(w)) return old; // a child's parent changes only through SetParent
        // Any window may be named; its top-level window becomes the owner. A value of 0 takes the
        // owner away.
        Window* owner = value ? TopLevelOf(Window_Live(reinterpret_cast<HWND>(value))) : nullptr;
        if (value && !owner) return 0;
        // The walk starts at the new owner itself, so a window cannot own itself, and if A owns B,
        // B is refused as the owner of A.
        for (Window* o = owner; o; o = o->owner)
            if (o == w) {
                SetLastError(ERROR_INVALID_PARAMETER); // an owner chain never loops
                return 0;
            }
        w->owner = owner;
        StayWithOwner(w);
        SyncNative(w);
        return old;
    }
    default:
        if (!Window_ExtraAt<LONG_PTR>(w->extra, index, nullptr, &value)) return 0;
        return old;
    }
}

LONG GetWindowLong(HWND hwnd, int index) {
    if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX); // pointers do not fit: only the Ptr forms
        return 0;
    }
    // Here the offset covers a 4-byte LONG, whereas the Ptr form needs room for a whole pointer:
    // with 4 extra bytes, offset 0 works here but not there on a 64-bit build.
    if (index >= 0) {
        Window* w = Window_Live(hwnd);
        LONG v = 0;
        if (w) Window_ExtraAt<LONG>(w->extra, index, &v, nullptr);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (index >= 0) {
        Window* w = Window_Live(hwnd);
        if (!w) return 0;
        LONG old = 0;
        // Reads the old value and stores the new one in one call, with a single check of the
        // range.
        if (!Window_ExtraAt<LONG>(w->extra, index, &old, &value)) return 0;
        return old;
    }
    // A style with its top bit set is negative as a LONG. Going through DWORD keeps the sign from
    // spreading into the upper half of the wider type.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// ---- text ----------------------------------------------------------------------------------------------------------

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
    // The buffer is ended before anything can fail, so after an answer of 0 for a stale handle the
    // caller finds an empty string and not old contents.
    if (buffer && maxCount > 0) buffer[0] = '\0';
    if (!Window_Live(hwnd) || !buffer || maxCount <= 0) return 0;
    // The text comes from the window procedure, so a window that handles WM_GETTEXT itself decides
    // what is returned, and the handler must keep within maxCount.
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

std::string GetWindowText(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One byte more than the length, for the terminator the handler writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    // Length and text come from two separate messages, and the second answer may be smaller,
    // larger or negative. Clamping keeps the string within what was set aside for it.
    text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
    return text;
}

int GetWindowTextLength(HWND hwnd) {
    if (!Window_Live(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT CopyWindowText(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    // One byte is left for the terminator, and a cut inside a UTF-8 character moves back to its
    // start. The bytes 61 C3 A9 with a size of 3 allow n = 2; the byte at 2 continues a character,
    // so n becomes 1 and only 61 is copied.
    size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

bool SetWindowText(HWND hwnd, const char* text) {
    if (!Window_Live(hwnd)) return false;
    // Null is sent as an empty string, so handlers need not test for it. The window procedure's
    // answer decides the result.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

// ---- the menu bar ---------------------------------------------------------------------------------------------------

bool SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Window_Live(hwnd);
    if (!w) return false;
    if (w->IsChildStyle()) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return false;
    }
    // Setting the same menu again does nothing, not even a repaint; after a change to its items,
    // call DrawMenuBar.
    if (w->menu == menu) return true;
    // Noted before the menu is replaced, since only a bar that appears or goes changes the frame.
    // Exchanging one menu for another takes the cheaper path through DrawMenuBar. The previous
    // menu is not destroyed here.
    const bool hadBar = HasMenuBar(w);
    w->menu = menu;
    // The client area moves below the bar (or up into its room); the frame is painted again.
    if (hadBar != HasMenuBar(w))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        DrawMenuBar(hwnd);
    return true;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = Lookup(hwnd);
    // Null for a child, in keeping with SetMenu, which refuses to give one a menu.
    return w && !w->IsChildStyle() ? w->menu : nullptr;
}

void SetMenuBarMeasure(MenuBarHeightFunc measure) {
    // One function for the whole layer; setting it does not lay out the windows that already
    // exist.
    L().menuBarMeasure = measure;
}

bool GetMenuBarRect(HWND hwnd, TRect* rect) {
    Window* w = Lookup(hwnd);
    if (!w || !HasMenuBar(w) || !rect) return false;
    *rect = LayoutNonClient(w).menuBar;
    // When the window has a bar, the rectangle is written even if the answer is false because it
    // is empty. Without a bar it is left untouched.
    return !gdi::IsRectEmpty(*rect);
}

bool DrawMenuBar(HWND hwnd) {
    Window* w = Window_Live(hwnd);
    // The bar is measured afresh and compared with the height on record. If its items now wrap
    // from one row into two, the frame is calculated again through SWP_FRAMECHANGED; a minimised
    // window skips that and is only repainted.
    if (!w || !HasMenuBar(w)) return false;
    // Items that need another number of rows move the client area (the frame is painted with it).
    if (MenuBarHeight(w, w->rect) != w->menuBarHeight && !(w->style & WS_MINIMIZE))
        return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                            SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the frame: WM_NCPAINT paints the bar's background and its owner the items.
    gdi::Region none;
    // The empty region matters: with a null region as well as a null rectangle, the whole client
    // area would be invalidated along with the frame.
    RedrawWindow(hwnd, nullptr, &none, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    return true;
}

} // namespace wm
