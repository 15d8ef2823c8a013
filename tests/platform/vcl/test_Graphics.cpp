// The framework's drawing classes: font, pen and brush objects, the canvas, bitmaps, JPEG images, icons, pictures.
#include "platform/gdi/Resources.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "tests/platform/rtl/WholeFileSave.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

using namespace gdi;

// The tests draw into small bitmaps and compare the pixels, row by row, with text grids whose
// letters this legend maps to colours. A new TBitmap starts out white, so in most grids a dot
// marks a place where nothing was drawn. Text is measured with kTestFontName, whose characters are
// 6 pixels wide and 13 high, which lets the expected columns be counted by hand. Other tests count
// OnChange notices, compare shared handles, or send images through streams and files and check
// that a failed load leaves the earlier picture alone.
const gdi::testing::Legend kInk{{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};

TEST(TFont, SizeAndHeightAreOneValueAndChangesAreAnnounced) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Size(), 8);
    // Height is minus Size * 96 / 72, rounded: 8 gives 10.67 and so -11, 10 gives 13.33 and so
    // -13. The other way, -16 gives 16 * 72 / 96 = 12.
    EXPECT_EQ(f.Height(), -11);
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size(), 12);
    f.SetStyle({fsBold, fsUnderline});
    f.SetColor(clRed);
    f.SetColor(clRed); // no change, no notice
    // One notice each for the size, the height, the style and the first of the two colour calls.
    EXPECT_EQ(changes, 4);
    LOGFONT lf = f.LogFont();
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(f.Handle()->LogFont().lfHeight, -16);

    TFont g;
    g.Assign(&f);
    EXPECT_EQ(g.Height(), -16);
    EXPECT_EQ(g.Color(), clRed);
    EXPECT_TRUE(g.Style().Contains(fsBold));
}

TEST(TFont, EqualFontsShareOneHandle) {
    // Handles go by the font's values and not by the object, so name, size and style decide which
    // one a font gets. As several fonts may hold the same handle, none of them may treat it as its
    // own to delete.
    TFont a, b;
    EXPECT_EQ(a.Handle(), b.Handle()); // two new fonts
    a.SetName("Arial");
    a.SetStyle({fsBold});
    EXPECT_NE(a.Handle(), b.Handle());
    b.SetStyle({fsBold}); // the same values reached in another order
    b.SetName("arial");
    EXPECT_NE(a.Handle(), b.Handle()) << "face names differ in case: two logical fonts";
    b.SetName("Arial");
    EXPECT_EQ(a.Handle(), b.Handle());
    b.SetColor(clRed); // the colour is not part of the handle
    EXPECT_EQ(a.Handle(), b.Handle());

    // One font changing leaves the other's handle alone, and it still draws.
    HFONT shared = a.Handle();
    b.SetSize(20);
    EXPECT_NE(b.Handle(), shared);
    EXPECT_EQ(a.Handle(), shared);
    EXPECT_EQ(a.Handle()->LogFont().lfWeight, FW_BOLD);
    {
        // Lives in a block of its own, so that its destructor has run before the handle is checked
        // once more.
        TFont c;
        c.SetName("Arial");
        c.SetStyle({fsBold});
        EXPECT_EQ(c.Handle(), shared);
    }
    EXPECT_EQ(a.Handle(), shared); // a third font that goes does not take the handle with it
}

