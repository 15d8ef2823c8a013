// Where the pointer is: the windows at a point, WM_NCHITTEST down the tree, DefWindowProc's hit test of the frame,
// caption, scroll bars and client area, the pointer's position and shape, and the steps of the wheel's turns.
#include "platform/wm/Input.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace wm {

using namespace detail;

namespace {

// The rectangle comes in by value, so the shift works on a copy and the caller's rectangle stays
// as it was.
TRect HitTest_Moved(TRect r, TPoint by) {
    gdi::OffsetRect(r, by.X, by.Y);
    return r;
}

// The window's rectangle in screen coordinates.
TRect HitTest_ScreenRect(const Window* w) {
    // A window's rectangle is kept relative to its parent's client area, so the parent's client
    // origin turns it into screen coordinates. A window without a parent is taken to be in screen
    // coordinates already.
    TPoint o = w->parent ? ClientOrigin(w->parent) : TPoint{};
    return HitTest_Moved(w->rect, o);
}

// The right and bottom edges lie outside, so two rectangles that share an edge never both claim a
// point: {0, 0, 10, 10} holds (9, 9) but not (10, 9). An empty rectangle holds nothing.
bool HitTest_Contains(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Within the window's rectangle and, when it has one, its window region.
bool HitTest_PointInWindow(const Window* w, TPoint screen) {
    // A hidden window fails here, and HitTest_WindowsAt then skips its whole subtree.
    if (!w->Visible()) return false;
    const TPoint o = w->parent ? ClientOrigin(w->parent) : TPoint{};
    return ShapeContains(w, {screen.X - o.X, screen.Y - o.Y});
}

bool HitTest_PointInClient(const Window* w, TPoint screen) {
    TPoint o = ClientOrigin(w);
    return HitTest_Contains(HitTest_Moved(TRect{0, 0, w->client.Width(), w->client.Height()}, o), screen);
}

// Every window at the point below Parent, as the mouse meets them: a window's descendants before the window, the
// windows on top before those beneath. Disabled and minimised windows hide their children.
void HitTest_WindowsAt(const Window* parent, TPoint screen, std::vector<HWND>& out) {
    // The recursion comes before the push, which puts the deepest window first. The children must
    // be kept topmost first for the list to come out in the mouse's order.
    for (Window* c : parent->children) {
        if (!HitTest_PointInWindow(c, screen)) continue;
        // Children are reached only through the client area: a point on this window's frame or
        // caption stops here, even if a child's rectangle stretches under it. A disabled window is
        // still listed itself, so that FindMouseTarget can refuse the click.
        if (!(c->style & (WS_MINIMIZE | WS_DISABLED)) && HitTest_PointInClient(c, screen))
            HitTest_WindowsAt(c, screen, out);
        // Handles are stored, not pointers, because the procedures asked later may destroy windows
        // that are still in the list.
        out.push_back(c->handle);
    }
}

} // namespace

namespace detail {

// Gathers the candidates by geometry first, then asks them one after another until one answers
// something other than HTTRANSPARENT. With a null result, hit stays HTNOWHERE; a disabled window
// that stops the search gives HTERROR and is never sent a message.
HWND FindMouseTarget(TPoint screen, LRESULT* hit, bool PassDisabledChildren) {
    *hit = HTNOWHERE;
    if (!L().desktop) return nullptr;
    std::vector<HWND> list;
    HitTest_WindowsAt(L().desktop, screen, list);
    for (HWND h : list) {
        Window* w = Lookup(h);
        if (!w) continue;
        if (w->style & WS_DISABLED) {
            // Passing over a disabled child lets the window beneath it, in the end its parent, be
            // asked instead. A disabled window without the child style still stops the search.
            if (PassDisabledChildren && w->IsChildStyle()) continue;
            *hit = HTERROR;
            return h;
        }
        LRESULT r = Send(w, WM_NCHITTEST, 0, MAKELPARAM(screen.X, screen.Y));
        // The handler may have destroyed its own window. Its answer is then dropped and the next
        // candidate is asked.
        if (!Lookup(h)) continue;
        // HTNOWHERE counts as an answer too: the window is returned with that code.
        if (r != HTTRANSPARENT) {
            *hit = r;
            return h;
        }
    }
    return nullptr;
}

// Works by geometry alone and sends no message, so HTTRANSPARENT plays no part and a disabled
// window is reported like another. As no handler runs in between, the front handle can be looked
// up again without a check.
HWND WindowUnder(TPoint screen, bool* inClient) {
    *inClient = false;
    if (!L().desktop) return nullptr;
    std::vector<HWND> list;
    HitTest_WindowsAt(L().desktop, screen, list);
    if (list.empty()) return nullptr;
    *inClient = HitTest_PointInClient(Lookup(list.front()), screen);
    return list.front();
}

// The tests run from the client area outwards and then through the frame, caption, menu bar and
// scroll bars; the first match wins, so their order matters where parts overlap.
LRESULT DefaultHitTest(HWND hwnd, TPoint screen) {
    using gdi::GetSystemMetrics;
    Window* w = Lookup(hwnd);
    if (!w) return HTNOWHERE;
    const TRect wr = HitTest_ScreenRect(w);
    if (!HitTest_Contains(wr, screen)) return HTNOWHERE;
    if (HitTest_PointInClient(w, screen)) return HTCLIENT;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    const TPoint p{screen.X - wr.Left, screen.Y - wr.Top}; // relative to the window
    const DWORD style = w->style, ex = w->exStyle;

    // The frame: what AdjustWindowRectEx puts at the left of a client area (no caption there), less the client edge.
    TRect frame{0, 0, 0, 0};
    // Growing an empty rectangle gives the frame's width as a negative left edge: a Left of -4
    // means a border of 4.
    AdjustWindowRectEx(&frame, style, false, ex & ~WS_EX_CLIENTEDGE);
    const int border = -frame.Left;
    TRect inner{border, border, w->rect.Width() - border, w->rect.Height() - border};
    if (border > 0 && !HitTest_Contains(inner, p)) {
        if (!(style & WS_THICKFRAME)) return HTBORDER;
        const int cx = GetSystemMetrics(gdi::SM_CXSIZE), cy = GetSystemMetrics(gdi::SM_CYSIZE);
        // The corner zones reach one button size past the border along each edge. With a border of
        // 4, a width of 200 and a cx of 18, left holds for p.X below 22 and right from 178 on, so
        // on the top edge 10 gives HTTOPLEFT, 100 HTTOP and 180 HTTOPRIGHT.
        const bool left = p.X < inner.Left + cx, right = p.X >= inner.Right - cx;
        const bool top = p.Y < inner.Top + cy, bottom = p.Y >= inner.Bottom - cy;
        if (p.Y < inner.Top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.Y >= inner.Bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.X < inner.Left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        // The point is outside inner and the other three sides are ruled out, so it lies on the
        // right edge.
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole value
    // keeps a window that has only a border from passing.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int height = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? gdi::SM_CYSMCAPTION : gdi::SM_CYCAPTION);
        TRect caption{inner.Left, inner.Top, inner.Right, inner.Top + height};
        if (HitTest_Contains(caption, p)) {
            // Buttons from the right: close, maximise, minimise (a pair when either box is there); the system menu
            // icon at the left.
            const int button = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? gdi::SM_CXSMSIZE : gdi::SM_CXSIZE);
            int right = caption.Right;
            if (style & WS_SYSMENU) {
                if (!(ex & WS_EX_TOOLWINDOW) && p.X < caption.Left + height) return HTSYSMENU;
                // The edge moves left by one button before each test. With caption.Right at 196
                // and buttons of 18, close starts at 178, maximise at 160 and minimise at 142.
                right -= button;
                if (p.X >= right) return HTCLOSE;
                if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(ex & WS_EX_TOOLWINDOW)) {
                    right -= button;
                    if (p.X >= right) return HTMAXBUTTON;
                    right -= button;
                    if (p.X >= right) return HTMINBUTTON;
                } else if ((ex & WS_EX_CONTEXTHELP) && !(ex & WS_EX_TOOLWINDOW)) {
                    right -= button;
                    if (p.X >= right) return HTHELP;
                }
            }
            return HTCAPTION;
        }
    }
    // From here on the rectangles are compared with p, so they must be relative to the window's
    // corner, not to the screen.
    if (HasMenuBar(w) && HitTest_Contains(LayoutNonClient(w).menuBar, p)) return HTMENU;
    if (HitTest_Contains(ScrollCornerRect(w), p)) return HTSIZE;
    if (HitTest_Contains(ScrollBarRect(w, SB_VERT), p)) return HTVSCROLL;
    if (HitTest_Contains(ScrollBarRect(w, SB_HORZ), p)) return HTHSCROLL;
    return HTNOWHERE;
}

} // namespace detail

