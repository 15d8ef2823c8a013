// Private to the window layer: the window record behind a handle, the class record, the handle table and the
// layer's state. Later parts of the layer (painting, non-client area, input, focus, carets, scroll bars) keep their
// per-window state in the record and reach it through Lookup.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Types.h"
#include "platform/wm/Window.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace wm::detail {

struct ScrollBars; // the standard scroll bars' state (ScrollBar.cpp)

// What a standard control class (StdControls.h) keeps for one of its windows.
struct ControlData {
    virtual ~ControlData() = default;
};

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc;
    int clsExtraBytes = 0;
    int wndExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::vector<uint8_t> extra; // the class's extra bytes
    int windows = 0;            // windows of the class alive; UnregisterClass waits for none
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr; // classes outlive their windows
    WNDPROC proc;

    // The tree. Parent: the desktop for top-level windows, the message root for message-only ones; null only for the
    // two roots. Children in z-order, the top first.
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children;

    TRect rect;   // window rectangle, in the parent's client coordinates
    TRect client; // client rectangle, relative to the window rectangle's top-left corner
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<uint8_t> extra; // the window's extra bytes (the class's cbWndExtra)
    std::string text;

    bool destroying = false;     // DestroyWindow has begun; no new children, no new parent
    bool inputMethodOff = false; // EnableWindowInputMethod(false): the desktop's input method does not serve it
    // An overlapped window hears WM_SIZE and WM_MOVE on its first showing, not at its creation.
    bool needsSizeMessages = false;
    // The menu a top-level window shows in its menu bar (SetMenu): the layer only keeps room for the bar below the
    // caption and paints its background; the menu's owner draws the items.
    HMENU menu = nullptr;
    int menuBarHeight = 0; // the bar's height the client area was last computed with
    TRect normalRect;      // the restored rectangle while minimised or maximised
    bool hasNormalRect = false;
    bool restoreMaximized = false; // minimised from the maximised state: restoring maximises again

    // Painting (Paint.cpp). Update: the invalid part of the client area, in client coordinates; eraseNeeded:
    // BeginPaint sends WM_ERASEBKGND first; frameNeeded: the frame waits for WM_NCPAINT. needsPaint says that one of
    // them waits (the queue makes WM_PAINT for such a window). ncActive: the caption shows the active colours
    // (WM_NCACTIVATE). Shape: the window region (SetWindowRgn), in window coordinates; none is the whole rectangle.
    bool needsPaint = false;
    gdi::Region update;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    bool ncActive = false;
    std::unique_ptr<gdi::Region> shape;

    // The standard scroll bars (made on first use).
    std::shared_ptr<ScrollBars> scrollBars;
    // The state of a standard control class's window (Button.cpp, Edit.cpp, ...), made at WM_NCCREATE.
    std::shared_ptr<ControlData> controlData;

    // Top-level windows (children of the desktop) only.
    std::unique_ptr<gdi::Bitmap> surface;
    std::unique_ptr<NativeWindow> native;

    bool IsChildStyle() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
};

// A window timer, or the loop's own (hwnd null).
struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    int64_t due = 0;  // clock time of the next tick
    uint64_t seq = 0; // creation order, for ties
};

struct Layer {
    Backend* backend = nullptr;
    Window* desktop = nullptr;
    Window* messageRoot = nullptr;
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    uint64_t timerSeq = 0;
    UINT_PTR nextThreadTimerId = 1;
    int paintPending = 0; // windows with needsPaint set
    DWORD lastError = 0;
    TPoint cursorPos;                           // where the pointer was last seen (message positions)
    MenuBarHeightFunc menuBarMeasure = nullptr; // installed once by the menus' owner, kept across Shutdown
};

Layer& L();

// Requires an installed backend; raises an error that names the caller otherwise.
Backend& B();

// ---- handles --------------------------------------------------------------------------------------------------------

// The window behind a handle, or nullptr for a stale or foreign one (roots included).
Window* Lookup(HWND hwnd);
HWND AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(HWND hwnd);
// Live windows (roots excluded), in no particular order.
std::vector<HWND> AllWindows();

// ---- helpers shared by the parts of the layer -----------------------------------------------------------------------

inline bool IsRoot(const Window* w) {
    return w == L().desktop || w == L().messageRoot;
}
inline bool IsTopLevel(const Window* w) {
    return w->parent == L().desktop;
}
// The window's top-level ancestor (itself when top-level), or nullptr for message-only windows and roots.
Window* TopLevelOf(Window* w);
// The window's client area origin in screen coordinates.
TPoint ClientOrigin(const Window* w);

WindowClass* FindClass(const char* name);

// ---- painting (Paint.cpp, Dcs.cpp, NonClient.cpp) ------------------------------------------------------------------