TEST(TFont, AssignKeepsTheHandleWhenNothingChanged) {
    TFont column, cell;
    column.SetName(kTestFontName);
    column.SetColor(clBlue);
    int changes = 0;
    cell.OnChange = [&](TObject*) { ++changes; };
    cell.Assign(&column);
    EXPECT_EQ(changes, 2); // the values, then the colour
    HFONT handle = cell.Handle();
    EXPECT_EQ(handle, column.Handle());
    cell.Assign(&column);
    EXPECT_EQ(changes, 2); // nothing differs: no notice, the same handle
    EXPECT_EQ(cell.Handle(), handle);

    TFont equal; // another font of the same values
    equal.SetName(kTestFontName);
    equal.SetColor(clBlue);
    cell.Assign(&equal);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(cell.Handle(), handle);

    equal.SetColor(clRed);
    cell.Assign(&equal);
    EXPECT_EQ(changes, 3);
    // Only the colour differed, so there is one notice and no new handle.
    EXPECT_EQ(cell.Handle(), handle);
    // A null source is an error and not a way to reset the font.
    EXPECT_THROW(cell.Assign(nullptr), rtl::EConvertError);

    // A canvas whose font is assigned an equal font keeps drawing with it.
    TBitmap bmp(6, 13, pf24bit);
    bmp.Canvas()->SetFont(&column);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->TextOut(0, 0, "a");
    bmp.Canvas()->SetFont(&column);
    // The font assigned just before equals the one the canvas had, so nothing was renewed for it.
    // A colour set after that must still reach the drawing: the row below is red and not the blue
    // of the column font.
    bmp.Canvas()->Font()->SetColor(clRed);
    bmp.Canvas()->TextOut(0, 0, "a");
    EXPECT_PIXELS(*bmp.Handle(), Rect(0, 4, 6, 5), (kInk), ".rrrr.\n");
}