HWND WindowFromPoint(TPoint screen) {
    // Another program's window (or the bare desktop) is under the pointer: none of the program's.
    if (In().pointerAway) return nullptr;
    LRESULT hit = HTNOWHERE;
    // The hit code is dropped, but the search still sends WM_NCHITTEST, so window procedures can
    // run inside this call.
    return FindMouseTarget(screen, &hit);
}

HWND ChildWindowFromPointEx(HWND parent, TPoint point, UINT flags) {
    Window* p = Lookup(parent);
    if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!HitTest_Contains(TRect{0, 0, p->client.Width(), p->client.Height()}, point)) return nullptr;
    // The first child that holds the point and passes the flags wins. No message is sent, so a
    // child answering HTTRANSPARENT is still found.
    for (Window* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !c->Visible()) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (ShapeContains(c, point)) return c->handle;
    }
    return parent;
}

// ---- the pointer ---------------------------------------------------------------------------------------------------

UINT GetDoubleClickTime() {
    return In().doubleClickTime;
}

bool SetDoubleClickTime(UINT ms) {
    In().doubleClickTime = ms ? ms : 500;
    return true;
}

int WheelLines(int& left, int delta, int perNotch) {
    // Without this, a turn back would first have to use up the fraction left from the other
    // direction.
    if ((left < 0 && delta > 0) || (left > 0 && delta < 0)) left = 0;
    left += delta * perNotch;
    // Division rounds towards zero, so both directions behave alike. At one step a notch, turns of
    // 50 leave 50, then 100, then make one step at 150 and keep 30; a single turn of -150 makes -1
    // and keeps -30.
    const int lines = left / WHEEL_DELTA;
    left -= lines * WHEEL_DELTA;
    return lines;
}

