// The HTML style stacks: the values a piece gets with nothing pushed, base-font fallbacks, and levels closed past
// their opening.
#include "controls/LMDHTMLStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLStyle, GivesADefaultPieceTheEmptyValues) {
    TLMDHTMLStyle style;
    TLMDText piece("x", nullptr);
    // Set before the call so that a face overwritten with an empty string would show up; the other
    // fields are simply expected to come out at their defaults.
    piece.FontName = "Kept";
    style.SetStyle(&piece);
    EXPECT_EQ(piece.FontSize, "10");
    EXPECT_EQ(piece.FontName, "Kept") << "without a face in force the piece keeps its own";
    EXPECT_EQ(piece.Color, gdi::clDefault);
    EXPECT_TRUE(piece.Style.Empty());
    EXPECT_EQ(piece.TextStyle, tsNormal);
    EXPECT_EQ(piece.LightColor, gdi::clBtnHighlight);
    EXPECT_EQ(piece.ShadowColor, gdi::clBtnShadow);
    EXPECT_EQ(piece.LightDepth, 1);
    EXPECT_EQ(piece.ShadowDepth, 1);
    EXPECT_EQ(piece.Subscript, ssNone);
    EXPECT_FALSE(piece.IsLink);
}

// One style object carries its open areas through the whole test, so the order of the steps
// matters.
TEST(HTMLStyle, FallsBackToTheBaseFontAndPopsWhatWasPushed) {
    TLMDHTMLStyle style;
    style.OpenBaseFontColorArea(gdi::clGreen);
    style.OpenBaseFontFaceArea("Base");
    style.OpenBaseFontSizeArea("16");
    style.OpenSubscriptStyleArea(ssSubscript);
    style.OpenLinkArea();
    style.OpenHREFArea("target");
    TLMDText piece("x", nullptr);
    style.SetStyle(&piece);
    EXPECT_EQ(piece.Color, gdi::clGreen) << "a base colour colours a piece without a font colour";
    EXPECT_EQ(piece.FontName, "Base");
    EXPECT_EQ(piece.FontSize, "16");
    EXPECT_EQ(piece.Subscript, ssSubscript);
    EXPECT_TRUE(piece.IsLink);
    EXPECT_EQ(piece.Link, "target");

    // The base areas are still open here, so red over green and "Own" over "Base" show that a
    // font's own value wins.
    style.OpenFontColorArea(gdi::clRed);
    style.OpenFontFaceArea("Own");
    style.SetStyle(&piece);
    EXPECT_EQ(piece.Color, gdi::clRed);
    EXPECT_EQ(piece.FontName, "Own");

    style.CloseFontColorArea();
    style.CloseFontColorArea(); // one more than was opened: nothing happens
    // The base colour is still green, yet the getter answers clDefault: it reports the font colour
    // alone, and the fallback shows only in SetStyle.
    EXPECT_EQ(style.GetFontColor(), gdi::clDefault);
    // The cast wraps before the call: 300 - 256 = 44.
    style.OpenShadowDepthArea(static_cast<uint8_t>(300));
    EXPECT_EQ(style.GetShadowDepth(), 44) << "depths are bytes";
    // Base size "16" and the link area were never closed, so Clear has to drop them itself.
    style.Clear();
    EXPECT_EQ(style.GetBaseFontSize(), "10");
    EXPECT_EQ(style.GetLink(), 0);
}

} // namespace
