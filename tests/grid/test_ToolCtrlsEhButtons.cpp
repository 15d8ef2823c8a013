// The button painter of the grid library: the faces of every button kind in its flat, hot, pressed and disabled
// looks, the cache that must give the same pixels as drawing in place, and the placing of check boxes and images in
// cells.
#include "GridTestSupport.h"

#include "grid/ToolCtrlsEh.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Input.h"

#include <gtest/gtest.h>

namespace {

using gdi::TRect;

// Face '.', text '#', shadow 's', highlight 'h', dark shadow 'd', the parent colour 'y', window 'w'.
const gdi::testing::Legend kButtonColors{{gdi::clBtnFace, '.'},      {gdi::clBtnText, '#'},    {gdi::clBtnShadow, 's'},
                                         {gdi::clBtnHighlight, 'h'}, {gdi::cl3DDkShadow, 'd'}, {gdi::clYellow, 'y'}};

// A bitmap filled with the parent colour, a button painted into (1, 1, 1 + W, 1 + H).
struct ButtonPicture {
    // The bitmap is one pixel larger than the button on each side, so painting outside the
    // rectangle shows up as a broken 'y' margin. Picture row and column 1 are therefore the
    // button's first.
    ButtonPicture(int W, int H) : bmp(W + 2, H + 2) {
        bmp.Canvas()->Brush()->SetColor(gdi::clYellow);
        bmp.Canvas()->FillRect({0, 0, W + 2, H + 2});
        rect = {1, 1, 1 + W, 1 + H};
    }
    // The parent colour passed here is the one that fills the margin, so a flat button's frame
    // merges with it in the expected texts. The default State lets styles without a check mark
    // leave it out.
    void Paint(TDrawButtonControlStyleEh Style, int Down, bool Flat, bool Active, bool Enabled,
               vcl::TCheckBoxState State = vcl::cbUnchecked) {
        PaintButtonControlEh(bmp.Canvas()->Handle(), rect, gdi::clYellow, Style, Down, Flat, Active, Enabled, State);
    }
    // Gives one letter per pixel and a line end after each pixel row; Row relies on that fixed
    // line length.
    std::string Text() const {
        return gdi::testing::RenderGrid(*bmp.Handle(), {0, 0, bmp.Width(), bmp.Height()}, kButtonColors);
    }
    vcl::TBitmap bmp;
    // Right and bottom are exclusive, as in the other rectangles here: a width of 13 covers
    // columns 1 to 13.
    TRect rect;
};

// The cache and its switch are global, so both are reset before and after each test; otherwise
// entry counts would depend on which tests ran earlier.
class ButtonPainter : public ::testing::Test {
protected:
    void SetUp() override {
        ClearButtonsBitmapCache();
        UseButtonsBitmapCache = true;
    }
    void TearDown() override {
        ClearButtonsBitmapCache();
        UseButtonsBitmapCache = true;
    }
};

// Tests that need the window layer (a screen DC) but no grid.
class GridTestBase : public ::testing::Test {
protected:
    // Being a fixture member, it is built before the test body runs and destroyed after it.
    wm::testing::HeadlessApp app;
};

} // namespace

// One row of the picture (its letters without the line end).
std::string Row(const ButtonPicture& P, int Y) {
    // The extra 1 is the line end. For a 13-pixel button the picture is 15 wide, so row 7 starts
    // at 7 * 16 = 112 and 15 letters are taken.
    const std::string text = P.Text();
    const size_t width = static_cast<size_t>(P.bmp.Width()) + 1;
    return text.substr(static_cast<size_t>(Y) * width, width - 1);
}