bool GetCursorPos(TPoint* point) {
    if (!point) return false;
    // The backend's own position is preferred; the last one the layer recorded serves when there
    // is no backend or it cannot tell.
    std::optional<TPoint> real = L().backend ? L().backend->PointerPosition() : std::nullopt;
    *point = real ? *real : L().cursorPos;
    return true;
}

bool SetCursorPos(int x, int y) {
    TPoint p{x, y};
    B().MovePointer(p);
    MouseInput(MouseAction::Move, p);
    return true;
}

namespace {

struct HitTest_SystemCursor {
    int id;
};

// The system cursors; a cursor handle is the address of its entry.
HitTest_SystemCursor HitTest_SystemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642}, {32643},
                                                {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};

void HitTest_ShowShape() {
    InputState& s = In();
    if (!L().backend) return;
    // A negative display counter shows no cursor, but s.cursor keeps the chosen one for when the
    // counter comes back to 0.
    HCURSOR shown = s.cursorCount >= 0 ? s.cursor : nullptr;
    B().SetCursorShape(shown, SystemCursorId(shown));
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    if (instance || !IS_INTRESOURCE(name)) return nullptr; // only the system's cursors are known here
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    for (HitTest_SystemCursor& c : HitTest_SystemCursors)
        if (c.id == id) return reinterpret_cast<HCURSOR>(&c);
    return nullptr;
}

// Handles are only compared with the entries' addresses, never followed, so an unknown or already
// freed handle simply gives 0.
int SystemCursorId(HCURSOR cursor) {
    for (HitTest_SystemCursor& c : HitTest_SystemCursors)
        if (reinterpret_cast<HCURSOR>(&c) == cursor) return c.id;
    return 0;
}