TEST(TBrush, GivingAClearBrushAColourMakesItSolid) {
    TBrush b;
    b.SetStyle(bsClear);
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
    // Also with the colour it already has: drawing code sets the colour it wants and expects a solid brush.
    b.SetStyle(bsClear);
    // Returning early because the colour is the same would leave the brush clear here.
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(b.Handle()->Brush.lbStyle, BS_SOLID);
    EXPECT_EQ(b.Handle()->Brush.lbStyle, BS_SOLID);
    b.SetStyle(bsCross);
    EXPECT_EQ(b.Handle()->Brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(b.Handle()->Brush.lbHatch, HS_CROSS);
}

TEST(TCanvas, DrawsWithItsPenBrushAndFontIntoABitmap) {
    TBitmap bmp(8, 5, pf24bit);
    TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(clRed);
    c.Pen()->SetColor(clBlue);
    // The right and bottom bounds are exclusive: (0, 0, 5, 4) covers columns 0 to 4 and rows 0 to
    // 3, with the pen on the edge and the brush inside. FillRect below uses the brush alone and
    // draws no edge.
    c.Rectangle(0, 0, 5, 4);
    c.Brush()->SetColor(clLime);
    c.FillRect({5, 0, 8, 5});
    EXPECT_PIXELS(*bmp.Handle(), Rect(0, 0, 8, 5), (kInk),
                  "bbbbbggg\n"
                  "brrrbggg\n"
                  "brrrbggg\n"
                  "bbbbbggg\n"
                  ".....ggg\n");
    // This mode inverts what is already there and ignores the pen's colour, so the white pixel at
    // (0, 4) turns black.
    c.Pen()->SetMode(pmNot);
    c.MoveTo(0, 4);
    // A line leaves out its end point: pixels 0 and 1 are drawn, and the pen comes to rest at 2.
    c.LineTo(2, 4);
    EXPECT_EQ(c.Pixels(0, 4), clBlack);
    EXPECT_EQ(c.PenPos(), Point(2, 4));
    c.SetPixels(7, 4, clBlack);
    EXPECT_EQ(bmp.Handle()->GetPixel(7, 4), 0u);
}

TEST(TCanvas, TextTakesTheFontColourAndTheBrushDecidesTheBackground) {
    TBitmap bmp(14, 13, pf24bit);
    TCanvas& c = *bmp.Canvas();
    c.Font()->SetName(kTestFontName);
    c.Font()->SetColor(clBlue);
    c.Brush()->SetColor(clRed);
    c.TextOut(0, 0, " a");
    EXPECT_EQ(c.PenPos(), Point(12, 0)); // the pen moves to the end of the text
    // Two characters make 12 columns: six of red for the space, then the letter's four blue pixels
    // with one red column on either side. The last two columns lie beyond the text and stay white.
    EXPECT_PIXELS(*bmp.Handle(), Rect(0, 4, 14, 5), (kInk), "rrrrrrrbbbbr..\n");
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(clBlack);
    c.TextOut(0, 0, "a");
    // With a clear brush only the letter's own pixels change, so the red around them is still that
    // of the first text.
    EXPECT_PIXELS(*bmp.Handle(), Rect(0, 4, 14, 5), (kInk), "rXXXXrrbbbbr..\n");
    EXPECT_EQ(c.TextWidth("abc"), 18);
    EXPECT_EQ(c.TextHeight("abc"), 13);

    TBitmap r(10, 13, pf24bit);
    r.Canvas()->Font()->SetName(kTestFontName);
    r.Canvas()->Brush()->SetColor(clLime);
    // The letter a starts at column 4 and its pixels would fill columns 5 to 8; the rectangle ends
    // before 8, which leaves three of them.
    r.Canvas()->TextRect({0, 0, 8, 13}, 4, 0, "ab"); // the brush fills the rectangle, the text is cut at its edge
    EXPECT_PIXELS(*r.Handle(), Rect(0, 4, 10, 5), (kInk), "gggggXXX..\n");
}

TEST(TCanvas, CopyRectDrawAndTransparentBitmaps) {
    TBitmap src(2, 2, pf24bit);
    src.Canvas()->Brush()->SetColor(clRed);
    src.Canvas()->FillRect({0, 0, 2, 2});
    src.Canvas()->SetPixels(0, 1, clBlue); // bottom-left: the transparent colour
    TBitmap dst(6, 2, pf24bit);
    dst.Canvas()->CopyRect({0, 0, 2, 2}, src.Canvas(), {0, 0, 2, 2});
    dst.Canvas()->Draw(2, 0, &src);
    src.SetTransparent(true);
    // No transparent colour was ever set: it is taken from the bottom-left pixel of the picture.
    EXPECT_EQ(src.TransparentColor(), clBlue);
    dst.Canvas()->Draw(4, 0, &src);
    // Three copies side by side, two columns each: CopyRect, plain Draw, and the transparent Draw,
    // which leaves the white ground where the source is blue.
    EXPECT_PIXELS(*dst.Handle(), Rect(0, 0, 6, 2), (kInk),
                  "rrrrrr\n"
                  "brbr.r\n");
    TBitmap big(4, 4, pf24bit);
    // Has to be switched off again, or the blue part would be missing from the stretched copy,
    // where each source pixel becomes a 2 x 2 block.
    src.SetTransparent(false);
    big.Canvas()->StretchDraw({0, 0, 4, 4}, &src);
    EXPECT_PIXELS(*big.Handle(), Rect(0, 0, 4, 4), (kInk), "rrrr\nrrrr\nbbrr\nbbrr\n");
}

TEST(TCanvas, BrushCopyReplacesOneColourWithTheBrush) {
    TBitmap src(3, 1, pf24bit);
    src.Canvas()->SetPixels(0, 0, clRed);
    src.Canvas()->SetPixels(1, 0, clBlue);
    src.Canvas()->SetPixels(2, 0, clRed);
    TBitmap dst(3, 1, pf24bit);
    dst.Canvas()->Brush()->SetColor(clLime);
    // The last colour names the pixels to replace: red gives way to the lime brush, blue is copied
    // as it is.
    dst.Canvas()->BrushCopy({0, 0, 3, 1}, &src, {0, 0, 3, 1}, clRed);
    EXPECT_PIXELS(*dst.Handle(), Rect(0, 0, 3, 1), (kInk), "gbg\n");
}

TEST(TBitmap, ResizingKeepsThePictureAndFormatsConvert) {
    TBitmap b(2, 2, pf24bit);
    b.Canvas()->SetPixels(1, 1, clRed);
    // The old picture stays at the top left and the added row and column are white.
    b.SetSize(3, 3);
    EXPECT_PIXELS(*b.Handle(), Rect(0, 0, 3, 3), (kInk), "...\n.r.\n...\n");
    // Three bytes for each pixel, in the order blue, green, red: the pixel at x = 1 starts at byte
    // 3 and has its red at byte 5.
    const uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[3], 0);   // blue
    EXPECT_EQ(row[5], 255); // red
    // Valid rows are 0 to 2. The row is checked before a pointer is handed out.
    EXPECT_THROW(b.ScanLine(3), EInvalidGraphicOperation);

    b.SetMonochrome(true);
    EXPECT_EQ(b.PixelFormat(), pf1bit);
    EXPECT_PIXELS(*b.Handle(), Rect(0, 0, 3, 3), (kInk), "...\n.X.\n...\n");
    b.SetPixelFormat(pf8bit);
    EXPECT_EQ(b.Handle()->BitsPerPixel(), 8);
    EXPECT_FALSE(b.Monochrome());

    // Ownership goes to the caller: the bitmap is empty afterwards, and the handle has to be
    // deleted by hand.
    HBITMAP taken = b.ReleaseHandle();
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(taken->Width(), 3);
    DeleteObject(taken);
}