TEST_F(ButtonPainter, EllipsisDotsShrinkWithTheFace) {
    // The face is the button less its 2-pixel rim: 7 wide gives 1-pixel dots 1 apart, 8 gives 2-pixel dots, from 12
    // the gap is 2 as well.
    struct Case {
        int Width;
        // Counted in the picture, margin included: a button 8 high fills rows 1 to 8, and inside
        // its rim the face has rows 3 to 6.
        int DotRow;
        const char* Expected;
    } cases[] = {
        {11, 5, "y.h.#.#.#.sdy"},
        {12, 5, "y.h##.##.##sdy"},
        {16, 5, "y.h.##..##..##.sdy"},
    };
    // Width 12 leaves a face of 8, which three 2-pixel dots and two 1-pixel gaps fill exactly.
    // Width 16 leaves 12: dots and 2-pixel gaps take 10, with one pixel over at each end.
    for (const Case& c : cases) {
        ButtonPicture p(c.Width, 8);
        p.Paint(bcsEllipsisEh, 0, false, false, true);
        EXPECT_EQ(Row(p, c.DotRow), c.Expected) << c.Width;
    }
}

TEST_F(ButtonPainter, PressedAndDisabledFacesMoveAndEmbossTheirMarks) {
    // The centre of a 13-pixel button is row and column 7 of the picture, but the pressed plus
    // crosses at row and column 8: it moves one pixel right and down. The rim turns over too, dark
    // at the top left and light at the bottom right.
    ButtonPicture pressed(13, 13);
    pressed.Paint(bcsPlusEh, 1, false, false, true);
    EXPECT_EQ(pressed.Text(), "yyyyyyyyyyyyyyy\n"
                              "ysssssssssssshy\n"
                              "ysdddddddddd.hy\n"
                              "ysd..........hy\n"
                              "ysd..........hy\n"
                              "ysd..........hy\n"
                              "ysd.....#....hy\n"
                              "ysd.....#....hy\n"
                              "ysd...#####..hy\n"
                              "ysd.....#....hy\n"
                              "ysd.....#....hy\n"
                              "ysd..........hy\n"
                              "ys...........hy\n"
                              "yhhhhhhhhhhhhhy\n"
                              "yyyyyyyyyyyyyyy\n");
    ButtonPicture disabled(13, 13);
    disabled.Paint(bcsMinusEh, 0, false, false, false);
    // The disabled minus is drawn twice: in shadow colour at its usual place, columns 5 to 9 of
    // row 7, and in highlight colour one pixel right and down, columns 6 to 10 of row 8.
    EXPECT_EQ(Row(disabled, 7), "y.h..sssss..sdy");
    EXPECT_EQ(Row(disabled, 8), "y.h...hhhhh.sdy");
}

TEST_F(ButtonPainter, UpDownHalvesAreSplitByAParentColouredLineWhenOddOrFlat) {
    struct Case {
        int Height;
        bool Flat;
        // Height 11 gives two halves of 5 with row 6 left between them. Height 12 gives halves of
        // 6 that touch, so no line remains; when flat, each half has its own frame, hence rows 1
        // and 6, then 7 and 12.
        std::vector<int> LineRows; // rows of the picture that are parent colour across the button
    } cases[] = {
        {11, false, {6}},
        {12, false, {}},
        {12, true, {1, 6, 7, 12}},
    };
    for (const Case& c : cases) {
        ButtonPicture p(12, c.Height);
        p.Paint(bcsUpDownEh, 0, c.Flat, false, true);
        std::vector<int> lines;
        // Only the button's own rows are tried, since the margin rows 0 and Height + 1 are parent
        // colour in any case. The 14 letters compared are the 12 of the button plus its margin.
        for (int y = 1; y <= c.Height; ++y)
            if (Row(p, y) == std::string(14, 'y')) lines.push_back(y);
        EXPECT_EQ(lines, c.LineRows) << c.Height << (c.Flat ? " flat" : "");
    }
}