namespace {

// The program's own cursors, by handle (the picture's address). Never destroyed at exit: a unit that ends late may
// still free its cursors then.
std::vector<std::unique_ptr<CursorPicture>>& HitTest_OwnCursors() {
    // Each picture sits behind a unique_ptr because its address is the handle: the vector may move
    // its elements as it grows, but the pictures stay where they are.
    static auto* const cursors = new std::vector<std::unique_ptr<CursorPicture>>;
    return *cursors;
}

// Rows are padded to 16 bits: a width of 16 takes 2 bytes, 17 takes 4. For x = 10 the bit is in
// the row's second byte, shifted down by 5. The caller must keep x and y inside the picture, as
// Argb does.
bool HitTest_PlaneBit(const std::vector<uint8_t>& plane, int width, int x, int y) {
    const size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
    const uint8_t byte = plane[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)];
    return (byte >> (7 - x % 8)) & 1;
}

} // namespace

uint32_t CursorPicture::Argb(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    const bool andBit = HitTest_PlaneBit(AndPlane, Width, x, y), xorBit = HitTest_PlaneBit(XorPlane, Width, x, y);
    if (andBit && !xorBit) return 0x00000000;
    // White needs AND 0 with XOR 1. What remains, 0 with 0 and 1 with 1, comes out opaque black.
    return !andBit && xorBit ? 0xFFFFFFFF : 0xFF000000;
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    constexpr int kLargest = 256;
    if (width < 1 || height < 1 || width > kLargest || height > kLargest || !andPlane || !xorPlane || xHotSpot < 0 ||
        yHotSpot < 0 || xHotSpot >= width || yHotSpot >= height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto picture = std::make_unique<CursorPicture>();
    picture->Width = width;
    picture->Height = height;
    picture->HotSpot = {xHotSpot, yHotSpot};
    // Both planes must hold at least this many bytes, as they are copied in full: a 32 by 32
    // cursor takes 4 bytes a row, 128 a plane. The caller may free its buffers afterwards.
    const size_t bytes = static_cast<size_t>((width + 15) / 16 * 2) * static_cast<size_t>(height);
    const auto* andBytes = static_cast<const uint8_t*>(andPlane);
    const auto* xorBytes = static_cast<const uint8_t*>(xorPlane);
    picture->AndPlane.assign(andBytes, andBytes + bytes);
    picture->XorPlane.assign(xorBytes, xorBytes + bytes);
    HitTest_OwnCursors().push_back(std::move(picture));
    return reinterpret_cast<HCURSOR>(HitTest_OwnCursors().back().get());
}

const CursorPicture* CursorPictureOf(HCURSOR cursor) {
    if (!cursor) return nullptr;
    for (const auto& c : HitTest_OwnCursors())
        if (reinterpret_cast<HCURSOR>(c.get()) == cursor) return c.get();
    return nullptr;
}

bool DestroyCursor(HCURSOR cursor) {
    auto& cursors = HitTest_OwnCursors();
    const auto it = std::find_if(cursors.begin(), cursors.end(),
                                 [cursor](const auto& c) { return reinterpret_cast<HCURSOR>(c.get()) == cursor; });
    if (it == cursors.end()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return false;
    }
    // This must come before the erase, or the input state would keep a handle to a freed picture.
    // SetCursor leaves the list alone, so the iterator stays valid.
    if (In().cursor == cursor) SetCursor(LoadCursor(nullptr, IDC_ARROW));
    cursors.erase(it);
    return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
    InputState& s = In();
    // Null is allowed and means no cursor. A null result can be a failure or the lack of an
    // earlier cursor; only the failure sets the error code.
    if (cursor && !SystemCursorId(cursor) && !CursorPictureOf(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    HCURSOR previous = s.cursor;
    if (cursor != previous) {
        s.cursor = cursor;
        HitTest_ShowShape();
    }
    return previous;
}

HCURSOR GetCursor() {
    return In().cursor;
}

int ShowCursor(bool show) {
    InputState& s = In();
    const bool was = s.cursorCount >= 0;
    s.cursorCount += show ? 1 : -1;
    // The backend hears only of a crossing between 0 and -1. After two hides the counter is -2,
    // and it takes two shows to bring the cursor back.
    if (was != (s.cursorCount >= 0)) HitTest_ShowShape();
    return s.cursorCount;
}

} // namespace wm
