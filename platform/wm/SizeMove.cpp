// The move and size loop (SC_MOVE, SC_SIZE) and pressing a caption button: modes that hold the capture while the
// button is down. Framed top-level windows are moved by the desktop when the backend can; everything else (MDI
// children, frameless windows, controls that answer HTCAPTION or a sizing code) by this loop.
//
// Messages: WM_ENTERSIZEMOVE; on each move WM_MOVING or WM_SIZING (the rectangle in screen coordinates, which the
// window may change), then SetWindowPos; at the release WM_CAPTURECHANGED and WM_EXITSIZEMOVE. Escape puts the
// window back where it was.
#include "platform/wm/Input.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace wm {

using namespace detail;

namespace {

class SizeMove_Mode final : public InputMode {
public:
    bool sizing = false;
    WPARAM edge = 0;
    TPoint start;
    TRect startRect; // in the parent's client coordinates
    MINMAXINFO limits;
    bool finished = false;

    void Mouse(MouseAction action, TPoint screen) override {
        if (action == MouseAction::LeftUp) {
            Finish(false);
            return;
        }
        if (action == MouseAction::Move) Track(screen);
    }

    bool Key(BYTE vk, bool down) override {
        if (down && vk == VK_ESCAPE)
            Finish(true);
        else if (down && vk == VK_RETURN)
            Finish(false);
        return true;
    }

    void Lost() override { Finish(false); }

private:
    void Track(TPoint screen) {
        Window* w = Lookup(window);
        if (!w) return;
        const int dx = screen.X - start.X, dy = screen.Y - start.Y;
        TRect r = startRect;
        if (!sizing) {
            gdi::OffsetRect(r, dx, dy);
        } else {
            const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
            const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
            const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
            const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
            const int minW = limits.ptMinTrackSize.X, maxW = std::max(minW, limits.ptMaxTrackSize.X);
            const int minH = limits.ptMinTrackSize.Y, maxH = std::max(minH, limits.ptMaxTrackSize.Y);
            if (left) r.Left = r.Right - std::clamp(startRect.Width() - dx, minW, maxW);
            if (right) r.Right = r.Left + std::clamp(startRect.Width() + dx, minW, maxW);
            if (top) r.Top = r.Bottom - std::clamp(startRect.Height() - dy, minH, maxH);
            if (bottom) r.Bottom = r.Top + std::clamp(startRect.Height() + dy, minH, maxH);
        }
        // The window sees (and may change) the rectangle in screen coordinates.
        const TPoint o = w->parent ? ClientOrigin(w->parent) : TPoint{};
        gdi::OffsetRect(r, o.X, o.Y);
        Send(w, sizing ? WM_SIZING : WM_MOVING, sizing ? edge : 0, reinterpret_cast<LPARAM>(&r));
        gdi::OffsetRect(r, -o.X, -o.Y);
        if (finished || !Lookup(window)) return;
        SetWindowPos(window, nullptr, r.Left, r.Top, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
    }

    void Finish(bool cancel) {
        if (finished) return;
        finished = true;
        EndMode(this);
        if (cancel && Lookup(window))
            SetWindowPos(window, nullptr, startRect.Left, startRect.Top, startRect.Width(), startRect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        if (Window* w = Lookup(window)) Send(w, WM_EXITSIZEMOVE, 0, 0);
    }
};

class SizeMove_CaptionButtonMode final : public InputMode {
public:
    LRESULT hit = HTNOWHERE;
    bool finished = false;

    void Mouse(MouseAction action, TPoint screen) override {
        if (action != MouseAction::LeftUp || finished) return;
        finished = true;
        EndMode(this);
        Window* w = Lookup(window);
        if (!w || DefaultHitTest(window, screen) != hit) return;
        WPARAM command = hit == HTCLOSE             ? SC_CLOSE
                         : hit == HTMINBUTTON       ? SC_MINIMIZE
                         : hit == HTHELP            ? SC_CONTEXTHELP
                         : (w->style & WS_MAXIMIZE) ? SC_RESTORE
                                                    : SC_MAXIMIZE;
        Send(w, WM_SYSCOMMAND, command, MAKELPARAM(screen.X, screen.Y));
    }

    bool Key(BYTE vk, bool down) override {
        if (down && vk == VK_ESCAPE) Lost();
        return true;
    }

    void Lost() override {
        finished = true;
        EndMode(this);
    }
};

} // namespace

namespace detail {

void StartSizeMove(HWND hwnd, WPARAM command, TPoint screen) {
    Window* w = Lookup(hwnd);
    if (!w || (w->style & WS_MAXIMIZE)) return; // a maximised window stays where it is
    if (GetKeyState(VK_LBUTTON) >= 0) return;   // only the mouse moves and sizes here
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    const WPARAM edge = command & 0x000F;
    if (sizing && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) return;
    if (IsTopLevel(w) && (w->style & (WS_CAPTION | WS_THICKFRAME)) && B().BeginNativeMoveSize(hwnd, command)) return;
    auto mode = std::make_shared<SizeMove_Mode>();
    mode->window = hwnd;
    mode->sizing = sizing;
    mode->edge = edge;
    mode->start = screen;
    mode->startRect = w->rect;
    if (sizing && !AskMinMaxInfo(hwnd, &mode->limits)) return;
    StartMode(mode);
    if (In().mode != mode) return;
    if ((w = Lookup(hwnd))) Send(w, WM_ENTERSIZEMOVE, 0, 0);
}

void StartCaptionButton(HWND hwnd, LRESULT hit) {
    if (!Lookup(hwnd)) return;
    auto mode = std::make_shared<SizeMove_CaptionButtonMode>();
    mode->window = hwnd;
    mode->hit = hit;
    StartMode(mode);
}

} // namespace detail

} // namespace wm
