// Surfaces: pixel formats, conversion and BMP files; the pixel grid the drawing tests read them with.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

// Checks how pixels are stored in a surface and how they survive a trip through BMP bytes. Writes
// go in through SetPixel and come back through GetPixel, RawPixel or the row bytes, so a test can
// tell the logical colour from the stored value. The file tests pass WriteBmp output, or bytes
// built by hand, to ReadBmp. The last test covers the text pictures that compare a surface with
// rows of legend letters.
TEST(Bitmap, ScanLinesAreBgrRowsPaddedToFourBytes) {
    Bitmap b(3, 2, 24);
    // Three pixels of 3 bytes make 9, rounded up to 12. The 33-pixel row of 1 bit needs 5 bytes
    // and rounds up to 8.
    EXPECT_EQ(b.Stride(), 12);
    b.SetPixel(1, 1, RGB(10, 20, 30));
    const uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[3], 30); // blue first
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(b.GetPixel(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(Bitmap(33, 1, 1).Stride(), 8);
}

// Storing rounds to the nearest colour: at 8 bits, 100, 150 and 200 land on 102, 153 and 204,
// multiples of 51.
TEST(Bitmap, EveryDepthStoresTheNearestColourItCanHold) {
    struct Case {
        int bpp;
        COLORREF in, out;
    } cases[] = {
        {1, RGB(200, 200, 200), RGB(255, 255, 255)},
        {1, RGB(100, 100, 100), RGB(0, 0, 0)},
        {4, RGB(250, 5, 5), RGB(255, 0, 0)},
        {4, RGB(190, 190, 190), RGB(192, 192, 192)},
        {8, RGB(100, 150, 200), RGB(102, 153, 204)},
        {24, RGB(1, 2, 3), RGB(1, 2, 3)},
        {32, RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        Bitmap b(9, 3, c.bpp);
        // Column 8 starts a new byte at 1 and 4 bits, so a wrong byte index would show here.
        b.SetPixel(8, 2, c.in);
        EXPECT_EQ(b.GetPixel(8, 2), c.out) << c.bpp << " bits";
        // Nothing fills the bitmap first, so this also relies on a new one reading as black.
        EXPECT_EQ(b.GetPixel(7, 2), RGB(0, 0, 0)) << c.bpp << " bits: neighbour untouched";
    }
}

TEST(Bitmap, MonochromeConversionKeepsWhiteAsOneAndEverythingElseAsZero) {
    Bitmap b(3, 1, 24);
    b.SetPixel(0, 0, RGB(255, 255, 255));
    // One step short of white must give 0. Conversion tests for exact white, unlike SetPixel at 1
    // bit, which turns a grey of 200 white.
    b.SetPixel(1, 0, RGB(254, 255, 255));
    b.SetPixel(2, 0, RGB(0, 0, 0));
    auto mono = b.Converted(1);
    EXPECT_EQ(mono->RawPixel(0, 0), 1u);
    EXPECT_EQ(mono->RawPixel(1, 0), 0u);
    EXPECT_EQ(mono->RawPixel(2, 0), 0u);
}

TEST(Bitmap, BadSizesAndDepthsRaise) {
    EXPECT_THROW(Bitmap(-1, 1, 24), EInvalidGraphic);
    EXPECT_THROW(Bitmap(1, 1, 7), EInvalidGraphic);
    // Depth and height are valid here, so the width limit alone decides the exception type.
    EXPECT_THROW(Bitmap(kMaxSurfaceSide + 1, 1, 1), EOutOfResources);
}

TEST(BmpFile, EveryDepthSurvivesAWriteAndARead) {
    for (int bpp : {1, 4, 8, 24, 32}) {
        Bitmap b(5, 3, bpp);
        b.SetPixel(0, 0, RGB(255, 255, 255));
        // Opposite corners are set, so rows read back upside down would not match. One bit cannot
        // hold red, hence white there.
        b.SetPixel(4, 2, bpp == 1 ? RGB(255, 255, 255) : RGB(255, 0, 0));
        auto back = Bitmap::ReadBmp(b.WriteBmp());
        ASSERT_EQ(back->BitsPerPixel(), bpp);
        ASSERT_EQ(back->Width(), 5);
        ASSERT_EQ(back->Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back->GetPixel(x, y), b.GetPixel(x, y)) << bpp << " " << x << "," << y;
    }
}

TEST(BmpFile, ReadsTopDownFilesSixteenBitsAndRle8) {
    // A 2x2 16-bit (5-5-5) top-down file: red, green / blue, white.
    std::string f = "BM";
    auto put32 = [&](uint32_t v) {
        // BMP fields are little-endian, so the lowest byte goes first.
        for (int i = 0; i < 4; ++i) f.push_back(char(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        f.push_back(char(v));
        f.push_back(char(v >> 8));
    };
    put32(0);
    put32(0);
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    put32(54);
    put32(40);
    put32(2);
    // A negative height marks the rows as stored top first.
    put32(uint32_t(-2));
    put16(1);
    put16(16);
    put32(0);
    put32(8);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    // Five bits per channel, red highest: 0x7C00 is red 31, which must widen to a full 255.
    put16(0x7C00);
    put16(0x03E0);
    put16(0x001F);
    put16(0x7FFF);
    auto b = Bitmap::ReadBmp(f);
    EXPECT_EQ(b->GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b->GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(b->GetPixel(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(b->GetPixel(1, 1), RGB(255, 255, 255));

    // RLE8, 4x2 bottom-up: row 0 (bottom) = 4 x index 1; row 1 (top) = absolute 0,1,0 then index 1.
    f = "BM";
    put32(0);
    put32(0);
    // Two palette entries of 4 bytes sit between the headers and the pixels.
    put32(54 + 8);
    put32(40);
    put32(4);
    put32(2);
    put16(1);
    put16(8);
    put32(1);
    put32(0);
    put32(0);
    put32(0);
    put32(2);
    put32(0);
    put32(0x000000);
    put32(0xFFFFFF); // table: black, white
    // In order: a run of four 1s, end of line, three literal indices 0, 1, 0 with a pad byte to
    // keep an even length, a run of one 1, end of bitmap. Without the pad the next pair would be
    // misread.
    const unsigned char rle[] = {4, 1, 0, 0, 0, 3, 0, 1, 0, 0, 1, 1, 0, 1};
    f.append(reinterpret_cast<const char*>(rle), sizeof rle);
    b = Bitmap::ReadBmp(f);
    EXPECT_EQ(b->GetPixel(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(b->GetPixel(3, 1), RGB(255, 255, 255));
    EXPECT_EQ(b->GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(b->GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(b->GetPixel(3, 0), RGB(255, 255, 255));
}

TEST(BmpFile, DamagedFilesRaiseTheFrameworkMessage) {
    Bitmap b(4, 4, 24);
    std::string good = b.WriteBmp();
    // The 60-byte cut keeps the 54 header bytes but 6 of the 48 pixel bytes.
    std::string cases[] = {"", "BM", good.substr(0, 60), "XX" + good.substr(2), good};
    // Offset 28 is 14 bytes of file header plus 14 into the info header.
    cases[4][28] = 7; // bits per pixel 7
    for (const auto& c : cases) {
        try {
            Bitmap::ReadBmp(c);
            ADD_FAILURE() << "no error for a file of " << c.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid");
        }
    }
}

TEST(PixelGrid, LettersFromTheLegendAndAFailureShowsBothPictures) {
    Bitmap b(3, 2, 24);
    b.Fill(RGB(255, 255, 255));
    b.SetPixel(0, 0, RGB(0, 0, 0));
    b.SetPixel(2, 1, RGB(1, 2, 3)); // not in the legend
    const testing::Legend legend{{clBlack, 'X'}, {clWhite, '.'}};
    // Pixels outside the surface show as blanks.
    EXPECT_EQ(testing::RenderGrid(b, Rect(0, 0, 4, 2), legend), "X.. \n..? \n");
    EXPECT_TRUE(testing::PixelsMatch(b, Rect(0, 0, 3, 2), legend, "X..\n..?\n"));

    ::testing::AssertionResult r = testing::PixelsMatch(b, Rect(0, 0, 3, 2), legend, "X..\n...\n");
    // The message is worth reading only after a mismatch, so a match stops the test here.
    ASSERT_FALSE(r);
    std::string message = r.message();
    EXPECT_NE(message.find("expected"), std::string::npos) << message;
    EXPECT_NE(message.find("actual"), std::string::npos) << message;
    // The same first row unmarked, the differing second row marked, with both versions on it.
    EXPECT_NE(message.find("\n  X..   "), std::string::npos) << message;
    EXPECT_NE(message.find("\n> ...   "), std::string::npos) << message;
    EXPECT_NE(message.find("..?"), std::string::npos) << message;
    // A picture with a missing row fails too.
    EXPECT_FALSE(testing::PixelsMatch(b, Rect(0, 0, 3, 2), legend, "X..\n"));
}

} // namespace
} // namespace gdi
