// The dock button: where it goes beside its control, how it follows the control's moves, sizes, showing, hiding and
// enabling and the re-creation of its window, the control following the button, the refusal of a second dock button,
// and the filter panel's buttons, which dock to nothing and are plain push buttons.
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDDockButton.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>

namespace buttons_test {
namespace {

// The expected rectangles in the tests below come from these numbers: E spans 10 to 110 across and
// 20 to 41 down. Changing them means working out the bounds again.
constexpr std::string_view kDockForm = R"(object F: TButtonsForm
  Width = 400
  Height = 200
  object E: TEdit
    Left = 10
    Top = 20
    Width = 100
    Height = 21
  end
end
)";

class DockTest : public ButtonsTest {
public:
    // Both classes must be registered before a form description that names them is read.
    DockTest() { RegisterClasses<TEdit, TLMDDockButton>(); }
    TEdit* edit = nullptr;
    TLMDDockButton* button = nullptr;
    // Position and size adjustment are set before the control, so the docking at SetControl
    // already works with them. Hook().SetBoolean takes an index: 0 is the size adjustment here, 1
    // switches docking on and off and 2 is ReflectOwnChanges in later tests. The form owns the
    // button, and each call sets edit and button anew.
    void ShowDocked(TLMDDockPosition Position = dpRight, bool AdjustSize = true) {
        Show(kDockForm);
        edit = Find<TEdit>("E");
        button = new TLMDDockButton(form());
        button->SetName("D");
        button->SetParent(form());
        button->Hook().SetPosition(Position);
        button->Hook().SetBoolean(0, AdjustSize);
        button->Hook().SetControl(edit);
        app.pump();
    }
};

TEST_F(DockTest, TheButtonGoesBesideItsControl) {
    struct Case {
        TLMDDockPosition position;
        bool adjustSize;
        gdi::TRect bounds;
    };
    // The button is 22 by 22 by itself and keeps one pixel of distance. To the right of E that
    // gives a left edge of 110 + 1 = 111 and a right edge of 133. With adjustment it takes the
    // control's height at the sides (bottom 41 instead of 42) and its width above and below (right
    // 110 instead of 32). Left and top positions may be negative, as 10 - 1 - 22 = -13 shows.
    const Case cases[] = {
        {dpRight, true, {111, 20, 133, 41}}, {dpRight, false, {111, 20, 133, 42}}, {dpLeft, true, {-13, 20, 9, 41}},
        {dpBottom, true, {10, 42, 110, 64}}, {dpBottom, false, {10, 42, 32, 64}},  {dpTop, true, {10, -3, 110, 19}},
    };
    for (const Case& k : cases) {
        // The last digit of the trace is the adjustSize flag, the digits before it the position.
        SCOPED_TRACE(static_cast<int>(k.position) * 10 + k.adjustSize);
        ShowDocked(k.position, k.adjustSize);
        EXPECT_EQ(button->BoundsRect(), k.bounds);
    }
}

TEST_F(DockTest, TheButtonFollowsItsControl) {
    ShowDocked();
    ASSERT_TRUE(button->Hook().Hooked());
    edit->SetBounds(50, 60, 80, 30);
    app.pump();
    // The left edge is 50 + 80 + 1 = 131; the button keeps its width of 22 and takes the new
    // height of 30.
    EXPECT_EQ(button->BoundsRect(), (gdi::TRect{131, 60, 153, 90})) << "moved and sized with it";

    edit->SetVisible(false);
    app.pump();
    EXPECT_FALSE(button->Visible()) << "hidden with it";
    // The control moves while both are hidden, so showing it again has to place the button afresh:
    // 70 + 80 + 1 = 151.
    edit->SetLeft(70);
    edit->SetVisible(true);
    app.pump();
    EXPECT_TRUE(button->Visible()) << "shown with it";
    EXPECT_EQ(button->Left(), 151) << "and placed where the control is now";

    edit->SetEnabled(false);
    app.pump();
    EXPECT_FALSE(button->Enabled());
    edit->SetEnabled(true);
    app.pump();
    EXPECT_TRUE(button->Enabled());
}

TEST_F(DockTest, TheControlFollowsTheButtonWhenTheButtonMoves) {
    ShowDocked();
    // The rule runs backwards here: the control's right edge becomes 200 - 1 = 199, and with its
    // width of 100 kept, its left edge 99. It takes over top and height as well. No pump stands
    // between, so the control must have moved when SetBounds returns.
    button->SetBounds(200, 100, 22, 30);
    EXPECT_EQ(edit->BoundsRect(), (gdi::TRect{99, 100, 199, 130}));
    button->Hook().SetBoolean(2, false);
    // A control that still followed would land at 250 - 1 - 100 = 149.
    button->SetBounds(250, 100, 22, 30);
    EXPECT_EQ(edit->Left(), 99) << "without ReflectOwnChanges the control stays";
}

TEST_F(DockTest, AnAlignedControlIsNotFollowed) {
    ShowDocked();
    const gdi::TRect before = button->BoundsRect();
    // Aligning moves and stretches the edit, which would drag a following button along; its bounds
    // must stay as they were.
    edit->SetAlign(alBottom);
    app.pump();
    EXPECT_EQ(button->BoundsRect(), before);
}

TEST_F(DockTest, ASecondDockButtonOnTheSameControlIsRefused) {
    ShowDocked();
    auto* second = new TLMDDockButton(form());
    second->SetName("D2");
    second->SetParent(form());
    try {
        second->Hook().SetControl(edit);
        FAIL() << "no dock error";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Only one LMDDockXXXX per control is allowed."), std::string::npos);
        // The message names D, the button already docked, and not D2, which asked. The colon keeps
        // "D2:" from matching.
        EXPECT_NE(std::string(e.what()).find("Component D:"), std::string::npos) << e.what();
    }
    // The refused button must be left without control and hook, as if SetControl had not been
    // called.
    EXPECT_EQ(second->Hook().Control(), nullptr);
    EXPECT_FALSE(second->Hook().Hooked());
    edit->SetLeft(30);
    app.pump();
    EXPECT_EQ(button->Left(), 131) << "the first one still follows";
}

TEST_F(DockTest, ANewWindowOfTheControlIsHookedAgain) {
    ShowDocked();
    // The hook belongs to a window, and the control gets a new one here. Without hooking again,
    // the move to 40 below would go unnoticed and the button would stay at 111 instead of 40 + 100
    // + 1 = 141.
    edit->RecreateWnd();
    app.pump();
    ASSERT_TRUE(button->Hook().Hooked());
    edit->SetLeft(40);
    app.pump();
    EXPECT_EQ(button->Left(), 141);
}

TEST_F(DockTest, UndockingAndFreeingTheControlLeaveThePlainButton) {
    ShowDocked();
    button->Hook().SetBoolean(1, false);
    EXPECT_FALSE(button->Hook().Hooked());
    edit->SetLeft(40);
    app.pump();
    EXPECT_EQ(button->Left(), 111) << "undocked, the button stays";
    button->Hook().SetBoolean(1, true);
    // Docking again places the button at once, without a pump, from the position the edit took in
    // the meantime.
    EXPECT_EQ(button->Left(), 141) << "docked again it goes beside the control";

    // The button must drop its pointer to the control when that is freed, and still work as a
    // button afterwards.
    Free(edit);
    app.pump();
    EXPECT_EQ(button->Hook().Control(), nullptr);
    button->OnClick = [](TObject*) { Log().push_back("click D"); };
    input.click(button->Handle(), {5, 5});
    EXPECT_EQ(Log(), Lines{"click D"});
}

TEST_F(DockTest, AButtonThatDocksToNothingIsAPlainButton) {
    Show(kDockForm);
    auto* plain = new TLMDDockButton(form());
    plain->SetParent(form());
    plain->SetBounds(200, 100, 70, 22);
    plain->OnClick = [](TObject*) { Log().push_back("click plain"); };
    app.pump();
    // With no control, neither position nor size is adjusted: 200 + 70 = 270 and 100 + 22 = 122.
    EXPECT_EQ(plain->BoundsRect(), (gdi::TRect{200, 100, 270, 122}));
    input.click(plain->Handle(), {5, 5});
    EXPECT_EQ(Log(), Lines{"click plain"});
}

// The filter panel's "Default" button as its description stores it: no control to dock to. A range field before it
// in tab order takes the focus as the panel shows.
constexpr std::string_view kFilterPanel = R"(object F: TButtonsForm
  Width = 300
  Height = 100
  object Def: TLMDDockButton
    Tag = 301
    Left = 20
    Top = 20
    Width = 70
    Height = 22
    Caption = 'Default '
    CtlXP = False
    GlyphKind = gkFile
    TabOrder = 1
    OnClick = Clicked
  end
  object Range: TEdit
    Left = 20
    Top = 60
    Width = 100
    Height = 21
    TabOrder = 0
  end
end
)";

