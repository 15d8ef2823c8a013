// What the tests of the library's drawing share: a bitmap canvas filled with the button face colour, and the
// letters the pixel pictures use for the classic colours.
#pragma once

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Graphics.h"

namespace controls_test {

// A 24-bit bitmap of the size, filled with a colour, drawn on through its canvas.
class Paper {
public:
    Paper(int width, int height, gdi::TColor fill = gdi::clBtnFace) : bmp_(width, height, vcl::pf24bit) {
        bmp_.Canvas()->Brush()->SetColor(fill);
        bmp_.Canvas()->FillRect({0, 0, width, height});
    }
    vcl::TCanvas* c() { return bmp_.Canvas(); }
    vcl::TBitmap& bmp() { return bmp_; }
    const gdi::Bitmap& pixels() const { return *bmp_.Handle(); }
    gdi::TRect all() const { return {0, 0, bmp_.Width(), bmp_.Height()}; }
    gdi::COLORREF at(int x, int y) const { return bmp_.Handle()->GetPixel(x, y); }

private:
    vcl::TBitmap bmp_;
};

} // namespace controls_test

// The classic 3D colours: W highlight, . face (and 3D light), S shadow (and grey), D dark shadow, K black.
#define CLASSIC_LEGEND                                                                                                 \
    ({{gdi::clBtnHighlight, 'W'},                                                                                      \
      {gdi::clBtnFace, '.'},                                                                                           \
      {gdi::clBtnShadow, 'S'},                                                                                         \
      {gdi::cl3DDkShadow, 'D'},                                                                                        \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clRed, 'r'},                                                                                               \
      {gdi::clBlue, 'b'},                                                                                              \
      {gdi::clLime, 'g'},                                                                                              \
      {gdi::clYellow, 'y'}})