TEST_F(ButtonPainter, FlatButtonsAreFramedInTheParentColourUntilHot) {
    ButtonPicture cold(14, 14);
    cold.Paint(bcsDropDownEh, 0, true, false, true);
    // The frame of a cold flat button is still there, one pixel wide, but in the parent colour;
    // row 7 shows it as the second 'y' at each end.
    EXPECT_EQ(Row(cold, 1), std::string(16, 'y'));
    EXPECT_EQ(Row(cold, 7), "yy...#####....yy");
    ButtonPicture hot(14, 14);
    hot.Paint(bcsDropDownEh, 0, true, true, true);
    // Hot, the frame is a single raised line: highlight along the top, shadow down the right and
    // along the bottom. The top right corner belongs to the shadow.
    EXPECT_EQ(Row(hot, 1), "yhhhhhhhhhhhhhsy");
    EXPECT_EQ(Row(hot, 14), "yssssssssssssssy");
    ButtonPicture pressed(14, 14);
    pressed.Paint(bcsDropDownEh, 1, true, true, true);
    // Pressing swaps the two colours of the frame, so the corner is now highlight.
    EXPECT_EQ(Row(pressed, 1), "yssssssssssssshy");
}

TEST_F(ButtonPainter, CheckBoxesTakeTheCentredSquareAndShowTheirState) {
    ButtonPicture checked(13, 13);
    checked.Paint(bcsCheckboxEh, 0, false, false, true, vcl::cbChecked);
    EXPECT_EQ(checked.Text(), "yyyyyyyyyyyyyyy\n"
                              "ysssssssssssshy\n"
                              "ysdddddddddd.hy\n"
                              "ysdhhhhhhhhh.hy\n"
                              "ysdhhhhhhh#h.hy\n"
                              "ysdhhhhhh##h.hy\n"
                              "ysdh#hhh###h.hy\n"
                              "ysdh##h###hh.hy\n"
                              "ysdh#####hhh.hy\n"
                              "ysdhh###hhhh.hy\n"
                              "ysdhhh#hhhhh.hy\n"
                              "ysdhhhhhhhhh.hy\n"
                              "ys...........hy\n"
                              "yhhhhhhhhhhhhhy\n"
                              "yyyyyyyyyyyyyyy\n");
    // A wider cell keeps a square: the extra pixel of an odd difference goes to the right.
    ButtonPicture wide(16, 13);
    wide.Paint(bcsCheckboxEh, 0, true, false, true, vcl::cbUnchecked);
    EXPECT_EQ(Row(wide, 1), "yyyyyyyyyyyyyyyyyy");
    // The 13-pixel square in a width of 16 leaves 3 pixels, 1 to the left and 2 to the right, so
    // it covers columns 2 to 14. Its flat frame takes the parent colour at both ends, which leaves
    // 11 shadow pixels in columns 3 to 13.
    EXPECT_EQ(Row(wide, 2), "yyysssssssssssyyyy");
    ButtonPicture unchecked(13, 13), grayed(13, 13);
    unchecked.Paint(bcsCheckboxEh, 0, false, false, true, vcl::cbUnchecked);
    grayed.Paint(bcsCheckboxEh, 0, false, false, true, vcl::cbGrayed);
    // The three states are compared in pairs, so no two of them may look alike; only the checked
    // one is pinned pixel by pixel.
    EXPECT_NE(unchecked.Text(), checked.Text());
    EXPECT_NE(grayed.Text(), checked.Text());
    EXPECT_NE(grayed.Text(), unchecked.Text());
}

