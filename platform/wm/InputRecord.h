// Private to the window layer: the state of input, focus, activation and capture, the modes that hold the capture
// (dragging a scroll bar, moving and sizing), and the calls through which the other parts of the layer tell input
// what happened to a window (shown, hidden, disabled, destroyed) or ask it (the input queue, default handling,
// the caret around painting, the scroll bars' drawing).
#pragma once

#include "platform/wm/Input.h"
#include "platform/wm/WindowRecord.h"

#include <deque>
#include <memory>
#include <string>

namespace gdi {
class DC;
}

namespace wm::detail {

// Input as it arrived; made into a message when the loop takes it.
struct InputEvent {
    uint64_t id = 0;
    bool mouse = true;
    MouseAction action = MouseAction::Move;
    TPoint pt; // screen
    int wheel = 0;
    BYTE vk = 0;
    BYTE scan = 0;
    bool down = false;
    bool extended = false;
    std::string text;
    DWORD time = 0;
    enum class Stage { Raw, Cooking, Cooked } stage = Stage::Raw;
    MSG msg; // once cooked
};

// A gesture of the layer that holds the capture of its window: it receives every mouse event and key while it
// runs, and ends when the button is released, on Escape, or when its window loses the capture.
class InputMode {
public:
    virtual ~InputMode() = default;
    HWND window = nullptr;
    virtual void Mouse(MouseAction action, TPoint screen) = 0;
    // True when the mode took the key.
    virtual bool Key(BYTE vk, bool down) = 0;
    // The capture is gone (released by someone, the window hidden or destroyed): the mode ends as at a release.
    virtual void Lost() = 0;
};

struct InputState {
    std::deque<InputEvent> queue;
    uint64_t nextEventId = 1;
    uint64_t lastTakenId = 0; // the event whose message the loop took last
    bool altAlone = false;    // Alt went down and nothing else since: releasing it enters the menu bar
    bool f10Pressed = false;  // F10 went down (without Shift): releasing it enters the menu bar
    BYTE syncKeys[256]{};     // as of the input the loop has taken
    BYTE asyncKeys[256]{};    // as of the input that has arrived
    std::string keyText[256]; // what the key last pressed typed, when the backend said
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    std::shared_ptr<InputMode> mode;

    // The last press, for double clicks.
    HWND clickWindow = nullptr;
    UINT clickMessage = 0;
    DWORD clickTime = 0;
    TPoint clickPoint;
    bool clickValid = false;
    UINT doubleClickTime = 500;

    HCURSOR cursor = nullptr;
    int cursorCount = 0;

    // TrackMouseEvent.
    HWND trackWindow = nullptr;
    DWORD trackFlags = 0;
    UINT hoverTime = 400;
    TPoint hoverAnchor;
    UINT_PTR hoverTimer = 0;

    // The pointer went where none of the program's windows shows (PointerLeft), until the next mouse input.
    bool pointerAway = false;
};

InputState& In();

// ---- for the other parts of the layer ----------------------------------------------------------------------------

// The next input message within the filter, made from the input queue (hit test, activation, WM_SETCURSOR on the
// way); with Remove it is taken and the key state moves on.
bool PeekInput(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
// DefWindowProc's handling of input, focus, cursor, scroll-bar and moving messages; false for other messages.
bool DefInputProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// SetWindowPos changed a window (Flags as WM_WINDOWPOSCHANGED reports them): a shown top-level window is activated,
// a hidden one passes activation and focus on. Called before WM_WINDOWPOSCHANGED for a window shown or moved,
// after it for a window hidden.
void InputAfterWindowPos(HWND hwnd, UINT flags);
// Windows were shown, hidden, moved or reordered: when the window under the pointer is no longer the one that tracks
// the mouse, a mouse move at the pointer's place is queued, as the pointer's own would be (the window left hears
// WM_MOUSELEAVE, the one now under the pointer WM_MOUSEMOVE).
void PointerSceneChanged();
// A window was disabled: it gives up the focus if it has it itself.
void InputWindowDisabled(HWND hwnd);
// Before WM_DESTROY: the caret goes, activation passes on.
void InputWindowDestroying(HWND hwnd);
// Before the record goes: nothing of input refers to it any more.
void InputWindowGone(Window* w);
// Shutdown: everything forgotten.
void ResetInput();

// The caret is taken off while its window paints: BeginPaint calls the first (true when it hid the caret), EndPaint
// the second with that answer.
bool CaretPaintBegin(HWND hwnd);
void CaretPaintEnd(HWND hwnd, bool hidden);
void ResetCaret();
// The caret of a window that goes away goes with it.
void CaretWindowGone(HWND hwnd);

// The standard scroll bars of a window, drawn into a DC on the whole window (the non-client painting calls this).
void DrawScrollBars(HWND hwnd, gdi::DC* windowDC);
// A standard bar's rectangle relative to the window's top-left corner; empty when the window shows none.
TRect ScrollBarRect(const Window* w, int bar);
// The corner between two standard bars (relative to the window), empty without both.
TRect ScrollCornerRect(const Window* w);
// Starts dragging a standard bar (SC_VSCROLL / SC_HSCROLL) at a screen point.
void StartScrollTracking(HWND hwnd, int bar, TPoint screen);
void RegisterScrollBarClass();
// The brush of a scroll bar's shaft in the classic look (DefWindowProc's answer to WM_CTLCOLORSCROLLBAR); owned by
// the layer.
HBRUSH DefaultScrollBrush();

// The move and size loop (SC_MOVE, SC_SIZE with the sizing edge), and pressing a caption button.
void StartSizeMove(HWND hwnd, WPARAM command, TPoint screen);
void StartCaptionButton(HWND hwnd, LRESULT hit);
// DefWindowProc's WM_NCHITTEST: frame, caption and its buttons, scroll bars, client area.
LRESULT DefaultHitTest(HWND hwnd, TPoint screen);

// The window the mouse finds at a screen point (WM_NCHITTEST down the tree) and its answer (HTERROR for a disabled
// window); null when no window is there. With PassDisabledChildren a disabled child window is passed over as a
// transparent one is, so that the window beneath it (its enabled parent) gets the mouse; a disabled top-level window
// still refuses it.
HWND FindMouseTarget(TPoint screen, LRESULT* hit, bool PassDisabledChildren = false);
// The deepest visible window at a point by its rectangles alone (no messages), and whether the point is in its
// client area.
HWND WindowUnder(TPoint screen, bool* inClient);

// Modes.
void StartMode(std::shared_ptr<InputMode> mode);
// Ends the running mode (its window's capture is released); nothing when Mode is not the one running.
void EndMode(const InputMode* mode);

// A DC on a window's pixels in its top-level surface (Client: the client area, else the whole window), clipped to
// its visible region (as GetDC would clip it); null when nothing of the window can be seen.
std::unique_ptr<gdi::DC> SurfaceDC(Window* w, bool client);

// Activation (WM_ACTIVATE's state word), for the parts of input. Placing: SetWindowPos is placing the window (it
// shows it, or moves it without SWP_NOACTIVATE).
void ActivateWindow(HWND hwnd, WORD how, bool tellBackend, bool placing = false);
// The mouse and key flags of client mouse messages, for the key state the loop has reached.
WPARAM MouseKeyFlags();
// The screen point of a mouse message's LPARAM.
inline TPoint PointOf(LPARAM l) {
    return {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}

} // namespace wm::detail
