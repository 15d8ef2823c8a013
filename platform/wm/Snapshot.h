// Pictures of windows for a person to look at: the pixels a window has on its top-level window's surface (the whole
// window, frame included), as a bitmap or a PNG file.
#pragma once

#include "platform/wm/Types.h"

#include <memory>
#include <string>

namespace gdi {
class Bitmap;
}

namespace wm {

// A copy of the window's pixels (the part of it on the surface); null when it has none (a window of no size, or one
// not on any surface).
std::unique_ptr<gdi::Bitmap> CopyWindowPixels(HWND hwnd);
// The window a person names for a picture: the first whose class name or text is Name (without regard to case),
// visible windows before hidden ones, top-level windows in z-order and each before its children. Null when none is.
HWND FindWindowByName(const std::string& name);
// Writes them as a PNG file; false when the window has no pixels (ERROR_INVALID_WINDOW_HANDLE for a stale one) or the
// file cannot be written (ERROR_CANNOT_MAKE).
bool SaveWindowPng(HWND hwnd, const std::string& path);

} // namespace wm
