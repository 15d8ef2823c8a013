// The program's own pictures: the committed files are what tools/pictures makes, and they are what the image list and
// the forms expect (the strip's layout and transparent colour, the index list, the pictures' sizes).
#include "platform/gdi/Pictures.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/TestSupport.h"
#include "tools/pictures/Png.h"
#include "tools/pictures/ProgramPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using testing_support::ReadFile;

namespace {

const std::string PicturesDir = std::string(MORVENNA_DATA_DIR) + "pictures/";

// The index list's entries: "<index> <meaning>" lines, comments left out.
std::vector<std::pair<std::string, std::string>> IndexEntries() {
    rtl::TStringList lines;
    lines.LoadFromFile(PicturesDir + "common_glyfx16.txt");
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        size_t blank = line.find(' ');
        entries.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
    }
    return entries;
}

} // namespace

TEST(CommittedPictures, AreByteForByteWhatTheToolMakesAndNothingElse) {
    std::set<std::string> made;
    for (const auto& file : pictures::PictureFiles()) {
        made.insert(file.Name);
        EXPECT_TRUE(ReadFile(PicturesDir + file.Name) == file.Bytes)
            << file.Name << " differs from what tools/pictures makes: run build/tools/pictures/pictures data/pictures";
    }
    auto listed = rtl::ListFiles(PicturesDir, "*");
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), made);
}

TEST(GlyphStrip, HoldsOneSixteenColourGlyphPerListedIndexInTheImageListsTransparentColour) {
    vcl::TBitmap strip;
    strip.LoadFromFile(PicturesDir + "common_glyfx16.bmp");
    auto entries = IndexEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(strip.Width(), static_cast<int>(entries.size()) * pictures::GlyphSize);
    EXPECT_EQ(strip.Height(), pictures::GlyphSize);
    EXPECT_EQ(strip.Handle()->BitsPerPixel(), 4);
    // A bitmap that takes its transparent colour from the bottom-left pixel finds the one the strip is masked with.
    EXPECT_EQ(strip.TransparentColor(), pictures::GlyphTransparentColor);

    const gdi::Bitmap& pixels = *strip.Handle();
    std::set<std::string> drawings;
    for (int g = 0; g * pictures::GlyphSize < strip.Width(); ++g) {
        std::string drawing;
        int opaque = 0;
        for (int y = 0; y < pictures::GlyphSize; ++y)
            for (int x = 0; x < pictures::GlyphSize; ++x) {
                gdi::COLORREF c = pixels.GetPixel(g * pictures::GlyphSize + x, y);
                opaque += c != pictures::GlyphTransparentColor;
                drawing += rtl::IntToStr(static_cast<int>(c)) + ",";
            }
        EXPECT_EQ(pixels.GetPixel(g * pictures::GlyphSize, pictures::GlyphSize - 1), pictures::GlyphTransparentColor)
            << "glyph " << g;
        // Neither an empty square nor a full one: every glyph shows a shape the mask can cut out.
        EXPECT_GT(opaque, 40) << "glyph " << g;
        EXPECT_LT(opaque, pictures::GlyphSize * pictures::GlyphSize) << "glyph " << g;
        EXPECT_TRUE(drawings.insert(drawing).second) << "glyph " << g << " repeats an earlier one";
    }
}

TEST(GlyphIndexList, NamesTheIndexesInOrderWithCopyAndWebPageAtTheImagesTheGridMenusUse) {
    auto entries = IndexEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, rtl::IntToStr(static_cast<int>(i)));
        EXPECT_FALSE(entries[i].second.empty()) << i;
    }
    ASSERT_GT(entries.size(), 13u);
    EXPECT_NE(entries[12].second.find("(Copy1;"), std::string::npos) << entries[12].second;
    EXPECT_NE(entries[13].second.find("(SaveTicketsToHTML1;"), std::string::npos) << entries[13].second;
}

TEST(ProgramJpegs, LoadAsJpegPicturesOfTheirSizes) {
    struct Case {
        const char* Name;
        int Width, Height;
    };
    for (Case c : {Case{"splash.jpg", 302, 287}, Case{"about.jpg", pictures::AboutWidth, pictures::AboutHeight}}) {
        vcl::TPicture picture;
        picture.LoadFromFile(PicturesDir + c.Name);
        EXPECT_NE(dynamic_cast<vcl::TJPEGImage*>(picture.Graphic()), nullptr) << c.Name;
        EXPECT_EQ(picture.Width(), c.Width) << c.Name;
        EXPECT_EQ(picture.Height(), c.Height) << c.Name;
    }
}

TEST(PreviewPng, WritesTheRowsWithTheStandardChecksums) {
    gdi::Bitmap image(2, 2, 24);
    image.SetPixel(0, 0, gdi::RGB(255, 0, 0));
    image.SetPixel(1, 0, gdi::RGB(0, 255, 0));
    image.SetPixel(0, 1, gdi::RGB(0, 0, 255));
    image.SetPixel(1, 1, gdi::RGB(255, 255, 255));
    // Signature; IHDR 2 x 2, 8-bit RGB, and its CRC; IDAT: a zlib stream of one stored block holding the two rows
    // (each led by filter type 0), then their Adler-32; IEND.
    const std::string expected(
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A"
        "\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xFD\xD4\x9A\x73"
        "\x00\x00\x00\x19\x49\x44\x41\x54\x78\x01\x01\x0E\x00\xF1\xFF"
        "\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x1F\xEE\x05\xFB\xDE\xDD\xEC\x2B"
        "\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
        82);
    EXPECT_TRUE(pictures::EncodePng(image) == expected);
}

TEST(PreviewPng, SplitsLargeImagesIntoStoredBlocksOfAtMost65535Bytes) {
    gdi::Bitmap image(160, 160, 24); // 160 rows of 481 bytes: two blocks
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) image.SetPixel(x, y, gdi::RGB(x, y, (x + y) & 0xFF));
    std::string png = pictures::EncodePng(image);
    // The IDAT chunk follows the signature and the IHDR chunk.
    ASSERT_EQ(png.substr(37, 4), "IDAT");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    std::string zlib = png.substr(41, be32(33));
    ASSERT_EQ(zlib.substr(0, 2), "\x78\x01");
    std::string rows;
    std::vector<size_t> blocks;
    size_t at = 2;
    for (bool last = false; !last;) {
        ASSERT_LT(at + 5, zlib.size());
        unsigned char head = static_cast<unsigned char>(zlib[at]);
        last = head & 1;
        ASSERT_EQ(head >> 1, 0) << "a stored block";
        size_t len = static_cast<unsigned char>(zlib[at + 1]) | static_cast<unsigned char>(zlib[at + 2]) << 8;
        size_t nlen = static_cast<unsigned char>(zlib[at + 3]) | static_cast<unsigned char>(zlib[at + 4]) << 8;
        ASSERT_EQ(len ^ 0xFFFF, nlen);
        rows += zlib.substr(at + 5, len);
        blocks.push_back(len);
        at += 5 + len;
    }
    EXPECT_EQ(at + 4, zlib.size()); // the Adler-32 ends the stream
    EXPECT_EQ(blocks, (std::vector<size_t>{65535, 160 * 481 - 65535}));
    ASSERT_EQ(rows.size(), 160u * 481u);
    for (int y : {0, 100, 159})
        for (int x : {0, 77, 159}) {
            size_t p = static_cast<size_t>(y) * 481;
            ASSERT_EQ(rows[p], '\0') << "filter type of row " << y;
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 1 + 3 * x]), x);
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 2 + 3 * x]), y);
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 3 + 3 * x]), (x + y) & 0xFF);
        }
}
