// The caret (Caret.h): one for the program, drawn by inverting its window's pixels, blinking on a timer of the loop.
#include "platform/wm/Caret.h"

#include "platform/gdi/Dc.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace wm {

using namespace detail;

namespace {

// Keeps one caret in one record and draws it by XOR, so a second inversion of the same pixels
// removes it. ShowCaret and HideCaret move a hide count. Reaching 0 draws the caret and starts a
// timer whose callback switches between drawing and erasing, and leaving 0 stops the timer and
// erases. A change of position erases first and then restarts the blink, because the inverted
// pixels must be undone where they were made. Creating, moving, destroying or losing the owner
// window also tells the backend's input method where the caret stands.
struct Caret_Record {
    bool exists = false;
    HWND owner = nullptr;
    int width = 0, height = 0;
    bool grey = false;
    std::unique_ptr<gdi::Bitmap> picture; // a copy of the caller's bitmap
    TPoint pos;
    int hidden = 1;     // hide count: shown at 0
    bool drawn = false; // its pixels are inverted now
    TPoint drawnAt;
    UINT_PTR timer = 0;
};

Caret_Record Caret_Current;
UINT Caret_BlinkTime = 530;
// The top-level window whose input method was last told where the caret stands (null: none).
HWND Caret_ToldTop = nullptr;

// The backend's input method follows the caret: its place in its top-level window, or none.
void Caret_TellInputMethod() {
    Backend* backend = L().backend;
    if (!backend) return;
    Window* w = Caret_Current.exists ? Lookup(Caret_Current.owner) : nullptr;
    Window* top = w ? TopLevelOf(w) : nullptr;
    // The window told earlier gets an empty rectangle when the caret has left it, but only if its
    // handle still resolves to a window.
    if (Caret_ToldTop && (!top || top->handle != Caret_ToldTop) && Lookup(Caret_ToldTop))
        backend->SetInputMethodCaret(Caret_ToldTop, {});
    Caret_ToldTop = top ? top->handle : nullptr;
    if (!top) return;
    TPoint at = Caret_Current.pos;
    ClientToScreen(Caret_Current.owner, &at);
    // From screen to top-level coordinates: a caret at screen (130, 90) in a window whose corner
    // is at (100, 50) is reported at (30, 40).
    at.X -= top->rect.Left;
    at.Y -= top->rect.Top;
    backend->SetInputMethodCaret(top->handle, {at.X, at.Y, at.X + Caret_Current.width, at.Y + Caret_Current.height});
}

// Inverts the caret's pixels at Pos: drawing twice restores them.
void Caret_Invert(TPoint pos) {
    Window* w = Lookup(Caret_Current.owner);
    if (!w || !IsWindowVisible(Caret_Current.owner)) return;
    std::unique_ptr<gdi::DC> dc = SurfaceDC(w, true);
    if (!dc) return;
    if (Caret_Current.picture) {
        gdi::DC mem;
        gdi::Bitmap copy(*Caret_Current.picture);
        mem.SelectBitmap(&copy);
        gdi::BitBlt(dc.get(), pos.X, pos.Y, copy.Width(), copy.Height(), &mem, 0, 0, gdi::SRCINVERT);
        // Locals are destroyed in reverse order, so copy goes before mem; it is deselected here so
        // that mem does not keep a destroyed bitmap.
        mem.SelectBitmap(nullptr);
    } else if (Caret_Current.grey) {
        // Every other pixel, as a 50% grey caret.
        for (int y = 0; y < Caret_Current.height; ++y)
            for (int x = 0; x < Caret_Current.width; ++x)
                if (((x + y) & 1) == 0) gdi::PatBlt(dc.get(), pos.X + x, pos.Y + y, 1, 1, gdi::DSTINVERT);
    } else {
        gdi::PatBlt(dc.get(), pos.X, pos.Y, Caret_Current.width, Caret_Current.height, gdi::DSTINVERT);
    }
}

void Caret_Draw() {
    if (Caret_Current.drawn) return;
    // The place is remembered so that Caret_Erase inverts exactly these pixels, whatever pos has
    // become by then.
    Caret_Current.drawnAt = Caret_Current.pos;
    Caret_Invert(Caret_Current.drawnAt);
    Caret_Current.drawn = true;
}

void Caret_Erase() {
    if (!Caret_Current.drawn) return;
    Caret_Invert(Caret_Current.drawnAt);
    Caret_Current.drawn = false;
}

void Caret_StopBlink() {
    if (Caret_Current.timer && L().backend) KillTimer(nullptr, Caret_Current.timer);
    Caret_Current.timer = 0;
}

void Caret_Blink(HWND, UINT, UINT_PTR, DWORD) {
    // A tick that arrives after the caret was hidden or destroyed must not invert anything.
    if (!Caret_Current.exists || Caret_Current.hidden > 0) return;
    if (Caret_Current.drawn)
        Caret_Erase();
    else
        Caret_Draw();
}

// Shows the caret now and starts the blink over: a full on phase follows.
void Caret_Restart() {
    // The old timer goes first, even when the caret is hidden, so that two timers never toggle the
    // same pixels.
    Caret_StopBlink();
    if (!Caret_Current.exists || Caret_Current.hidden > 0) return;
    Caret_Draw();
    Caret_Current.timer = SetTimer(nullptr, 0, Caret_BlinkTime, Caret_Blink);
}

bool Caret_OwnedBy(HWND hwnd) {
    return Caret_Current.exists && (!hwnd || hwnd == Caret_Current.owner);
}

} // namespace