TEST(TBitmap, StreamsHoldOneImageAfterAnother) {
    TBitmap a(2, 1, pf24bit), b(3, 2, pf8bit);
    a.Canvas()->SetPixels(0, 0, clRed);
    rtl::TMemoryStream stream;
    a.SaveToStream(stream);
    b.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap first, second;
    // Loading has to stop exactly at the end of its own image. Reading too far would make the
    // second load start in the wrong place, and the last check of the position catches the same
    // error there.
    first.LoadFromStream(stream);
    second.LoadFromStream(stream);
    EXPECT_EQ(first.Width(), 2);
    EXPECT_EQ(first.PixelFormat(), pf24bit);
    EXPECT_EQ(first.Handle()->GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(second.Width(), 3);
    EXPECT_EQ(second.PixelFormat(), pf8bit);
    EXPECT_EQ(stream.Position(), stream.Size());

    rtl::TMemoryStream junk;
    junk.WriteString("not a bitmap at all");
    junk.SetPosition(0);
    EXPECT_THROW(first.LoadFromStream(junk), EInvalidGraphic);
    EXPECT_EQ(first.Width(), 2); // a failed load leaves the picture
}

TEST(TBitmap, LoadsBitmapResourcesByNumber) {
    TBitmap bitmap;
    bitmap.LoadFromResourceID(OBM_CHECKBOXES);
    EXPECT_EQ(bitmap.Width(), 52);
    EXPECT_EQ(bitmap.Height(), 39);
    try {
        bitmap.LoadFromResourceID(424243);
        FAIL() << "loaded an unknown bitmap";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message, "Resource 424243 not found");
    }
    EXPECT_EQ(bitmap.Width(), 52) << "a failed load keeps the picture";
}

TEST(Jpeg, OurOwnFileDecodesToItsQuadrantsWithinTheCodecsTolerance) {
    TJPEGImage jpeg;
    jpeg.LoadFromFile(testing_support::TestDataDir() + "gdi/quadrants.jpg");
    ASSERT_EQ(jpeg.Width(), 16);
    ASSERT_EQ(jpeg.Height(), 16);
    // One point well inside each 8 x 8 quadrant, away from the borders where neighbouring colours
    // mix. JPEG does not keep colours exactly, so each channel may be off by 12.
    struct Probe {
        int x, y;
        COLORREF expected;
    } probes[] = {
        {3, 3, RGB(255, 0, 0)}, {12, 3, RGB(0, 255, 0)}, {3, 12, RGB(0, 0, 255)}, {12, 12, RGB(255, 255, 255)}};
    for (const auto& p : probes) {
        COLORREF c = jpeg.Bitmap()->Handle()->GetPixel(p.x, p.y);
        EXPECT_NEAR(GetRValue(c), GetRValue(p.expected), 12) << p.x << "," << p.y;
        EXPECT_NEAR(GetGValue(c), GetGValue(p.expected), 12) << p.x << "," << p.y;
        EXPECT_NEAR(GetBValue(c), GetBValue(p.expected), 12) << p.x << "," << p.y;
    }
    rtl::TMemoryStream saved;
    // The saved data is as long as the file it was loaded from. Encoding the decoded pixels afresh
    // would in general give another length.
    jpeg.SaveToStream(saved);
    EXPECT_EQ(
        saved.Size(),
        static_cast<int64_t>(testing_support::ReadFile(testing_support::TestDataDir() + "gdi/quadrants.jpg").size()));

    TBitmap drawn(16, 16, pf24bit);
    drawn.Canvas()->Draw(0, 0, &jpeg);
    EXPECT_NEAR(GetRValue(drawn.Handle()->GetPixel(3, 3)), 255, 12);
}

