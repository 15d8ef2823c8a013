// The caret (Caret.h): one for the program, drawn by inverting its window's pixels, blinking on a timer of the loop.
#include "platform/wm/Caret.h"

#include "platform/gdi/Dc.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace wm {

using namespace detail;

namespace {

struct CaretState {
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

CaretState caret;
UINT blinkTime = 530;

// Inverts the caret's pixels at Pos: drawing twice restores them.
void Invert(TPoint pos) {
    Window* w = Lookup(caret.owner);
    if (!w || !IsWindowVisible(caret.owner)) return;
    std::unique_ptr<gdi::DC> dc = SurfaceDC(w, true);
    if (!dc) return;
    if (caret.picture) {
        gdi::DC mem;
        gdi::Bitmap copy(*caret.picture);
        mem.SelectBitmap(&copy);
        gdi::BitBlt(dc.get(), pos.X, pos.Y, copy.Width(), copy.Height(), &mem, 0, 0, gdi::SRCINVERT);
        mem.SelectBitmap(nullptr);
    } else if (caret.grey) {
        // Every other pixel, as a 50% grey caret.
        for (int y = 0; y < caret.height; ++y)
            for (int x = 0; x < caret.width; ++x)
                if (((x + y) & 1) == 0) gdi::PatBlt(dc.get(), pos.X + x, pos.Y + y, 1, 1, gdi::DSTINVERT);
    } else {
        gdi::PatBlt(dc.get(), pos.X, pos.Y, caret.width, caret.height, gdi::DSTINVERT);
    }
}

void Draw() {
    if (caret.drawn) return;
    caret.drawnAt = caret.pos;
    Invert(caret.drawnAt);
    caret.drawn = true;
}

void Erase() {
    if (!caret.drawn) return;
    Invert(caret.drawnAt);
    caret.drawn = false;
}

void StopBlink() {
    if (caret.timer && L().backend) KillTimer(nullptr, caret.timer);
    caret.timer = 0;
}

void Blink(HWND, UINT, UINT_PTR, DWORD) {
    if (!caret.exists || caret.hidden > 0) return;
    if (caret.drawn)
        Erase();
    else
        Draw();
}

// Shows the caret now and starts the blink over: a full on phase follows.
void Restart() {
    StopBlink();
    if (!caret.exists || caret.hidden > 0) return;
    Draw();
    caret.timer = SetTimer(nullptr, 0, blinkTime, Blink);
}

bool OwnedBy(HWND hwnd) {
    return caret.exists && (!hwnd || hwnd == caret.owner);
}

} // namespace

namespace detail {

bool CaretPaintBegin(HWND hwnd) {
    if (!caret.exists || caret.owner != hwnd || caret.hidden > 0) return false;
    return HideCaret(hwnd);
}

void CaretPaintEnd(HWND hwnd, bool hidden) {
    if (hidden) ShowCaret(hwnd);
}

void ResetCaret() {
    caret = CaretState{};
    blinkTime = 530;
}

void CaretWindowGone(HWND hwnd) {
    if (caret.exists && caret.owner == hwnd) {
        StopBlink();
        caret = CaretState{};
    }
}

} // namespace detail

bool CreateCaret(HWND hwnd, gdi::Bitmap* bitmap, int width, int height) {
    if (!Lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    DestroyCaret();
    caret.exists = true;
    caret.owner = hwnd;
    caret.grey = bitmap == CARET_GREY;
    if (bitmap && bitmap != CARET_GREY) {
        caret.picture = std::make_unique<gdi::Bitmap>(*bitmap);
        width = bitmap->Width();
        height = bitmap->Height();
    }
    caret.width = width > 0 ? width : gdi::GetSystemMetrics(gdi::SM_CXBORDER);
    caret.height = height > 0 ? height : gdi::GetSystemMetrics(gdi::SM_CYBORDER);
    return true;
}

bool DestroyCaret() {
    if (!caret.exists) return false;
    Erase();
    StopBlink();
    caret = CaretState{};
    return true;
}

bool ShowCaret(HWND hwnd) {
    if (!OwnedBy(hwnd)) return false;
    if (caret.hidden == 0) return true;
    if (--caret.hidden == 0) Restart();
    return true;
}

bool HideCaret(HWND hwnd) {
    if (!OwnedBy(hwnd)) return false;
    if (caret.hidden++ == 0) {
        StopBlink();
        Erase();
    }
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!caret.exists) return false;
    Erase();
    caret.pos = {x, y};
    Restart();
    return true;
}

bool GetCaretPos(TPoint* point) {
    if (!point) return false;
    *point = caret.exists ? caret.pos : TPoint{};
    return caret.exists;
}

UINT GetCaretBlinkTime() {
    return blinkTime;
}

bool SetCaretBlinkTime(UINT ms) {
    if (ms == 0) return false;
    blinkTime = ms;
    if (caret.timer) Restart();
    return true;
}

} // namespace wm
