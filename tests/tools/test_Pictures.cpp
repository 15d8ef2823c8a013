// The program's own pictures: the committed files are what tools/pictures makes, and they are what the image list and
// the forms expect (the strip's layout and transparent colour, the index list, the pictures' sizes).
#include "platform/gdi/Pictures.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/TestSupport.h"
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
