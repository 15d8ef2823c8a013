// Tests of the bitmap resources the drawing layer loads (Resources.h).
#include "platform/gdi/Dc.h"
#include "platform/gdi/Resources.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

TEST(BitmapResources, TheCheckBoxSheetHoldsTwelveGlyphsOf13Pixels) {
    HBITMAP sheet = LoadBitmap(OBM_CHECKBOXES);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Width(), 4 * 13);
    EXPECT_EQ(sheet->Height(), 3 * 13);
    // A checked glyph has the check mark's ink in its middle; a clear one has the window colour there.
    auto middle = [&](int col, int row) { return sheet->GetPixel(col * 13 + 6, row * 13 + 6); };
    EXPECT_EQ(middle(0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(middle(1, 0), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(middle(2, 0), GetSysColor(COLOR_BTNFACE)) << "pushed: the face colour";
    EXPECT_EQ(middle(0, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(middle(1, 1), GetSysColor(COLOR_WINDOWTEXT)) << "the radio button's dot";
    DeleteObject(sheet);
}

TEST(BitmapResources, RegisteredFactoriesAndUnknownNumbers) {
    EXPECT_EQ(LoadBitmap(424242), nullptr);
    RegisterBitmapResource(424242, [] {
        auto b = std::make_unique<Bitmap>(3, 2, 24);
        b->Fill(RGB(1, 2, 3));
        return b;
    });
    EXPECT_THROW(RegisterBitmapResource(424242, [] { return std::make_unique<Bitmap>(1, 1, 24); }),
                 rtl::EInvalidOperation);
    HBITMAP made = LoadBitmap(424242);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Width(), 3);
    EXPECT_EQ(made->GetPixel(2, 1), RGB(1, 2, 3));
    HBITMAP again = LoadBitmap(424242);
    EXPECT_NE(again, made) << "every load is a new bitmap of the caller's";
    DeleteObject(made);
    DeleteObject(again);
}

} // namespace
} // namespace gdi
