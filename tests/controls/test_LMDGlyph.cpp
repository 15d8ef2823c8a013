// Per-state glyph images: how a strip of one to five images is read, which images are derived (grey, disabled) in
// the standard and the explorer style, when the images are released, and the shared strips of equal-size glyphs
// freed with their last user (and the cache with the last glyph).
#include "LibraryDrawing.h"
#include "controls/LMDGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using gdi::COLORREF;
using gdi::RGB;
using vcl::TBitmap;

namespace {

const COLORREF kGlyphRed = RGB(255, 0, 0), kGlyphLime = RGB(0, 255, 0), kGlyphBlue = RGB(0, 0, 255),
               kGlyphYellow = RGB(255, 255, 0), kGlyphOlive = RGB(128, 128, 0);
const COLORREF kGlyphImageColors[] = {kGlyphRed, kGlyphLime, kGlyphBlue, kGlyphYellow, kGlyphOlive};

// A strip of `count` square images, `height` pixels high, in the colours above, each with a transparent (fuchsia)
// left column and one black pixel at (2, 1), the dark outline the disabled rendering embosses.
std::unique_ptr<TBitmap> Glyph_Strip(int count, int height = 4) {
    auto bmp = std::make_unique<TBitmap>(count * height, height, vcl::pf24bit);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < height; ++x) {
                const COLORREF color = x == 0             ? RGB(255, 0, 255)
                                       : x == 2 && y == 1 ? RGB(0, 0, 0)
                                                          : kGlyphImageColors[i % 5];
                bmp->Handle()->SetPixel(i * height + x, y, color);
            }
    return bmp;
}

// The state's image as the glyph hands it out.
std::unique_ptr<TBitmap> Glyph_StateImage(TLMDGlyph& glyph, TLMDButtonState state) {
    auto bmp = std::make_unique<TBitmap>();
    glyph.GetStateBitmap(state, bmp.get());
    return bmp;
}

COLORREF Glyph_Centre(TLMDGlyph& glyph, TLMDButtonState state) {
    auto bmp = Glyph_StateImage(glyph, state);
    return bmp->Empty() ? RGB(1, 2, 3) : bmp->Handle()->GetPixel(1, 1);
}

bool Glyph_IsGrey(COLORREF c) {
    return gdi::GetRValue(c) == gdi::GetGValue(c) && gdi::GetGValue(c) == gdi::GetBValue(c);
}

class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LMDGlyphCache, nullptr) << "a glyph of another test is still alive"; }
    void TearDown() override { EXPECT_EQ(LMDGlyphCache, nullptr) << "the last glyph frees the cache"; }
};

} // namespace

TEST_F(GlyphTest, TheImageCountFollowsStripsOfUpToFiveSquaresAndOtherWidthsKeepIt) {
    struct Case {
        int width, height, countBefore, count;
    } cases[] = {
        {16, 4, 1, 4},                              // four squares
        {20, 4, 1, 5}, {4, 4, 3, 1}, {24, 4, 2, 1}, // six squares are one wide picture
        {10, 4, 3, 3},                              // no whole number of squares
        {3, 4, 2, 2},                               // narrower than high
    };
    for (const Case& c : cases) {
        TLMDGlyph glyph;
        glyph.SetNumGlyphs(static_cast<TLMDNumGlyphs>(c.countBefore));
        TBitmap picture(c.width, c.height, vcl::pf24bit);
        glyph.SetGlyph(&picture);
        EXPECT_EQ(glyph.NumGlyphs(), c.count) << c.width << " x " << c.height;
    }
    TLMDGlyph glyph;
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.NumGlyphs(), 1) << "a count of 0 is ignored";
}

