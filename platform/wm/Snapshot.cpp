// Pictures of windows (Snapshot.h).
#include "platform/wm/Snapshot.h"

#include "platform/gdi/Png.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

namespace wm {

using namespace detail;

// Both rectangles are taken in screen coordinates and their difference places the window on the
// top-level surface, so a child is cut out of its ancestor's pixels.
std::unique_ptr<gdi::Bitmap> CopyWindowPixels(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Window* top = TopLevelOf(w);
    if (!top || !top->surface) return nullptr;
    TRect window, topRect;
    GetWindowRect(hwnd, &window);
    GetWindowRect(top->handle, &topRect);
    gdi::OffsetRect(window, -topRect.Left, -topRect.Top);
    TRect part;
    // Clips to the surface, so the copy can be smaller than the window: one starting 10 pixels
    // left of the surface and 40 wide yields 30 columns. No overlap gives null.
    if (!gdi::IntersectRect(part, window, top->surface->BoundsRect())) return nullptr;
    auto copy = std::make_unique<gdi::Bitmap>(part.Width(), part.Height(), 32);
    // Copied row by row because each row starts part.Left pixels, at 4 bytes each, into the
    // surface's row.
    for (int y = 0; y < part.Height(); ++y)
        std::memcpy(copy->ScanLine(y), top->surface->ScanLine(part.Top + y) + 4 * static_cast<size_t>(part.Left),
                    4 * static_cast<size_t>(part.Width()));
    return copy;
}

namespace {

bool Snapshot_SameText(const std::string& a, const std::string& b) {
    // The size check comes first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps UTF-8 bytes above 0x7F from reaching tolower as negative values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

HWND Snapshot_FindIn(Window* parent, const std::string& name, bool visibleOnly) {
    for (Window* w : parent->children) {
        if ((!visibleOnly || IsWindowVisible(w->handle)) &&
            (Snapshot_SameText(w->cls->name, name) || Snapshot_SameText(w->text, name)))
            return w->handle;
        // Descends even when w itself was skipped as hidden.
        if (HWND found = Snapshot_FindIn(w, name, visibleOnly)) return found;
    }
    return nullptr;
}

} // namespace

HWND FindWindowByName(const std::string& name) {
    if (name.empty() || !L().desktop) return nullptr;
    // A visible match at any depth beats a hidden one earlier in the order.
    if (HWND visible = Snapshot_FindIn(L().desktop, name, true)) return visible;
    return Snapshot_FindIn(L().desktop, name, false);
}

bool SaveWindowPng(HWND hwnd, const std::string& path) {
    std::unique_ptr<gdi::Bitmap> pixels = CopyWindowPixels(hwnd);
    if (!pixels) return false;
    const std::string png = gdi::EncodePng(*pixels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    // Tested after close, so a failed open, write or final flush all end up here.
    if (!out) {
        SetLastError(ERROR_CANNOT_MAKE);
        return false;
    }
    return true;
}

} // namespace wm