// Drops what the window waits for (update region, erase, frame).
void ForgetPaint(Window* w);
// Invalidation after the window was shown (it and its visible descendants wait for painting) or hidden (its parent
// and siblings do, where it was).
void VisibilityChanged(Window* w);
// A window moved below the message root is never painted: it and its children wait for nothing any more.
void ForgetPaintTree(Window* w);
// After SetWindowPos changed what Flags (as WM_WINDOWPOSCHANGED reports them) say: the window DCs follow, and what
// was uncovered or resized waits for painting (not with SWP_NOREDRAW). The old rectangles in the parent's client
// coordinates.
void WindowPosChanged(Window* w, bool wasVisible, const TRect& oldRect, const TRect& oldClient, UINT flags);
// The next visible window that waits for painting and matches the filter (null: any); parents before children,
// top-level windows in z-order.
Window* NextPaintWindow(HWND filter);
// After DispatchMessage handed WM_PAINT to a window: a frame still waiting (the handler validated without
// BeginPaint) gets its WM_NCPAINT.
void AfterPaintMessage(HWND hwnd);
// A top-level window's surface was replaced (made or resized): it keeps a damage record, all of it waits to be
// presented, and the DCs on the old one move to it (the old one is freed after this returns).
void SurfaceReplaced(Window* top);
// A window's surface goes away (the window stops being top-level): no DC stays on it.
void SurfaceDropped(Window* w);
// A window is being destroyed: it waits for nothing, and its DCs draw nowhere.
void WindowGoing(Window* w);
// Every DC out follows the windows' current places, visibility and surfaces.
void RefreshDCs();
// Releases every DC out (Shutdown).
void ForgetDCs();
// Tells the backend to present what was drawn into each visible top-level surface since the last time.
void PresentDamage();
// Where the window rectangle's top-left corner lies in its top-level window's surface.
TPoint WindowOrigin(const Window* w);
// The point (in the parent's client coordinates) lies in the window's rectangle and, when it has one, in its
// window region. Hit testing asks this, so that a window region cuts input as it cuts painting.
bool ShapeContains(const Window* w, TPoint pointInParent);

// The parts of a window's non-client area in the classic look, in window coordinates (empty when absent). Hit
// testing and the scroll bars use the same layout that WM_NCPAINT draws.
struct NonClientLayout {
    TRect border;  // inside the frame (border, edges, sizing frame)
    TRect caption; // the caption bar, without the line below it
    TRect closeButton, maxButton, minButton, helpButton;
    TRect menuBar;    // the menu bar below the caption (a window with a menu)
    TRect clientEdge; // the outside of the client edge
    TRect vScroll, hScroll, sizeBox;
};
NonClientLayout LayoutNonClient(const Window* w);
// DefWindowProc's WM_WINDOWPOSCHANGING: sizable and overlapped windows stay within their tracking limits.
void ClampToTrackSize(HWND hwnd, WINDOWPOS* wp);
// The limits WM_GETMINMAXINFO gives; false when the window went away while it was asked.
bool AskMinMaxInfo(HWND hwnd, MINMAXINFO* info);
// Makes a top-level window's surface fit its rectangle (the top-left part of the old pixels is kept). A surface has
// at most kMaxSurfaceExtent pixels a side (far more than any screen shows): beyond that a larger window has no
// pixels, rather than a surface of gigabytes.
inline constexpr int kMaxSurfaceExtent = 8192;
void FitSurface(Window* w);
// Brings the backend up to date with a top-level window (surface size included).
void SyncNative(Window* w);
// Removes the window from its parent's children.
void Unlink(Window* w);
// Links the window into Parent's children at the place InsertAfter names (HWND_TOP, HWND_BOTTOM or a sibling).
void LinkWindow(Window* w, Window* parent, HWND insertAfter);
// After a top-level window's owner changed: a window owned by a topmost window is topmost itself (with the windows it
// owns), and it stands above its owner.
void StayWithOwner(Window* w);
// A window rectangle from a place and a size held within the layer's limits: sizes 0 to kMaxWindowExtent, places
// within kMaxWindowExtent of the origin, so that no sum of coordinates overflows.
inline constexpr int kMaxWindowExtent = 1 << 20;
TRect PlaceRect(int x, int y, int width, int height);
// The client rectangle a WM_NCCALCSIZE answer gives, held inside the window rectangle (same coordinates).
TRect ClampClient(const TRect& answer, const TRect& window);
// The client rectangle DefWindowProc gives a window rectangle of this style (in the same coordinates), with room for
// a menu bar MenuBarHeight high below the caption.
TRect DefaultClientRect(const TRect& windowRect, DWORD style, DWORD exStyle, int menuBarHeight = 0);
// Whether the window shows a menu bar: a top-level (not child) window with a menu.
inline bool HasMenuBar(const Window* w) {
    return w->menu && !(w->style & WS_CHILD);
}
// How tall the window's menu bar is when the window has this rectangle (0 without a bar, or while minimised): the
// rows the menu's owner says its items need at the bar's width.
int MenuBarHeight(const Window* w, const TRect& windowRect);
// What the frame, caption, menu bar and client edge of a style take from each side of the window (the classic
// look's metrics; scroll bars are not counted).
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets FrameInsets(DWORD style, DWORD exStyle, bool menu);
// The MDI client's window class (Mdi.cpp), registered by Initialize.
void RegisterMdiClasses();
// DestroyWindow on an MDI child, before it is hidden: the client activates the next child if it was the active one.
void MdiChildDestroying(HWND hwnd);
// Timers and queued messages of a window that goes away.
void ForgetWindowMessages(HWND hwnd);
void ClearQueue();
// Shutdown: the clipboard forgets its opener and what was put; printer DCs are freed (their documents aborted).
void ResetClipboard();
void ResetPrinting();

// Keeps Delivery for the calls below it.
class DeliveryScope {
public:
    explicit DeliveryScope(Delivery d);
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    Delivery previous_;
};

// Sends from the layer itself (notifications): a send without the stale-handle look-up of the caller.
LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace wm::detail
