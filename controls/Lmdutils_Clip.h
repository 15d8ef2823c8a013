// Private to the library's drawing code: the clip region the clipped drawing routines and the fill objects select
// for the time of one drawing, and remove again (also when drawing raises); the text and background colours that
// monochrome masks are drawn with, likewise.
#pragma once

#include "platform/gdi/Dc.h"

#include <cstdint>

// The rectangle, or, with a clip offset other than 0, the rectangle moved by the offset's low word horizontally and
// its high word vertically (both unsigned 16-bit).
inline gdi::TRect LMDClipRectOf(gdi::TRect R, uint32_t ClipOffset) {
    if (ClipOffset != 0) gdi::OffsetRect(R, static_cast<int>(ClipOffset & 0xFFFF), static_cast<int>(ClipOffset >> 16));
    return R;
}

// Selects the region of a rectangle as the DC's clip region; the destructor removes the clip and deletes the region.
class LMDClipScope {
public:
    LMDClipScope(gdi::HDC DC, const gdi::TRect& R) : dc_(DC), rgn_(gdi::CreateRectRgnIndirect(R)) {
        gdi::SelectClipRgn(dc_, rgn_);
    }
    ~LMDClipScope() {
        gdi::SelectClipRgn(dc_, nullptr);
        gdi::DeleteObject(rgn_);
    }
    LMDClipScope(const LMDClipScope&) = delete;
    LMDClipScope& operator=(const LMDClipScope&) = delete;

private:
    gdi::HDC dc_;
    gdi::HRGN rgn_;
};

// Sets a DC's text and background colours (what the 0 and 1 pixels of a monochrome source become) and restores them
// when it goes.
class LMDColorScope {
public:
    LMDColorScope(gdi::HDC DC, gdi::COLORREF Text, gdi::COLORREF Back)
        : dc_(DC), text_(gdi::SetTextColor(DC, Text)), back_(gdi::SetBkColor(DC, Back)) {}
    ~LMDColorScope() {
        gdi::SetTextColor(dc_, text_);
        gdi::SetBkColor(dc_, back_);
    }
    LMDColorScope(const LMDColorScope&) = delete;
    LMDColorScope& operator=(const LMDColorScope&) = delete;

private:
    gdi::HDC dc_;
    gdi::COLORREF text_, back_;
};