TEST_F(GlyphTest, EachStateShowsItsOwnImageOrTheOneItFallsBackTo) {
    // 'D' a derived disabled image, 'G' a derived grey image; otherwise the image colour the state shows.
    constexpr COLORREF D = 1, G = 2;
    struct Case {
        int images;
        TLMDGlyphStyle style;
        COLORREF expected[kLMDButtonStateCount]; // bsUp .. bsDefaultEd
    } cases[] = {
        {1, gsStandard, {kGlyphRed, D, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, D, kGlyphRed}},
        {2,
         gsStandard,
         {kGlyphRed, kGlyphLime, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphLime, kGlyphRed}},
        {4,
         gsStandard,
         {kGlyphRed, kGlyphLime, kGlyphBlue, kGlyphYellow, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphLime, kGlyphRed}},
        {5,
         gsStandard,
         {kGlyphRed, kGlyphLime, kGlyphBlue, kGlyphYellow, kGlyphOlive, kGlyphRed, kGlyphRed, kGlyphLime, kGlyphRed}},
        {1, gsExplorer, {G, D, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, kGlyphRed, D, kGlyphRed}},
        {3,
         gsExplorer,
         {G, kGlyphLime, kGlyphBlue, kGlyphBlue, kGlyphBlue, kGlyphBlue, kGlyphRed, kGlyphLime,
          kGlyphBlue}}, // no down image: image 0
        {5,
         gsExplorer,
         {G, kGlyphLime, kGlyphBlue, kGlyphYellow, kGlyphOlive, kGlyphBlue, kGlyphOlive, kGlyphLime, kGlyphBlue}},
    };
    for (const Case& c : cases) {
        TLMDGlyph glyph;
        glyph.SetStyle(c.style);
        glyph.SetGlyph(Glyph_Strip(c.images).get());
        ASSERT_EQ(glyph.NumGlyphs(), c.images);
        for (int s = 0; s < kLMDButtonStateCount; ++s) {
            const auto state = static_cast<TLMDButtonState>(s);
            const COLORREF centre = Glyph_Centre(glyph, state);
            const std::string where =
                std::to_string(c.images) + " images, style " + std::to_string(c.style) + ", state " + std::to_string(s);
            if (c.expected[s] == G) {
                EXPECT_TRUE(Glyph_IsGrey(centre) && centre != RGB(0, 0, 0)) << where << ": " << std::hex << centre;
            } else if (c.expected[s] == D) {
                // The black outline embossed: shadow on it, highlight one pixel right and down.
                auto image = Glyph_StateImage(glyph, state);
                EXPECT_EQ(image->Handle()->GetPixel(2, 1), gdi::ColorToRGB(gdi::clBtnShadow)) << where;
                EXPECT_EQ(image->Handle()->GetPixel(3, 2), gdi::ColorToRGB(gdi::clBtnHighlight)) << where;
            } else {
                EXPECT_EQ(centre, c.expected[s]) << where;
            }
        }
    }
}

TEST_F(GlyphTest, StatesThatShowTheSameImageShareOneCell) {
    TLMDGlyph glyph;
    glyph.SetGlyph(Glyph_Strip(1).get());
    const int up = glyph.GetButtonGlyph(bsUp);
    EXPECT_EQ(glyph.GetButtonGlyph(bsDown), up);
    EXPECT_EQ(glyph.GetButtonGlyph(bsDefaultEd), up);
    const int disabled = glyph.GetButtonGlyph(bsDisabledUp);
    EXPECT_NE(disabled, up);
    EXPECT_EQ(glyph.GetButtonGlyph(bsDisabledDown), disabled);
    EXPECT_EQ(glyph.GlyphList()->Count(), 2);
    auto image = Glyph_StateImage(glyph, bsUp);
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 4);
}

TEST_F(GlyphTest, WithoutAPictureEveryStateHasNoImageAndTheTargetIsLeftAlone) {
    TLMDGlyph glyph;
    TBitmap target(7, 3);
    for (int s = 0; s < kLMDButtonStateCount; ++s) {
        EXPECT_EQ(glyph.GetButtonGlyph(static_cast<TLMDButtonState>(s)), -1);
        glyph.GetStateBitmap(static_cast<TLMDButtonState>(s), &target);
    }
    EXPECT_EQ(target.Width(), 7);
    glyph.SetGlyph(Glyph_Strip(1).get());
    EXPECT_NE(glyph.GetButtonGlyph(bsUp), -1);
    glyph.SetGlyph(nullptr);
    EXPECT_TRUE(glyph.Glyph()->Empty());
    EXPECT_EQ(glyph.GetButtonGlyph(bsUp), -1);
    EXPECT_EQ(glyph.GlyphList(), nullptr);
}

TEST_F(GlyphTest, APictureNarrowerThanItsKeptImageCountShowsNothingInsteadOfFailing) {
    TLMDGlyph glyph;
    glyph.SetGlyph(Glyph_Strip(5).get());
    TBitmap narrow(3, 2, vcl::pf24bit); // no whole number of squares: the count of 5 stays
    glyph.SetGlyph(&narrow);
    ASSERT_EQ(glyph.NumGlyphs(), 5);
    EXPECT_EQ(glyph.GetButtonGlyph(bsUp), -1);
    EXPECT_EQ(glyph.GetButtonGlyph(bsDisabledUp), -1);
}