namespace detail {

// Returns true only if this call raised the hide count. CaretPaintEnd needs that result, so that a
// caret the program had hidden itself is not shown by the end of a paint.
bool CaretPaintBegin(HWND hwnd) {
    if (!Caret_Current.exists || Caret_Current.owner != hwnd || Caret_Current.hidden > 0) return false;
    return HideCaret(hwnd);
}

void CaretPaintEnd(HWND hwnd, bool hidden) {
    if (hidden) ShowCaret(hwnd);
}

// Puts the defaults back directly; unlike DestroyCaret it inverts no pixels and calls no backend.
void ResetCaret() {
    Caret_Current = Caret_Record{};
    Caret_BlinkTime = 530;
    Caret_ToldTop = nullptr;
}

void CaretWindowGone(HWND hwnd) {
    if (Caret_Current.exists && Caret_Current.owner == hwnd) {
        Caret_StopBlink();
        Caret_Current = Caret_Record{};
        Caret_TellInputMethod();
    }
    // The told top-level window can go while the caret belongs to another window, so this test
    // stands apart from the owner's.
    if (Caret_ToldTop == hwnd) Caret_ToldTop = nullptr;
}

} // namespace detail

bool CreateCaret(HWND hwnd, gdi::Bitmap* bitmap, int width, int height) {
    if (!Lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Erases the old caret in its own window and resets the record, so the new one starts with a
    // hide count of 1.
    DestroyCaret();
    Caret_Current.exists = true;
    Caret_Current.owner = hwnd;
    Caret_Current.grey = bitmap == CARET_GREY;
    // CARET_GREY is a marker value and not a real bitmap, so it must be ruled out before the
    // pointer is dereferenced.
    if (bitmap && bitmap != CARET_GREY) {
        Caret_Current.picture = std::make_unique<gdi::Bitmap>(*bitmap);
        width = bitmap->Width();
        height = bitmap->Height();
    }
    Caret_Current.width = width > 0 ? width : gdi::GetSystemMetrics(gdi::SM_CXBORDER);
    Caret_Current.height = height > 0 ? height : gdi::GetSystemMetrics(gdi::SM_CYBORDER);
    Caret_TellInputMethod();
    return true;
}

bool DestroyCaret() {
    if (!Caret_Current.exists) return false;
    Caret_Erase();
    Caret_StopBlink();
    Caret_Current = Caret_Record{};
    Caret_TellInputMethod();
    return true;
}

bool ShowCaret(HWND hwnd) {
    if (!Caret_OwnedBy(hwnd)) return false;
    if (Caret_Current.hidden == 0) return true;
    // Only the step from 1 to 0 shows the caret; at 0 further calls succeed and change nothing, so
    // shows cannot be saved up against later hides.
    if (--Caret_Current.hidden == 0) Caret_Restart();
    return true;
}

bool HideCaret(HWND hwnd) {
    if (!Caret_OwnedBy(hwnd)) return false;
    if (Caret_Current.hidden++ == 0) {
        Caret_StopBlink();
        Caret_Erase();
    }
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!Caret_Current.exists) return false;
    Caret_Erase();
    Caret_Current.pos = {x, y};
    Caret_Restart();
    Caret_TellInputMethod();
    return true;
}

bool GetCaretPos(TPoint* point) {
    if (!point) return false;
    *point = Caret_Current.exists ? Caret_Current.pos : TPoint{};
    return Caret_Current.exists;
}

UINT GetCaretBlinkTime() {
    return Caret_BlinkTime;
}

bool SetCaretBlinkTime(UINT ms) {
    if (ms == 0) return false;
    Caret_BlinkTime = ms;
    // A timer exists only while the caret is shown; a hidden one picks up the new time when it is
    // next shown.
    if (Caret_Current.timer) Caret_Restart();
    return true;
}

} // namespace wm
