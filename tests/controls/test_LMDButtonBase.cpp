// The button vocabulary's routines: older stored "ExtStyle" names, the tool-button styles, bevel widths, the
// built-in glyph kinds and the face indices of the multimedia buttons.
#include "LibraryDrawing.h"
#include "controls/LMDButtonBase.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads one stored identifier through LMDButtonReadExtStyle, starting from the given style and switch.
std::pair<TLMDUserButtonStyle, bool> ButtonBase_ReadExtStyle(const std::string& ident, TLMDUserButtonStyle style,
                                                             bool xp) {
    rtl::TMemoryStream stream;
    {
        vcl::TWriter writer(stream);
        writer.WriteIdent(ident);
    }
    stream.SetPosition(0);
    vcl::TReader reader(stream);
    LMDButtonReadExtStyle(&reader, style, xp);
    return {style, xp};
}

} // namespace

TEST(LMDButtonReadExtStyle, ThemedNamesSwitchXPOnPlainNamesKeepTheSwitchAndUnknownNamesChangeNothing) {
    struct Case {
        const char* ident;
        bool xpBefore;
        TLMDUserButtonStyle style;
        bool xp;
    } cases[] = {
        {"ubsWinXP", false, ubsWin40, true},
        {"ubsWinXPCombo", false, ubsCombo, true},
        {"ubsWinXPTool", false, ubsExplorer, true},
        {"ubsOffice", false, ubsOffice, false},
        {"ubsOffice", true, ubsOffice, true},
        {"ubsWin40Ext", false, ubsWin40Ext, false},
        {"ubsWin31", true, ubsWin31, true},
        {"ubsWinVista", false, ubsFlat, false}, // no such style: the style read before stays
        {"", true, ubsFlat, true},
    };
    for (const Case& c : cases) {
        const auto [style, xp] = ButtonBase_ReadExtStyle(c.ident, ubsFlat, c.xpBefore);
        EXPECT_EQ(style, c.style) << c.ident;
        EXPECT_EQ(xp, c.xp) << c.ident;
    }
}

TEST(LMDButtonBase, ToolButtonStylesAndBevelWidthsOfEveryStyleInEveryState) {
    struct Case {
        TLMDUserButtonStyle style;
        bool tool;
        int bevel;
    } cases[] = {
        {ubsWin31, false, 3},       {ubsWin40, false, 2},    {ubsDelphi, true, 2},
        {ubsDelphiFlat, true, 2},   {ubsFlat, true, 1},      {ubsFlatUnColored, false, 1},
        {ubsNavigator, true, 2},    {ubsExplorer, true, 1},  {ubsExplorerColored, true, 1},
        {ubsIntegrated, false, 2},  {ubsCombo, false, 1},    {ubsOffice, true, 1},
        {ubsOfficeTransp, true, 1}, {ubsWin40Ext, false, 2},
    };
    static_assert(std::size(cases) == ubsWin40Ext + 1);
    for (const Case& c : cases) {
        EXPECT_EQ(LMDIsXPToolButton(c.style), c.tool) << c.style;
        for (int state = bsUp; state <= bsDefaultEd; ++state)
            EXPECT_EQ(LMDGetButtonBevel(c.style, static_cast<TLMDButtonState>(state)), c.bevel)
                << c.style << " in state " << state;
    }
}

TEST(LMDButtonBase, OlderStyleNamesAndStoredFaceNames) {
    EXPECT_EQ(TLMDNormalBtnStyleString[nbsAutoDetect], "");
    EXPECT_EQ(TLMDNormalBtnStyleString[nbsWin31], "nbsWin31");
    EXPECT_EQ(TLMDNormalBtnStyleString[nbsWin40], "nbsWin40");
    EXPECT_STREQ(IDS_BUTTONFACEINDICESNEW2, "ButtonFaceIndicesNew2");
    EXPECT_EQ(sizeof(TLMDButtonFaceIndices), 72u);
}

TEST(LMDMMFaces, SynchronizeLeavesOnlyUpDownAndWithTheSwitchMouseOverTheirOwnFaces) {
    TLMDButtonFaceIndices faces;
    LMDMMInitFace(faces);
    for (const auto& face : faces) EXPECT_EQ(face, LMDMMReturnFaceIndex(0, 0));
    EXPECT_EQ(LMDMMReturnFaceIndex(3, 7).ListIndex, 3);
    EXPECT_EQ(LMDMMReturnFaceIndex(3, 7).ImageIndex, 7);

    auto numbered = [] {
        TLMDButtonFaceIndices f;
        for (int i = 0; i < kLMDButtonStateCount; ++i) f[i] = LMDMMReturnFaceIndex(i, 10 + i);
        return f;
    };
    const TLMDButtonFaceIndex up{0, 10}, hot{2, 12}, down{4, 14};
    struct Case {
        bool mouseOver;
        TLMDButtonFaceIndices expected;
    } cases[] = {
        {false, {up, up, up, down, down, up, down, down, up}},
        {true, {up, up, hot, down, down, hot, down, down, up}},
    };
    for (const Case& c : cases) {
        faces = numbered();
        LMDMMSynchronize(faces, c.mouseOver);
        for (int state = 0; state < kLMDButtonStateCount; ++state)
            EXPECT_EQ(faces[state], c.expected[state]) << "state " << state << " mouse-over " << c.mouseOver;
    }
}

TEST(LMDGetGlyphKind, EachKindIsItsOwn13By14CellOfTheBuiltInStrip) {
    // A stand-in strip: cell k (from 0) has its kind's ordinal (k + 1) pixels of red along the top row.
    gdi::RegisterBitmapResource(kLMDGlyphKindResource, [] {
        auto strip = std::make_unique<gdi::Bitmap>(8 * kLMDGlyphKindWidth, kLMDGlyphKindHeight, 24);
        for (int y = 0; y < kLMDGlyphKindHeight; ++y)
            for (int x = 0; x < strip->Width(); ++x) strip->SetPixel(x, y, gdi::RGB(255, 255, 255));
        for (int cell = 0; cell < 8; ++cell)
            for (int x = 0; x <= cell; ++x) strip->SetPixel(cell * kLMDGlyphKindWidth + x, 0, gdi::RGB(255, 0, 0));
        return strip;
    });
    for (int kind = gkEllipsis; kind <= gkFont; ++kind) {
        vcl::TBitmap glyph;
        LMDGetGlyphKind(&glyph, static_cast<TLMDGlyphKind>(kind));
        ASSERT_EQ(glyph.Width(), kLMDGlyphKindWidth);
        ASSERT_EQ(glyph.Height(), kLMDGlyphKindHeight);
        int red = 0;
        for (int x = 0; x < kLMDGlyphKindWidth; ++x) red += glyph.Handle()->GetPixel(x, 0) == gdi::RGB(255, 0, 0);
        EXPECT_EQ(red, kind) << "kind " << kind;
    }
    vcl::TBitmap untouched(5, 5);
    LMDGetGlyphKind(&untouched, gkCustom);
    EXPECT_EQ(untouched.Width(), 5) << "the user's own glyph is no built-in one";
    LMDGetGlyphKind(nullptr, gkFile);
}