TEST_F(GlyphTest, ChangingThePictureTheCountOrTheStyleReleasesTheImagesAndOnlyThePictureNotifies) {
    TLMDGlyph glyph;
    int changes = 0;
    vcl::TObject* sender = nullptr;
    glyph.OnChange = [&](vcl::TObject* s) {
        ++changes;
        sender = s;
    };
    glyph.SetGlyph(Glyph_Strip(2).get());
    EXPECT_GE(changes, 1);
    EXPECT_EQ(sender, &glyph);
    EXPECT_EQ(Glyph_Centre(glyph, bsDisabledUp), kGlyphLime);

    changes = 0;
    glyph.Glyph()->Assign(Glyph_Strip(3).get()); // straight into the picture, as a form's loader does
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(glyph.GlyphList(), nullptr) << "the old images are released";
    EXPECT_EQ(glyph.NumGlyphs(), 2) << "only SetGlyph reads the count from the picture";
    EXPECT_EQ(Glyph_Centre(glyph, bsDisabledUp), kGlyphLime);

    glyph.SetNumGlyphs(1);
    EXPECT_EQ(glyph.GlyphList(), nullptr);
    EXPECT_EQ(Glyph_StateImage(glyph, bsUp)->Width(), 12) << "one image of the whole picture";
    glyph.SetStyle(gsExplorer);
    EXPECT_EQ(glyph.GlyphList(), nullptr);
    EXPECT_TRUE(Glyph_IsGrey(Glyph_Centre(glyph, bsUp)));
    EXPECT_EQ(changes, 1);
}

TEST_F(GlyphTest, EqualSizeGlyphsShareOneStripThatTheLastUserFreesAndFreedCellsAreReused) {
    auto first = std::make_unique<TLMDGlyph>();
    auto second = std::make_unique<TLMDGlyph>();
    first->SetGlyph(Glyph_Strip(1).get());
    second->SetGlyph(Glyph_Strip(2).get()); // 8 x 4: two 4 x 4 images
    first->GetButtonGlyph(bsUp);
    first->GetButtonGlyph(bsDisabledUp);
    second->GetButtonGlyph(bsUp);
    ASSERT_NE(first->GlyphList(), nullptr);
    EXPECT_EQ(first->GlyphList(), second->GlyphList());
    EXPECT_EQ(LMDGlyphCache->ListCount(), 1);
    TLMDGlyphList* shared = first->GlyphList();
    EXPECT_EQ(shared->Count(), 3);
    const int stripWidth = shared->UsedWidth();

    // A glyph of another size gets a strip of its own.
    TLMDGlyph tall;
    tall.SetGlyph(Glyph_Strip(1, 6).get());
    tall.GetButtonGlyph(bsUp);
    EXPECT_NE(tall.GlyphList(), shared);
    EXPECT_EQ(LMDGlyphCache->ListCount(), 2);
    tall.SetGlyph(nullptr);
    EXPECT_EQ(LMDGlyphCache->ListCount(), 1) << "the strip without live cells is gone";

    first.reset();
    EXPECT_EQ(shared->Count(), 1);
    EXPECT_EQ(Glyph_Centre(*second, bsUp), kGlyphRed) << "the other glyph's image is intact";

    // The two freed cells take the next glyph's images: the strip does not grow.
    TLMDGlyph third;
    third.SetGlyph(Glyph_Strip(1).get());
    third.GetButtonGlyph(bsUp);
    third.GetButtonGlyph(bsDisabledUp);
    EXPECT_EQ(third.GlyphList(), shared);
    EXPECT_EQ(shared->UsedWidth(), stripWidth);
    EXPECT_EQ(Glyph_Centre(third, bsUp), kGlyphRed);
    EXPECT_EQ(Glyph_Centre(*second, bsDisabledUp), kGlyphLime);

    second.reset();
    third.Init();
    EXPECT_EQ(LMDGlyphCache->ListCount(), 0);
    // the cache itself goes with the last glyph (TearDown)
}

TEST_F(GlyphTest, TheCacheComesBackForAGlyphThatOutlivedItsFreeing) {
    auto keeper = std::make_unique<TLMDGlyph>();
    { TLMDGlyph passing; } // finds the cache empty and frees it
    EXPECT_EQ(LMDGlyphCache, nullptr);
    keeper->SetGlyph(Glyph_Strip(1).get());
    EXPECT_EQ(Glyph_Centre(*keeper, bsUp), kGlyphRed);
    EXPECT_NE(LMDGlyphCache, nullptr);
    keeper.reset();
}

TEST_F(GlyphTest, CaptionAndStateImageAreDrawnTogetherWithTheImageTransparent) {
    TLMDGlyph glyph;
    glyph.SetGlyph(Glyph_Strip(2).get());
    controls_test::Paper paper(20, 10, gdi::clWhite);
    glyph.DrawButtonGlyphAndText(paper.c(), "", nullptr, paper.all(), bsDisabledUp, nullptr, {}, false, 0);
    int lime = 0, fuchsia = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            lime += paper.at(x, y) == kGlyphLime;
            fuchsia += paper.at(x, y) == RGB(255, 0, 255);
        }
    EXPECT_EQ(lime, 11) << "the disabled state's own image";
    EXPECT_EQ(fuchsia, 0) << "its transparent column is not drawn";

    TLMDGlyph empty;
    controls_test::Paper blank(20, 10, gdi::clWhite);
    empty.DrawButtonGlyphAndText(blank.c(), "", nullptr, blank.all(), bsUp, nullptr, {}, false, 0);
    EXPECT_EQ(blank.at(10, 5), RGB(255, 255, 255));
}
