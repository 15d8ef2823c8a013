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
#include <vector>

namespace {

// Reads one stored identifier through LMDButtonReadExtStyle, starting from the given style and switch.
std::pair<TLMDUserButtonStyle, bool> ButtonBase_ReadExtStyle(const std::string& ident, TLMDUserButtonStyle style,
                                                             bool xp) {
    rtl::TMemoryStream stream;
    {
        // The inner scope ends the writer before the stream is rewound and read.
        vcl::TWriter writer(stream);
        writer.WriteIdent(ident);
    }
    // Writing leaves the position behind the identifier; without the rewind the reader would find
    // nothing.
    stream.SetPosition(0);
    vcl::TReader reader(stream);
    // Both values are changed in place on the function's own copies, so whatever the reader leaves
    // alone comes back as it was passed in.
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
    // The starting style is ubsFlat because none of the known names in the table yields it, so
    // getting it back proves that nothing was assigned. For example, "ubsWinXPCombo" turns ubsFlat
    // and false into ubsCombo and true, while "ubsOffice" changes the style and keeps either value
    // of the switch.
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
    // Requires as many rows as there are styles from 0 to ubsWin40Ext. A style added behind
    // ubsWin40Ext needs a new bound here as well as a row.
    static_assert(std::size(cases) == ubsWin40Ext + 1);
    for (const Case& c : cases) {
        EXPECT_EQ(LMDIsXPToolButton(c.style), c.tool) << c.style;
        // The bevel depends on the style alone, so the same width is expected in each state.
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
    // 72 bytes are nine faces of 8 bytes, each a ListIndex and an ImageIndex of 4 bytes. A further
    // state or a wider index would change the size.
    EXPECT_EQ(sizeof(TLMDButtonFaceIndices), 72u);
}

TEST(LMDMMFaces, SynchronizeLeavesOnlyUpDownAndWithTheSwitchMouseOverTheirOwnFaces) {
    TLMDButtonFaceIndices faces;
    LMDMMInitFace(faces);
    for (const auto& face : faces) EXPECT_EQ(face, LMDMMReturnFaceIndex(0, 0));
    EXPECT_EQ(LMDMMReturnFaceIndex(3, 7).ListIndex, 3);
    EXPECT_EQ(LMDMMReturnFaceIndex(3, 7).ImageIndex, 7);

    // Gives each state a pair of its own, (i, 10 + i), so that a face copied to another state
    // still tells where it came from.
    auto numbered = [] {
        TLMDButtonFaceIndices f;
        for (int i = 0; i < kLMDButtonStateCount; ++i) f[i] = LMDMMReturnFaceIndex(i, 10 + i);
        return f;
    };
    // The numbered faces of states 0, 2 and 4, the only ones that may remain after synchronizing.
    const TLMDButtonFaceIndex up{0, 10}, hot{2, 12}, down{4, 14};
    struct Case {
        bool mouseOver;
        TLMDButtonFaceIndices expected;
    } cases[] = {
        {false, {up, up, up, down, down, up, down, down, up}},
        {true, {up, up, hot, down, down, hot, down, down, up}},
    };
    for (const Case& c : cases) {
        // Synchronizing overwrites the faces in place, so each case needs a fresh set. Without the
        // switch, states 3, 4, 6 and 7 take the face of state 4 and the others that of state 0;
        // with it, states 2 and 5 show the face of state 2 instead.
        faces = numbered();
        LMDMMSynchronize(faces, c.mouseOver);
        for (int state = 0; state < kLMDButtonStateCount; ++state)
            EXPECT_EQ(faces[state], c.expected[state]) << "state " << state << " mouse-over " << c.mouseOver;
    }
}

TEST(LMDGetGlyphKind, EachKindIsItsOwn13By14PictureOfTheBuiltInStrip) {
    // The strip is the library's own picture (data/pictures/lmd_glyph_kinds.bmp): every kind is a symbol of its own on
    // the transparent colour, which the glyph takes from the bottom-left pixel.
    std::vector<std::vector<gdi::COLORREF>> pictures;
    for (int kind = gkEllipsis; kind <= gkFont; ++kind) {
        vcl::TBitmap glyph;
        LMDGetGlyphKind(&glyph, static_cast<TLMDGlyphKind>(kind));
        // The size is asserted, not just expected, because the loops below read pixels over the
        // full width and height.
        ASSERT_EQ(glyph.Width(), kLMDGlyphKindWidth) << "kind " << kind;
        ASSERT_EQ(glyph.Height(), kLMDGlyphKindHeight) << "kind " << kind;
        EXPECT_EQ(gdi::ColorToRGB(glyph.TransparentColor()), gdi::ColorToRGB(gdi::clFuchsia)) << "kind " << kind;
        std::vector<gdi::COLORREF> pixels;
        int drawn = 0;
        for (int y = 0; y < kLMDGlyphKindHeight; ++y)
            for (int x = 0; x < kLMDGlyphKindWidth; ++x) {
                pixels.push_back(glyph.Handle()->GetPixel(x, y));
                drawn += pixels.back() != gdi::ColorToRGB(gdi::clFuchsia);
            }
        // The ellipsis sets the minimum: three dots, each two pixels wide and two rows high, make
        // 12 pixels.
        EXPECT_GE(drawn, 12) << "kind " << kind << " shows a symbol";
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(pixels, pictures[other]) << "kinds " << other + 1 << " and " << kind << " look alike";
        // Stored only after the comparison, so a picture is compared with the earlier kinds and
        // not with itself.
        pictures.push_back(pixels);
    }
    // Known points: the ellipsis is three dots on rows 9 and 10; the file's sheet starts in column 2.
    vcl::TBitmap ellipsis, file;
    LMDGetGlyphKind(&ellipsis, gkEllipsis);
    LMDGetGlyphKind(&file, gkFile);
    std::string row;
    for (int x = 0; x < kLMDGlyphKindWidth; ++x) row += ellipsis.Handle()->GetPixel(x, 9) == 0 ? 'K' : '.';
    EXPECT_EQ(row, "..KK.KK.KK...");
    // Column 1 still has the background and column 2 is black, which fixes the left edge of the
    // sheet.
    EXPECT_EQ(file.Handle()->GetPixel(1, 5), gdi::ColorToRGB(gdi::clFuchsia));
    EXPECT_EQ(file.Handle()->GetPixel(2, 5), gdi::ColorToRGB(gdi::clBlack));

    // 5 by 5 differs from the built-in size, so a glyph loaded by mistake would show in the width.
    vcl::TBitmap untouched(5, 5);
    LMDGetGlyphKind(&untouched, gkCustom);
    EXPECT_EQ(untouched.Width(), 5) << "the user's own glyph is no built-in one";
    // A null glyph has to be accepted without effect; the check is that the call returns.
    LMDGetGlyphKind(nullptr, gkFile);
}
