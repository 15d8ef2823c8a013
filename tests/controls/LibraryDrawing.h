// What the tests of the library's drawing share: a bitmap canvas filled with the button face colour, bitmaps painted
// from rows of letters, and the letters the pixel pictures use.
#pragma once

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Graphics.h"

#include <initializer_list>
#include <memory>
#include <string>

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

// A 24-bit bitmap painted from rows of letters: r red, g lime, b blue, y yellow, o olive, m fuchsia, W white,
// . button face; any other letter (K) black.
inline std::unique_ptr<vcl::TBitmap> Picture(std::initializer_list<const char*> rows) {
    using namespace gdi;
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(std::string(*rows.begin()).size());
    auto bmp = std::make_unique<vcl::TBitmap>(w, h, vcl::pf24bit);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x) {
            TColor c = clBlack;
            switch (row[x]) {
            case 'r': c = clRed; break;
            case 'g': c = clLime; break;
            case 'b': c = clBlue; break;
            case 'y': c = clYellow; break;
            case 'o': c = clOlive; break;
            case 'm': c = clFuchsia; break;
            case 'W': c = clWhite; break;
            case '.': c = clBtnFace; break;
            default: break;
            }
            bmp->Handle()->SetPixel(x, y, ColorToRGB(c));
        }
        ++y;
    }
    return bmp;
}

} // namespace controls_test

// The letters of Picture.
#define BITMAP_LEGEND                                                                                                  \
    ({{gdi::clRed, 'r'},                                                                                               \
      {gdi::clLime, 'g'},                                                                                              \
      {gdi::clBlue, 'b'},                                                                                              \
      {gdi::clYellow, 'y'},                                                                                            \
      {gdi::clOlive, 'o'},                                                                                             \
      {gdi::clFuchsia, 'm'},                                                                                           \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clWhite, 'W'},                                                                                             \
      {gdi::clBtnFace, '.'}})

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
