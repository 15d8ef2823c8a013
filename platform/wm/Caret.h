// The caret: one for the whole program, owned by one window, as on the platform. It is drawn by inverting (XOR)
// the window's pixels, so drawing it twice removes it; it blinks on the clock (GetCaretBlinkTime) while shown and
// is taken off while its window paints (BeginPaint hides it, EndPaint shows it again).
//
// A new caret is hidden: ShowCaret makes it visible. Show and hide nest: after two HideCaret calls it takes two
// ShowCaret calls to show it again. SetCaretPos draws it at once at its new place and starts the blink over.
#pragma once

#include "platform/wm/Types.h"

namespace gdi {
class Bitmap;
}

namespace wm {

// A solid caret (null), a grey one (CARET_GREY, the platform's (HBITMAP)1), or the picture of a bitmap (its size;
// Width and Height are then ignored). A width or height of 0 is the system's border width / height. Replaces the
// caret that exists (of whatever window).
inline gdi::Bitmap* const CARET_GREY = reinterpret_cast<gdi::Bitmap*>(1);
bool CreateCaret(HWND hwnd, gdi::Bitmap* bitmap, int width, int height);
bool DestroyCaret();
// Null: the caret's own window (which must be the caller's).
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);
// In the owner's client coordinates.
bool SetCaretPos(int x, int y);
bool GetCaretPos(TPoint* point);
// The blink period (each phase, on and off, lasts this long), for the whole desktop; default 530 ms.
UINT GetCaretBlinkTime();
bool SetCaretBlinkTime(UINT ms);

} // namespace wm
