// The speed button: how its look switches transparency and the glyph style, where the content sits in each state
// and bevel, the faces it paints (up, down, the split strip with its arrow) and the stored older "Style" property.
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDGlyph.h"
#include "controls/LMDSpeedButton.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Streaming.h"

#include <functional>
#include <optional>

namespace buttons_test {
namespace {

using gdi::testing::Legend;

// CtlXP is off so that the tests see the classic bevels, whose pixels they compare. The form also
// brings the popup menu that the split button test looks up as "Menu".
const std::string kOne = ButtonsFormWithMenu(200, 120, R"(  object S: TLMDSpeedButton
    Left = 8
    Top = 8
    Width = 16
    Height = 16
    CtlXP = False
    OnClick = Clicked
  end
)");

class SpeedButtonTest : public ButtonsTest {
public:
    // Null until ShowOne has run. It is looked up afresh on each call, so a test that shows the
    // form again must not keep the earlier pointer.
    TLMDSpeedButton* s = nullptr;
    void ShowOne() {
        Show(kOne);
        s = Find<TLMDSpeedButton>("S");
    }
    // A 6 x 6 glyph: a 4 x 4 red square on olive (the glyph's transparent colour is its bottom-left pixel).
    void GiveRedGlyph(int Size = 6, int Border = 1) {
        TBitmap picture(Size, Size, pf24bit);
        // Olive covers the whole picture first, so the bottom-left pixel keeps that colour as long
        // as Border is at least 1. With a border of 0 that pixel would be red, and red would
        // become the transparent colour.
        picture.Canvas()->Brush()->SetColor(gdi::clOlive);
        picture.Canvas()->FillRect({0, 0, Size, Size});
        picture.Canvas()->Brush()->SetColor(gdi::clRed);
        // Right and bottom are exclusive: size 6 with border 1 fills 1 to 4 in both directions, a
        // 4 x 4 square.
        picture.Canvas()->FillRect({Border, Border, Size - Border, Size - Border});
        s->SetGlyph(&picture);
        // RedBox and Grid read painted pixels, so the new glyph has to reach the surface before a
        // test looks at it.
        app.pump();
    }
    // The bounding box of the red pixels in the button.
    gdi::TRect RedBox() {
        const gdi::TRect r = InSurface(s);
        // The box starts inside out. If no red pixel is found, Right stays at -1, left of Left at
        // 1000, and the rectangle counts as empty, which the action test relies on.
        gdi::TRect box{1000, 1000, -1, -1};
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (surface().GetPixel(r.Left + x, r.Top + y) == gdi::ColorToRGB(gdi::clRed)) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    // The far edges are exclusive, hence the 1 added: red in columns 4 to 7 gives
                    // Left 4 and Right 8. Coordinates are relative to the button, not the surface.
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
};

TEST_F(SpeedButtonTest, TheGlyphTakesItsActionsPicture) {
    ShowOne();
    TBitmap red(8, 8, pf24bit); // a red square on white, the glyph's transparent colour
    red.Canvas()->Brush()->SetColor(gdi::clWhite);
    red.Canvas()->FillRect({0, 0, 8, 8});
    red.Canvas()->Brush()->SetColor(gdi::clRed);
    red.Canvas()->FillRect({2, 2, 6, 6});
    const bases_test::PicturedAction pictured = bases_test::MakePicturedAction(form(), red);
    auto* actions = pictured.actions;
    s->SetAction(pictured.action);
    // The 8 x 8 size can only have come from the action's picture, as the button was shown without
    // a glyph. The assertion stops the test before the pixel checks if nothing arrived.
    ASSERT_EQ(s->GetGlyph()->Width(), 8);
    EXPECT_EQ(s->GetGlyph()->Height(), 8);
    app.pump();
    EXPECT_FALSE(gdi::IsRectEmpty(RedBox())) << "the picture is drawn";

    // A second pictured action brings its own picture, and setting it again keeps it.
    vcl::TAction* second = bases_test::MakeOneColourAction(form(), gdi::clBlue);
    // The second round assigns the action the button already has; the glyph must neither vanish
    // nor change.
    for (int time = 1; time <= 2; ++time) {
        s->SetAction(second);
        ASSERT_FALSE(s->GetGlyph()->Empty()) << "set " << time << " times";
        EXPECT_EQ(s->GetGlyph()->Handle()->GetPixel(4, 4), gdi::ColorToRGB(gdi::clBlue)) << "set " << time << " times";
    }

    auto* plain = new vcl::TAction(form());
    // The action shares the list that worked before, so the image index is the one thing that
    // makes its picture invalid.
    plain->SetActionList(actions);
    plain->SetImageIndex(3); // past the list's end
    s->SetAction(plain);
    EXPECT_TRUE(s->GetGlyph()->Empty()) << "an action without a valid picture clears the glyph";
}

TEST_F(SpeedButtonTest, TheLookSwitchesTransparencyAndTheGlyphStyle) {
    struct Case {
        const char* name;
        // The order matters because a look is applied on top of the one before it: Win40 after
        // Explorer has to undo the transparency.
        std::vector<TLMDUserButtonStyle> styles; // set in order
        bool transparent;
        TLMDGlyphStyle glyph;
    };
    const Case cases[] = {
        {"explorer is transparent with a grey glyph", {ubsExplorer}, true, gsExplorer},
        {"back to Win40 is opaque again", {ubsExplorer, ubsWin40}, false, gsStandard},
        {"office transparent", {ubsOfficeTransp}, true, gsStandard},
        {"explorer coloured keeps its glyph coloured", {ubsExplorerColored}, true, gsStandard},
        {"flat leaves transparency as it was", {ubsWin40, ubsFlat}, false, gsStandard},
        {"flat after explorer is opaque", {ubsExplorer, ubsFlat}, false, gsStandard},
        {"navigator greys the glyph", {ubsNavigator}, false, gsExplorer},
        {"flat uncoloured greys it too", {ubsFlatUnColored}, false, gsExplorer},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh button for each case keeps one case's style from leaking into the next.
        ShowOne();
        for (TLMDUserButtonStyle style : k.styles) s->SetStyle(style);
        EXPECT_EQ(s->Transparent(), k.transparent);
        // csOpaque tells the parent that the control covers its whole area. It has to be the
        // reverse of Transparent, or the background behind a transparent button would not be
        // painted.
        EXPECT_EQ(s->ControlStyle().Contains(csOpaque), !k.transparent);
        EXPECT_EQ(s->Glyph()->Style(), k.glyph);
    }
}

TEST_F(SpeedButtonTest, APushedButtonsContentMovesOnePixelInsideItsBevel) {
    struct Case {
        TLMDUserButtonStyle style;
        // Frame width in pixels for this look, subtracted from the glyph's position to leave its
        // distance from the inner edge.
        int bevel;
    };
    const Case cases[] = {{ubsWin31, 3}, {ubsWin40, 2}, {ubsFlat, 1}, {ubsDelphi, 2}};
    std::optional<gdi::TPoint> inside; // where the glyph sits inside the bevel, the same for every look
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.style));
        ShowOne();
        s->SetStyle(k.style);
        // Aligned to the top left, the glyph's position follows from the bevel and not from
        // centring in the space left over.
        s->ButtonLayout()->SetAlignment(agTopLeft);
        GiveRedGlyph();
        const gdi::TRect up = RedBox();
        const gdi::TPoint offset{up.Left - k.bevel, up.Top - k.bevel};
        // The first look sets the reference distance and the later ones are compared with it, so
        // no absolute position is written into the test.
        if (!inside) inside = offset;
        EXPECT_EQ(offset, *inside);
        PressAt(s, {8, 8});
        app.pump();
        const gdi::TRect down = RedBox();
        EXPECT_EQ(down.Left, up.Left + 1);
        EXPECT_EQ(down.Top, up.Top + 1);
        // The mouse button has to be up again before the next round shows a new form and presses
        // there.
        input.release();
    }
}

