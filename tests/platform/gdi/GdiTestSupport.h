// What the drawing tests share: a memory DC on a fresh bitmap, and the legend most pictures use.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/PixelGrid.h"

#include <memory>

namespace gdi::test {

// A memory DC with a bitmap of the given size and depth selected, filled with one colour.
class Surface {
public:
    Surface(int width, int height, int bpp = 24, COLORREF fill = RGB(255, 255, 255))
        : bmp_(new Bitmap(width, height, bpp)), dc_(CreateCompatibleDC(nullptr)) {
        bmp_->Fill(fill);
        old_ = SelectObject(dc_, bmp_);
    }
    ~Surface() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bmp_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    HDC dc() const { return dc_; }
    Bitmap& bmp() const { return *bmp_; }
    operator HDC() const { return dc_; }

private:
    HBITMAP bmp_;
    HDC dc_;
    HGDIOBJ old_;
};

// Selects a GDI object for the life of the scope and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(SelectObject(dc, obj)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(obj_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ obj_, old_;
};

} // namespace gdi::test