TEST_F(DockTest, TheFilterPanelsDefaultButtonIsAPlainPushButton) {
    Show(kFilterPanel);
    auto* def = Find<TLMDDockButton>("Def");
    EXPECT_EQ(def->Control(), nullptr);
    EXPECT_EQ(def->ButtonStyle(), ubsWin40);
    EXPECT_EQ(def->GlyphKind(), gkFile);
    EXPECT_EQ(def->Tag, 301);
    EXPECT_EQ(def->BoundsRect(), (gdi::TRect{20, 20, 90, 42})) << "stays where the description put it";
    SavePng(def, "dock_button_filter_default", 3);
    const gdi::testing::Legend legend{
        {gdi::clBtnFace, '.'}, {gdi::clBtnHighlight, 'w'}, {gdi::cl3DDkShadow, 'd'}, {gdi::clBlack, '#'}};
    // One row of pixels over the full width of 70 is enough to tell the raised face from the
    // focused frame.
    const gdi::TRect topEdge{0, 0, 70, 1};
    // The last pixel of the row already belongs to the dark right edge, hence 69 light ones and
    // one dark.
    EXPECT_EQ(Grid(def, legend, &topEdge), std::string(69, 'w') + "d\n") << "the raised Win40 face";
    def->Click();
    // The click from the user also moves the focus from Range to the button, which the second grid
    // depends on; the first grid had to be taken before it.
    input.click(def->Handle(), {30, 10});
    EXPECT_EQ(Log(), (Lines{"click Def", "click Def"})) << "a click from code and one from the user";
    app.pump();
    SavePng(def, "dock_button_filter_default_focused", 3);
    EXPECT_EQ(Grid(def, legend, &topEdge), std::string(70, 'd') + "\n") << "focused, the dark default frame";
}

} // namespace
} // namespace buttons_test