TEST_F(ButtonPainter, CachedButtonsLookLikeButtonsDrawnInPlace) {
    const TDrawButtonControlStyleEh styles[] = {bcsDropDownEh, bcsEllipsisEh, bcsUpDownEh,
                                                bcsCheckboxEh, bcsPlusEh,     bcsMinusEh};
    // The cache is not emptied between rounds. If its key left out a property that changes the
    // look, a later button would get an earlier one's picture and differ from the direct drawing.
    for (TDrawButtonControlStyleEh style : styles)
        for (int state = 0; state < 16; ++state) {
            // The bits of state run through the 16 combinations: 13 = 8 + 4 + 1, for instance, is
            // pressed, enabled and flat but not active.
            const bool flat = state & 1, active = state & 2, enabled = state & 4;
            // The up-down button is pressed with 2 and the others with 1, so both values pass
            // through the cache.
            const int down = (state & 8) ? (style == bcsUpDownEh ? 2 : 1) : 0;
            // (A grayed box is dithered from device pixel (0, 0): a cached one may show the other phase.)
            for (vcl::TCheckBoxState check : {vcl::cbUnchecked, vcl::cbChecked}) {
                // Other styles are painted once per state, with the unchecked value; repeating
                // them for cbChecked would add nothing to this test.
                if (style != bcsCheckboxEh && check != vcl::cbUnchecked) continue;
                ButtonPicture direct(15, 13), cached(15, 13), again(15, 13);
                UseButtonsBitmapCache = false;
                direct.Paint(style, down, flat, active, enabled, check);
                UseButtonsBitmapCache = true;
                cached.Paint(style, down, flat, active, enabled, check);
                // Counted after the first cached painting, which may add an entry; the same button
                // painted again must not.
                const int entries = ButtonsBitmapCacheCount();
                again.Paint(style, down, flat, active, enabled, check);
                EXPECT_EQ(ButtonsBitmapCacheCount(), entries) << "a second button of one key is drawn again";
                EXPECT_EQ(cached.Text(), direct.Text())
                    << "style " << int(style) << " flat " << flat << " active " << active << " enabled " << enabled
                    << " down " << down << " check " << int(check);
            }
        }
}

TEST_F(ButtonPainter, EmptyButtonsMakeAnEmptyCacheEntryAndDrawNothing) {
    ButtonPicture p(4, 4);
    const std::string before = p.Text();
    // The first rectangle is 0 by 0, the second -2 by -2. Both lie inside the picture, so a stray
    // pixel would be seen in the text comparison.
    PaintButtonControlEh(p.bmp.Canvas()->Handle(), {3, 3, 3, 3}, gdi::clYellow, bcsDropDownEh, 0, false, false, true,
                         vcl::cbUnchecked);
    PaintButtonControlEh(p.bmp.Canvas()->Handle(), {3, 3, 1, 1}, gdi::clYellow, bcsDropDownEh, 0, false, false, true,
                         vcl::cbUnchecked);
    EXPECT_EQ(p.Text(), before);
    // The count can be exact because SetUp emptied the cache: both sizes become 0 by 0 and share
    // one key.
    EXPECT_EQ(ButtonsBitmapCacheCount(), 1) << "widths below zero are kept as zero";
    ClearButtonsBitmapCache();
    EXPECT_EQ(ButtonsBitmapCacheCount(), 0);
}

