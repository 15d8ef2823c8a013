// Speed buttons and bit buttons: groups that keep one button down, clicks with the mouse (and none when the press is
// dragged away), accelerators, the kinds of bit buttons, and a bit button's glyph and keys.
#include "StdCtrlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Buttons.h"

namespace ctltest {
namespace {

// The descriptions name their classes as text, so both button classes are registered before a test
// shows one.
class ButtonsTest : public StdCtrlsTest {
protected:
    ButtonsTest() { RegisterClasses<TSpeedButton, TBitBtn>(); }
};

// Along the top of the root, A covers x 0 to 20, B 20 to 40 and C 60 to 100. A and B share group 1
// with A down at the start. C sets no group and has the accelerator G.
constexpr std::string_view kSpeed = R"(object Root: TTestRoot
  Width = 200
  Height = 60
  Font.Name = 'Test Box'
  object A: TSpeedButton
    Left = 0
    Width = 20
    Height = 20
    GroupIndex = 1
    Down = True
    OnClick = Clicked
  end
  object B: TSpeedButton
    Left = 20
    Width = 20
    Height = 20
    GroupIndex = 1
    OnClick = Clicked
  end
  object C: TSpeedButton
    Left = 60
    Width = 40
    Height = 20
    Caption = '&Go'
    OnClick = Clicked
  end
end
)";

TEST_F(ButtonsTest, SpeedButtonsOfAGroupKeepOneDown) {
    Show(kSpeed);
    auto* a = Find<TSpeedButton>("A");
    auto* b = Find<TSpeedButton>("B");
    // The point is in the root's coordinates, and x 30 falls on B.
    input.click(root()->Handle(), {30, 10});
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // The down button stays down when clicked again, unless the group allows all up.
    input.click(root()->Handle(), {30, 10});
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    input.click(root()->Handle(), {30, 10});
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(a->AllowAllUp() && a->Down());
    // The handler runs for all three clicks, including the second, which left the button as it
    // was.
    EXPECT_EQ(Events(), (Lines{"click B", "click B", "click B"}));
}

// The press is at x 70, inside C. The pointer then moves to (150, 40), which is off the button but
// still within the root, so the button comes up before the release and no click follows.
TEST_F(ButtonsTest, ASpeedButtonClicksOnlyWhenReleasedOverIt) {
    Show(kSpeed);
    auto* c = Find<TSpeedButton>("C");
    input.moveTo(root()->Handle(), {70, 10});
    input.press();
    EXPECT_EQ(c->State(), TButtonState::bsDown);
    input.moveTo(root()->Handle(), {150, 40});
    EXPECT_EQ(c->State(), TButtonState::bsUp);
    input.release();
    EXPECT_TRUE(Events().empty());
    // Alt+G clicks without the mouse, and its event is the only one, which also confirms that the
    // dragged press left none.
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_EQ(Events(), (Lines{"click C"}));
}

TEST_F(ButtonsTest, AKindGivesTheStandardCaptionResultAndDefaults) {
    struct Case {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    const Case cases[] = {{bkOK, "OK", mrOk, true, false},
                          {bkCancel, "Cancel", mrCancel, false, true},
                          {bkYes, "&Yes", mrYes, true, false},
                          {bkNo, "&No", mrNo, false, true},
                          {bkRetry, "&Retry", mrRetry, false, false}};
    for (const Case& c : cases) {
        // The button has no owner that would free it, so the smart pointer does so in each round.
        TObjectPtr<TBitBtn> button(New<TBitBtn>(nullptr));
        button->SetKind(c.kind);
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(button->Default(), c.isDefault);
        EXPECT_EQ(button->Cancel(), c.isCancel);
    }
    // A description's own caption stays.
    Show(R"(object Root: TTestRoot
  object Ok: TBitBtn
    Caption = 'Ok(&Y)'
    Kind = bkOK
  end
end
)");
    // The description gives Caption before Kind, so the kind is set on a button that already has a
    // text: it keeps that text and still takes the modal result.
    EXPECT_EQ(Find<TBitBtn>("Ok")->Caption(), "Ok(&Y)");
    EXPECT_EQ(Find<TBitBtn>("Ok")->ModalResult(), mrOk);
}

// The button is compared pixel by pixel, then clicked in three ways.
TEST_F(ButtonsTest, ABitButtonDrawsItsGlyphAndClicksLikeAButton) {
    Show(R"(object Root: TTestRoot
  Width = 100
  Height = 60
  Color = clBtnFace
  Font.Name = 'Test Box'
  object Bit: TBitBtn
    Left = 2
    Top = 2
    Width = 20
    Height = 16
    OnClick = Clicked
  end
end
)");
    auto* bit = Find<TBitBtn>("Bit");
    // A red square with a transparent (fuchsia, the bottom-left pixel) frame.
    TBitmap glyph(6, 6);
    glyph.Canvas()->Brush()->SetColor(gdi::clFuchsia);
    glyph.Canvas()->FillRect({0, 0, 6, 6});
    glyph.Canvas()->Brush()->SetColor(gdi::clRed);
    // The right and bottom edges are not filled, so this leaves a red square of 4 by 4 inside a
    // fuchsia frame one pixel wide.
    glyph.Canvas()->FillRect({1, 1, 5, 5});
    bit->SetGlyph(&glyph);
    app.pump();
    // The rectangle is the button's own, 20 by 16 from (2, 2). The 6 by 6 glyph is centred at
    // column (20 - 6) / 2 = 7 and row (16 - 6) / 2 = 5, and its frame is not drawn, so the red
    // starts at column 8 and row 6.
    EXPECT_PIXELS(*surface(), gdi::Rect(2, 2, 22, 18),
                  ({{gdi::clBtnFace, '.'},
                    {gdi::clWhite, 'W'},
                    {gdi::clRed, 'R'},
                    {gdi::clBtnShadow, 'S'},
                    {gdi::cl3DDkShadow, 'D'}}),
                  "WWWWWWWWWWWWWWWWWWWD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.......RRRR......SD\n"
                  "W.......RRRR......SD\n"
                  "W.......RRRR......SD\n"
                  "W.......RRRR......SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "W.................SD\n"
                  "WSSSSSSSSSSSSSSSSSSD\n"
                  "DDDDDDDDDDDDDDDDDDDD\n");
    input.click(bit->Handle(), {5, 5});
    input.tap(wm::VK_SPACE);
    input.tap(wm::VK_RETURN);
    // One line each for the mouse, the space bar and Return.
    EXPECT_EQ(Events(), (Lines{"click Bit", "click Bit", "click Bit"}));
}

} // namespace
} // namespace ctltest