// One letter per system colour, shared by the pixel pictures below. The glyph's olive border has
// no letter because it is transparent and the face shows through.
const Legend kFace{{gdi::clBtnFace, '.'}, {gdi::clBtnHighlight, 'w'}, {gdi::clBtnShadow, 's'}, {gdi::cl3DDkShadow, 'd'},
                   {gdi::clBlack, '#'},   {gdi::clRed, 'r'},          {gdi::cl3DLight, 'l'}};

TEST_F(SpeedButtonTest, Win40FacesUpAndDown) {
    ShowOne();
    s->SetBounds(8, 8, 10, 10);
    // Size 4 with border 1 leaves a 2 x 2 red square, the "rr" pair in two rows of the pictures.
    GiveRedGlyph(4, 1);
    // The mouse must be off the button so that the picture shows its resting state.
    MoveAway();
    app.pump();
    // Raised: highlight along the top and left, the dark outer line at the right and bottom with
    // the shadow just inside it. Pressed, the dark and shadow lines move to the top and left.
    EXPECT_EQ(Grid(s, kFace), "wwwwwwwwwd\n"
                              "w.......sd\n"
                              "w.......sd\n"
                              "w.......sd\n"
                              "w.rr....sd\n"
                              "w.rr....sd\n"
                              "w.......sd\n"
                              "w.......sd\n"
                              "wssssssssd\n"
                              "dddddddddd\n");
    PressAt(s, {4, 4});
    app.pump();
    SavePng(s, "speed_button_win40_down", 8);
    // Sunken, the glyph one pixel right and down.
    EXPECT_EQ(Grid(s, kFace), "dddddddddw\n"
                              "dsssssss.w\n"
                              "ds.......w\n"
                              "ds.......w\n"
                              "ds.......w\n"
                              "ds.rr....w\n"
                              "ds.rr....w\n"
                              "ds.......w\n"
                              "d........w\n"
                              "wwwwwwwwww\n");
}