TEST(CheckBoxPlace, FollowsAlignmentAndLayoutInLargeCells) {
    const int w = DefaultCheckBoxWidth, h = DefaultCheckBoxHeight;
    // The expected rectangles below are worked out for a 13-pixel box, so another default size has
    // to stop the test here.
    ASSERT_EQ(w, 13);
    ASSERT_EQ(h, 13);
    // Right and bottom give 40 - 13 = 27 and 20 - 13 = 7. Centred in the 41 by 20 cell, 28 spare
    // columns split evenly, so left is 10 + 14 = 24; of the 7 spare rows 4 go above, so top is 10
    // + 4 = 14.
    struct Case {
        TRect Cell;
        vcl::TAlignment Alignment;
        vcl::TTextLayout Layout;
        TRect Expected;
    } cases[] = {
        {{0, 0, 40, 20}, vcl::taLeftJustify, vcl::tlTop, {0, 0, 13, 13}},
        {{0, 0, 40, 20}, vcl::taRightJustify, vcl::tlBottom, {27, 7, 40, 20}},
        {{10, 10, 51, 30}, vcl::taCenter, vcl::tlCenter, {24, 14, 37, 27}},
        // A cell smaller than a check box: the box fills it and is not moved.
        {{5, 5, 13, 12}, vcl::taRightJustify, vcl::tlBottom, {5, 5, 13, 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(AdjustCheckBoxRect(c.Cell, c.Alignment, c.Layout), c.Expected);
}

TEST_F(GridTestBase, ImagesAreCentredAndClippedToTheirRectangle) {
    vcl::TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    // Without masking, the image is added with no mask bitmap and its pixels are drawn as they
    // are.
    list.SetMasked(false);
    vcl::TBitmap image(4, 4);
    image.Canvas()->Brush()->SetColor(gdi::clBlack);
    image.Canvas()->FillRect({0, 0, 4, 4});
    image.Canvas()->Brush()->SetColor(gdi::clRed);
    // The red top row tells which part of the image was drawn, which a plain black square could
    // not.
    image.Canvas()->FillRect({0, 0, 4, 1});
    list.Add(&image, nullptr);
    vcl::TBitmap bmp(8, 6);
    bmp.Canvas()->Brush()->SetColor(gdi::clWhite);
    bmp.Canvas()->FillRect({0, 0, 8, 6});
    // A 4 by 4 image in 8 by 6 leaves 2 columns on each side and 1 row above and below.
    DrawImage(bmp.Canvas()->Handle(), {0, 0, 8, 6}, &list, 0, false);
    DrawImage(bmp.Canvas()->Handle(), {0, 0, 8, 6}, &list, 7, false); // no such image: nothing
    // The legend stands in parentheses so that the preprocessor does not take its commas for
    // separators of macro arguments.
    EXPECT_PIXELS(*bmp.Handle(), gdi::Rect(0, 0, 8, 6), ({{gdi::clWhite, '.'}, {gdi::clBlack, '#'}, {gdi::clRed, 'r'}}),
                  "........\n"
                  "..rrrr..\n"
                  "..####..\n"
                  "..####..\n"
                  "..####..\n"
                  "........\n");
    // A rectangle smaller than the image: the image is centred on it and cut to it.
    bmp.Canvas()->FillRect({0, 0, 8, 6});
    // The rectangle is 2 by 2, so the centred image starts one pixel left of it and above it, at
    // (0, 0). Only the image's middle pixels remain, all black; red here would mean the image was
    // placed at the corner instead.
    DrawImage(bmp.Canvas()->Handle(), {1, 1, 3, 3}, &list, 0, false);
    EXPECT_PIXELS(*bmp.Handle(), gdi::Rect(0, 0, 4, 4), ({{gdi::clWhite, '.'}, {gdi::clBlack, '#'}, {gdi::clRed, 'r'}}),
                  "....\n"
                  ".##.\n"
                  ".##.\n"
                  "....\n");
}

TEST_F(GridTestBase, FlatButtonWidthIsOddAndNoWiderThanAScrollBar) {
    const int width = GetDefaultFlatButtonWidth();
    // This also rules out negative odd widths, whose remainder is -1 in C++.
    EXPECT_EQ(width % 2, 1);
    EXPECT_LE(width, gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
    EXPECT_GT(width, 0);
}

TEST_F(GridTestBase, DoubleClicksNeedTheTimeAndTheRectangle) {
    const long time = static_cast<long>(wm::GetDoubleClickTime());
    // Both limits are inclusive: 4 pixels off in each direction at exactly the double-click time
    // still counts.
    EXPECT_TRUE(IsDoubleClickMessage({10, 10}, {14, 6}, time));
    // Each failing case breaks one condition alone: first 5 pixels across after only 10
    // milliseconds, then the same point one millisecond too late.
    EXPECT_FALSE(IsDoubleClickMessage({10, 10}, {15, 10}, 10));
    EXPECT_FALSE(IsDoubleClickMessage({10, 10}, {10, 10}, time + 1));
}
