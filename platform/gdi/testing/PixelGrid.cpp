// The pixel grid (see PixelGrid.h).
#include "platform/gdi/testing/PixelGrid.h"

#include <algorithm>
#include <sstream>

namespace gdi::testing {

// Turns surface pixels into text through a colour legend and compares that text with the expected
// picture. Legend colours are resolved once, here, so a later change of the system colours does
// not reach an existing legend. The DC variants shift the rectangle by the DC's origin and then
// share the bitmap path.
Legend::Legend(std::initializer_list<std::pair<TColor, char>> entries) {
    for (const auto& [color, letter] : entries) Entries.push_back({ColorToRGB(color), letter});
}

char Legend::LetterOf(COLORREF c) const {
    // The first match wins, so of two entries resolving to the same colour, as clMenu and
    // clBtnFace do in the classic table, the later one never shows.
    for (const auto& [color, letter] : Entries)
        if (color == (c & 0xFFFFFF)) return letter;
    return '?';
}

std::string RenderGrid(const Bitmap& bmp, const TRect& rect, const Legend& legend) {
    std::string out;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            // Tested before GetPixel is called, so a rectangle may reach past the surface.
            bool inside = x >= 0 && y >= 0 && x < bmp.Width() && y < bmp.Height();
            out += inside ? legend.LetterOf(bmp.GetPixel(x, y)) : ' ';
        }
        out += '\n';
    }
    return out;
}

std::string RenderGrid(HDC dc, const TRect& rect, const Legend& legend) {
    TRect r = rect;
    OffsetRect(r, dc->Origin().X, dc->Origin().Y);
    return RenderGrid(*dc->Surface(), r, legend);
}

namespace {

std::vector<std::string> PixelGrid_Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

::testing::AssertionResult PixelGrid_Compare(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    auto a = PixelGrid_Lines(actual), e = PixelGrid_Lines(expected);
    // Starts at the length of the heading "expected", which keeps the padding counts below from
    // going negative. A width of 12 pads the heading with 7 spaces, putting both columns' second
    // half at 15.
    size_t width = 8;
    for (const auto& l : e) width = std::max(width, l.size());
    std::ostringstream msg;
    msg << "pixels differ\n  " << std::string("expected").append(width - 8 + 3, ' ') << "actual\n";
    for (size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        // A picture with fewer rows is filled up with empty ones, so surplus rows still appear.
        std::string el = i < e.size() ? e[i] : "", al = i < a.size() ? a[i] : "";
        msg << (el == al ? "  " : "> ") << el << std::string(width - el.size() + 3, ' ') << al << "\n";
    }
    return ::testing::AssertionFailure() << msg.str();
}

} // namespace

::testing::AssertionResult PixelsMatch(const Bitmap& bmp, const TRect& rect, const Legend& legend,
                                       const std::string& expected) {
    return PixelGrid_Compare(RenderGrid(bmp, rect, legend), expected);
}

::testing::AssertionResult PixelsMatch(HDC dc, const TRect& rect, const Legend& legend, const std::string& expected) {
    return PixelGrid_Compare(RenderGrid(dc, rect, legend), expected);
}

} // namespace gdi::testing
