// Device contexts: origins, clip regions, the window part of a surface, saved states, objects.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

const testing::Legend kDcInk{{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}};

TEST(WindowDc, DrawsOnlyInsideTheWindowsVisiblePartAtItsOrigin) {
    // A 10x6 top-level surface; the window sits at (2,1), is 6x4, and a sibling covers its column 5.
    Bitmap surface(10, 6, 32);
    surface.Fill(RGB(255, 255, 255));
    Region visible(TRect{0, 0, 6, 4}), sibling(TRect{5, 0, 6, 4});
    visible.Combine(Region(visible), sibling, RGN_DIFF);
    auto dc = DC::ForWindow(&surface, {2, 1}, visible);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc.get(), {-5, -5, 50, 50}, red); // far too big: the window's visible part only
    // The window's own clip region cannot reach outside the visible part either.
    HRGN all = CreateRectRgn(-100, -100, 100, 100);
    SelectClipRgn(dc.get(), all);
    MoveToEx(dc.get(), -1, 2, nullptr);
    LineTo(dc.get(), 20, 2);
    EXPECT_PIXELS(surface, Rect(0, 0, 10, 6), (kDcInk),
                  "..........\n"
                  "..rrrrr...\n"
                  "..rrrrr...\n"
                  "..XXXXX...\n"
                  "..rrrrr...\n"
                  "..........\n");
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.get(), 5, 0), CLR_INVALID); // covered by the sibling
    DeleteObject(all);
    DeleteObject(red);
}

TEST(Clipping, ClipRegionsAreInDeviceCoordinatesAndLogicalCallsFollowTheWindowOrigin) {
    Surface s(8, 3);
    SetWindowOrgEx(s, 10, 0, nullptr);  // logical x 10 is device x 0
    IntersectClipRect(s, 11, 0, 13, 3); // logical: device columns 1 and 2
    ExcludeClipRect(s, 12, 1, 13, 2);
    HBRUSH black = CreateSolidBrush(0);
    FillRect(s, {10, 0, 18, 3}, black);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 8, 3), (kDcInk),
                  ".XX.....\n"
                  ".X......\n"
                  ".XX.....\n");
    TRect box;
    EXPECT_EQ(GetClipBox(s, &box), COMPLEXREGION);
    EXPECT_EQ(box, Rect(11, 0, 13, 3)); // reported in logical coordinates
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(s, copy), 1);
    TRect rbox;
    GetRgnBox(copy, &rbox);
    EXPECT_EQ(rbox, Rect(1, 0, 3, 3)); // the region itself is kept in device coordinates
    SelectClipRgn(s, nullptr);
    EXPECT_EQ(GetClipRgn(s, copy), 0);
    FillRect(s, {10, 0, 18, 3}, black);
    EXPECT_EQ(s.bmp().GetPixel(7, 2), 0u);
    DeleteObject(copy);
    DeleteObject(black);
}

TEST(SaveDc, RestoresColoursObjectsOriginsAndClip) {
    Surface s(4, 1);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int level = SaveDC(s);
    SelectObject(s, red);
    SetTextColor(s, RGB(1, 2, 3));
    SetViewportOrgEx(s, 2, 0, nullptr);
    IntersectClipRect(s, 0, 0, 1, 1);
    EXPECT_TRUE(RestoreDC(s, level));
    EXPECT_EQ(GetTextColor(s), 0u);
    TPoint org;
    GetViewportOrgEx(s, &org);
    EXPECT_EQ(org, Point(0, 0));
    MoveToEx(s, 0, 0, nullptr);
    LineTo(s, 4, 0);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 1), (kDcInk), "XXXX\n"); // black pen, no clip
    EXPECT_FALSE(RestoreDC(s, 5));
    DeleteObject(red);
}

TEST(Objects, SelectReturnsThePreviousObjectAndStockObjectsSurviveDeletion) {
    Surface s(1, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(s, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(s, old), pen);
    EXPECT_FALSE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_TRUE(DeleteObject(pen));
    // Deleting a selected pen leaves the DC drawing with what it copied.
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(s, red);
    DeleteObject(red);
    SetPixel(s, 0, 0, RGB(255, 255, 255));
    MoveToEx(s, 0, 0, nullptr);
    LineTo(s, 1, 0);
    EXPECT_EQ(s.bmp().GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE)->Brush.lbColor, GetSysColor(COLOR_BTNFACE));
}

TEST(MemoryDc, StartsWithAOnePixelMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(bmp->BitsPerPixel(), 1); // compatible with a fresh memory DC means monochrome, as on the platform
    DeleteObject(bmp);
    DeleteDC(dc);
}

} // namespace
} // namespace gdi
