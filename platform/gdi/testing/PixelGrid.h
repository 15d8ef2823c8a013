// The pixel grid: a rectangle of a surface written as text, one letter per pixel from a legend of colours, so that
// a test states the pixels it expects as a picture and a failure shows both pictures. A colour that is not in the
// legend shows as '?'.
//
//   EXPECT_PIXELS(bmp, Rect(0, 0, 4, 2), {{clBlack, 'X'}, {clWhite, '.'}},
//                 "XXX.\n"
//                 "X...\n");
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gdi::testing {

struct Legend {
    Legend(std::initializer_list<std::pair<TColor, char>> entries);
    std::vector<std::pair<COLORREF, char>> Entries;
    char LetterOf(COLORREF c) const;
};

// The rows of the rectangle as letters, each row ended by "\n". Pixels outside the surface show as ' '.
std::string RenderGrid(const Bitmap& bmp, const TRect& rect, const Legend& legend);
// The same through a DC: its surface at the DC's origin (device coordinates).
std::string RenderGrid(HDC dc, const TRect& rect, const Legend& legend);

// Compares and, on a difference, reports the expected and the actual picture side by side with the rows that differ
// marked.
::testing::AssertionResult PixelsMatch(const Bitmap& bmp, const TRect& rect, const Legend& legend,
                                       const std::string& expected);
::testing::AssertionResult PixelsMatch(HDC dc, const TRect& rect, const Legend& legend, const std::string& expected);

} // namespace gdi::testing

#define EXPECT_PIXELS(surface, rect, legend, expected)                                                                 \
    EXPECT_TRUE(::gdi::testing::PixelsMatch(surface, rect, ::gdi::testing::Legend legend, expected))
#define ASSERT_PIXELS(surface, rect, legend, expected)                                                                 \
    ASSERT_TRUE(::gdi::testing::PixelsMatch(surface, rect, ::gdi::testing::Legend legend, expected))