TEST(Jpeg, DamagedDataRaisesTheJpegError) {
    rtl::TMemoryStream junk;
    // Starts with FF D8, the marker that opens a JPEG file, so the beginning looks right and the
    // damage comes after it.
    junk.WriteString("\xFF\xD8 this is no JPEG");
    junk.SetPosition(0);
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromStream(junk);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix and leaves the error number open.
        EXPECT_EQ(std::string(e.what()).rfind("JPEG error #", 0), 0u) << e.what();
    }
    EXPECT_TRUE(jpeg.Empty());
    EXPECT_THROW(DecodeJpeg(""), EInvalidGraphic);
}

TEST(Jpeg, EncodedPicturesDecodeToTheirPixelsAndTheSamePixelsGiveTheSameBytes) {
    // Four 8 x 8 blocks of flat colour, one per quadrant, in a 24-bit and in a 4-bit image.
    Bitmap deep(16, 16, 24), palette(16, 16, 4);
    // All four belong to the standard 16 colours, so the 4-bit image can hold them exactly. A
    // colour outside that palette would be changed there and break the comparison of the bytes.
    const COLORREF quadrant[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Row of quadrants times two plus column: (12, 3) gives 0 * 2 + 1, the green one. The
            // quadrants coincide with the 8 x 8 blocks in which JPEG works, so each block has a
            // single colour.
            deep.SetPixel(x, y, quadrant[(y / 8) * 2 + x / 8]);
            palette.SetPixel(x, y, quadrant[(y / 8) * 2 + x / 8]);
        }
    std::string bytes = EncodeJpeg(deep, 95);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(EncodeJpeg(deep, 95), bytes);
    EXPECT_EQ(EncodeJpeg(palette, 95), bytes); // any depth: the colours count
    auto back = DecodeJpeg(bytes);
    ASSERT_EQ(back->Width(), 16);
    ASSERT_EQ(back->Height(), 16);
    // Flat blocks without subsampled colour come back close even at their edges.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            COLORREF want = deep.GetPixel(x, y), got = back->GetPixel(x, y);
            ASSERT_NEAR(GetRValue(got), GetRValue(want), 24) << x << "," << y;
            ASSERT_NEAR(GetGValue(got), GetGValue(want), 24) << x << "," << y;
            ASSERT_NEAR(GetBValue(got), GetBValue(want), 24) << x << "," << y;
        }
    // The quality is clamped to 1..100; a lower one makes a smaller file.
    EXPECT_EQ(EncodeJpeg(deep, 0), EncodeJpeg(deep, 1));
    EXPECT_EQ(EncodeJpeg(deep, 250), EncodeJpeg(deep, 100));
    EXPECT_LT(EncodeJpeg(deep, 10).size(), EncodeJpeg(deep, 100).size());
}

TEST(Jpeg, AnEmptyPictureCannotBeEncoded) {
    // A picture counts as empty as soon as one of its sides is zero, not only when both are.
    for (auto size : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
        Bitmap empty(size.first, size.second, 24);
        try {
            EncodeJpeg(empty, 90);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Invalid image size");
        }
    }
}