TEST_F(SpeedButtonTest, TheSplitStripShowsAThreePixelBlackArrow) {
    ShowOne();
    s->SetBounds(8, 8, 20, 14);
    s->SetDropDown(Find<TLoggedPopupMenu>("Menu"));
    s->SetDropDownCombo(true); // 32 wide: the strip is the right 12 pixels
    MoveAway();
    app.pump();
    SavePng(s, "speed_button_split", 8);
    // Cuts out the 12 columns of the strip and rows 5 to 8. The arrow narrows from 5 to 3 to 1
    // pixels over three rows, and the fourth row shows that it ends there. The "w" in front is the
    // strip's own left edge, and "sd" is the button's right bevel.
    const gdi::TRect arrowRows{20, 5, 32, 9};
    EXPECT_EQ(Grid(s, kFace, &arrowRows), "w...#####.sd\n"
                                          "w....###..sd\n"
                                          "w.....#...sd\n"
                                          "w.........sd\n");
}

TEST_F(SpeedButtonTest, TheOlderStoredStyleIsReadIntoButtonStyle) {
    struct Case {
        const char* ident;
        TLMDUserButtonStyle style;
        bool xp;
    };
    // The XP tool look is stored as ubsExplorer plus CtlXP, and an unknown name falls back to
    // ubsWin40 instead of failing the load.
    const Case cases[] = {
        {"ubsFlat", ubsFlat, false}, {"ubsWinXPTool", ubsExplorer, true}, {"nonsense", ubsWin40, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ident);
        // CtlXP is stored as False ahead of Style, so where it ends up True, reading Style must
        // have switched it on.
        const std::string description = std::string(R"(object F: TButtonsForm
  object S: TLMDSpeedButton
    CtlXP = False
    Style = )") + k.ident + R"(
  end
end
)";
        Show(description);
        auto* b = Find<TLMDSpeedButton>("S");
        EXPECT_EQ(b->ButtonStyle(), k.style);
        EXPECT_EQ(b->CtlXP(), k.xp);
    }
}

TEST_F(SpeedButtonTest, AGlyphIsStoredOnlyForACustomKindWithoutAnImageList) {
    ShowOne();
    GiveRedGlyph();
    EXPECT_TRUE(s->GlyphStored());
    // Leaving the custom kind drops the picture set above, so there is nothing of the user's left
    // to store.
    s->SetGlyphKind(gkEllipsis);
    EXPECT_FALSE(s->GlyphStored());
    EXPECT_EQ(s->Glyph()->Glyph()->Empty(), true) << "changing the kind clears the glyph";
}

} // namespace
} // namespace buttons_test