TEST(Icon, DrawsThroughItsMaskAndSurvivesAFile) {
    Bitmap color(2, 2, 24), mask(2, 2, 1);
    color.SetPixel(0, 0, RGB(255, 0, 0));
    color.SetPixel(1, 1, RGB(0, 0, 255));
    mask.SetRawPixel(1, 0, 1); // transparent: the colour there must be black
    mask.SetRawPixel(0, 1, 1);
    TIcon icon;
    icon.SetHandle(CreateIconIndirect({true, &mask, &color}));
    TBitmap dst(2, 2, pf24bit);
    dst.Canvas()->Brush()->SetColor(clLime);
    dst.Canvas()->FillRect({0, 0, 2, 2});
    dst.Canvas()->Draw(0, 0, &icon);
    // The two masked pixels let the lime ground through; the other two show the icon's colours.
    EXPECT_PIXELS(*dst.Handle(), Rect(0, 0, 2, 2), (kInk), "rg\ngb\n");

    testing_support::TempDir dir;
    icon.SaveToFile(dir / "x.ico");
    TPicture picture;
    picture.LoadFromFile(dir / "x.ico");
    // The extension alone made the picture an icon. The test stops here otherwise, since the
    // drawing below needs the graphic.
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 2);
    TBitmap again(2, 2, pf24bit);
    again.Canvas()->Brush()->SetColor(clLime);
    again.Canvas()->FillRect({0, 0, 2, 2});
    again.Canvas()->Draw(0, 0, picture.Graphic());
    // The same grid as before saving: the mask has to come through the file as well as the
    // colours.
    EXPECT_PIXELS(*again.Handle(), Rect(0, 0, 2, 2), (kInk), "rg\ngb\n");
}

// A picture's file is a whole-file save: a failure halfway keeps the earlier file; the file's mode and a link to it
// stay.
TEST(TGraphic, SavesItsFileWhole) {
    testing_support::ExpectWholeFileSave([](const std::string& Name) { TBitmap(20, 20, pf24bit).SaveToFile(Name); });
}

TEST(TPicture, ChoosesTheKindByExtensionAndBitmapReplacesOtherKinds) {
    testing_support::TempDir dir;
    TBitmap b(3, 2, pf24bit);
    // Written in capitals, because the kind is chosen without regard to the case of the extension.
    b.SaveToFile(dir / "p.BMP");
    TPicture p;
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    p.LoadFromFile(dir / "p.BMP");
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 3);
    p.LoadFromFile(testing_support::TestDataDir() + "gdi/quadrants.jpg");
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr);
    // This call changes the picture: the JPEG is dropped for the new bitmap. It is the third
    // change counted below, after the two loads.
    EXPECT_TRUE(p.Bitmap()->Empty()); // asking for the bitmap of a JPEG picture gives a new, empty bitmap
    EXPECT_GE(changes, 3);

    testing_support::WriteFile(dir / "x.gif", "GIF89a");
    try {
        p.LoadFromFile(dir / "x.gif");
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.gif)");
    }
    rtl::TFileStream jpeg(testing_support::TestDataDir() + "gdi/quadrants.jpg", rtl::fmOpenRead);
    // A stream has no extension and the picture holds an empty bitmap at this point, so the kind
    // has to be recognised from the data.
    p.LoadFromStream(jpeg);
    EXPECT_EQ(p.Width(), 16);
    // Files that fail to load leave the picture it had.
    testing_support::WriteFile(dir / "short.bmp", "BM not really");
    testing_support::WriteFile(dir / "bad.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 10));
    // Two damaged files and one that does not exist. The .bmp names call for another kind of
    // graphic, so the new one must have loaded completely before it takes the place of the JPEG.
    for (const char* bad : {"short.bmp", "bad.jpg", "missing.bmp"}) {
        EXPECT_THROW(p.LoadFromFile(dir / bad), rtl::Exception) << bad;
        EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr) << bad;
        EXPECT_EQ(p.Width(), 16) << bad;
    }
}

} // namespace
} // namespace vcl
