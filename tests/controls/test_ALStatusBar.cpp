// The framework's status bar and the one that holds child controls: where the panels and the grip lie (and when the
// grip shows), what a panel's frame and text look like, owner-drawn panels, the grip sizing the form, and the draw-
// range bar with its labels and boxes on it.
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/ALStatusBar.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// The widths add up to 240 of the form's 400 pixels, so the tests can tell a last panel that
// stretches from one that keeps its own 60. The three panels also differ in bevel: the default
// one, pbRaised and pbNone.
constexpr const char* kPanels = R"(object F: TBasesForm
  ClientWidth = 400
  ClientHeight = 150
  Font.Name = 'Test Box'
  object Bar: TStatusBar
    Panels = <
      item
        Text = 'Ready'
        Width = 80
      end
      item
        Alignment = taCenter
        Bevel = pbRaised
        Style = psOwnerDraw
        Width = 100
      end
      item
        Text = 'Last'
        Bevel = pbNone
        Width = 60
      end>
  end
end
)";

// The draw-range bar of the main window: 30 high, with labels and two boxes on it.
constexpr const char* kDrawRange = R"(object F: TBasesForm
  ClientWidth = 500
  ClientHeight = 150
  Font.Name = 'Test Box'
  object Range: TALStatusBar
    Height = 30
    Panels = <>
    object Count: TLabel
      Left = 8
      Top = 9
      Caption = '1234'
    end
    object FromLabel: TLabel
      Left = 60
      Top = 9
      Caption = 'From:'
    end
    object FromBox: TComboBox
      Left = 100
      Top = 4
      Width = 96
      Style = csDropDownList
    end
    object ToLabel: TLabel
      Left = 210
      Top = 9
      Caption = 'To:'
    end
    object ToBox: TComboBox
      Left = 240
      Top = 4
      Width = 96
      Style = csDropDownList
    end
  end
end
)";

class FrameworkStatusBarTest : public LibraryControlsTest {
protected:
    // Makes the classes that kDrawRange names known before a test body calls Show on that text.
    FrameworkStatusBarTest() { RegisterClasses<TALStatusBar, TLabel, TComboBox>(); }
};

// Works through the layout rule: a panel starts two pixels after the nominal end of the one
// before, and the last one takes what is left. With widths 80, 100 and 60 the lefts are 0, 82 and
// 184. The last right edge is 384, which is 400 less the 16 of the grip, and not 184 + 60 = 244.
TEST_F(FrameworkStatusBarTest, PanelsLieSideBySideAndTheLastReachesTheGrip) {
    Show(kPanels);
    auto* bar = Find<TStatusBar>("Bar");
    struct Case {
        const char* what;
        gdi::TRect rect;
        gdi::TRect expected;
    };
    const Case cases[] = {
        {"the bar, at the bottom, 19 high", bar->BoundsRect(), {0, 131, 400, 150}},
        {"the first panel, two pixels below the top", bar->PanelRect(0), {0, 2, 80, 19}},
        {"the next one two pixels after it", bar->PanelRect(1), {82, 2, 182, 19}},
        {"the last one reaches to the grip", bar->PanelRect(2), {184, 2, 384, 19}},
        {"the grip in the bottom-right corner", bar->GripRect(), {384, 3, 400, 19}},
        {"no panel of a bad index", bar->PanelRect(3), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rect, c.expected) << c.what;

    // Positions are summed from the nominal widths, and only the edges drawn are cut off. Panel 0
    // ends at 384, but panel 1 still starts at 500 + 2 = 502 and panel 2 at 502 + 100 + 2 = 604,
    // so it comes out as an empty rectangle at 604, not as {}.
    bar->Panels()->Items(0)->SetWidth(500);
    EXPECT_EQ(bar->PanelRect(0), (gdi::TRect{0, 2, 384, 19})) << "a panel wider than the bar ends at the grip";
    EXPECT_EQ(bar->PanelRect(2), (gdi::TRect{604, 2, 604, 19})) << "and those after it are empty";
    // The later checks expect panel 2 at 184 again, which needs the old width back.
    bar->Panels()->Items(0)->SetWidth(80);

    bar->SetSizeGrip(false);
    EXPECT_EQ(bar->GripRect(), gdi::TRect{});
    EXPECT_EQ(bar->PanelRect(2), (gdi::TRect{184, 2, 400, 19})) << "without the grip: to the bar's end";
    bar->SetSizeGrip(true);

    // The panels stay in the collection; only their rectangles become empty while the simple mode
    // is on.
    bar->SetSimplePanel(true);
    EXPECT_EQ(bar->PanelRect(0), gdi::TRect{}) << "the simple mode shows no panels";
}

// Runs the cases on one form and one bar, so the grip has to follow changes of border and state
// made after the form was shown.
TEST_F(FrameworkStatusBarTest, TheGripShowsOnlyOnAFormTheUserCanSize) {
    struct Case {
        const char* what;
        TFormBorderStyle border;
        TWindowState state;
        bool grip;
    };
    const Case cases[] = {
        {"a sizeable form", bsSizeable, wsNormal, true},      {"a sizeable tool window", bsSizeToolWin, wsNormal, true},
        {"a maximised form", bsSizeable, wsMaximized, false}, {"a dialog", bsDialog, wsNormal, false},
        {"a single-border form", bsSingle, wsNormal, false},
    };
    Show(kPanels);
    auto* bar = Find<TStatusBar>("Bar");
    for (const Case& c : cases) {
        form()->SetBorderStyle(c.border);
        form()->SetWindowState(c.state);
        // An empty GripRect stands for a hidden grip.
        EXPECT_EQ(!gdi::IsRectEmpty(bar->GripRect()), c.grip) << c.what;
        // Back to normal before the next round, which sets its border style first: otherwise the
        // dialog case would get its border while the form is still maximised.
        form()->SetWindowState(wsNormal);
    }
}

// Checks the frames pixel by pixel: the handler's rectangle first, then the corners where the
// lowered and the raised frame meet, then the text and the frameless panel.
TEST_F(FrameworkStatusBarTest, PanelsAreFramedAsTheirBevelAndOwnerDrawnOnesGetTheirInside) {
    Show(kPanels);
    auto* bar = Find<TStatusBar>("Bar");
    std::vector<gdi::TRect> drawn;
    // Set after Show, so the vector holds only what the Repaint below causes. The red fill marks
    // the rectangle on the surface, so the value passed can be compared with the place painted.
    bar->OnDrawPanel = [&](TStatusBar* Sender, TStatusPanel* Panel, const gdi::TRect& Rect) {
        EXPECT_EQ(Sender, bar);
        EXPECT_EQ(Panel->Index(), 1);
        drawn.push_back(Rect);
        Sender->Canvas()->Brush()->SetColor(gdi::clRed);
        Sender->Canvas()->FillRect(Rect);
    };
    bar->Repaint();
    // Exactly one call, for the psOwnerDraw panel. Its rectangle is PanelRect(1), {82, 2, 182,
    // 19}, made smaller by the one-pixel frame on each side.
    ASSERT_EQ(drawn, (std::vector<gdi::TRect>{{83, 3, 181, 18}})) << "inside the raised frame";
    // The red box on the surface matches the rectangle passed, so the handler draws in the bar's
    // own coordinates.
    EXPECT_EQ(BoxOf(bar, gdi::clRed), (gdi::TRect{83, 3, 181, 18}));

    const Legend legend{{gdi::clBtnFace, '.'}, {gdi::clGray, 's'}, {gdi::clWhite, 'w'}, {gdi::clRed, 'r'}};
    // The corners where the first two panels meet: lowered (shadow top-left), then raised (white top-left).
    const gdi::TRect corner{76, 0, 86, 5};
    // The columns are x = 76 to 85 and the rows y = 0 to 4. Panel 0 ends with its white right edge
    // at x = 79, the gap is 80 and 81, and panel 1 begins with its white left edge at 82, with the
    // red inside from 83 and y = 3 on.
    EXPECT_EQ(Picture(bar, legend, &corner), "..........\n"
                                             "..........\n"
                                             "sssw..wwww\n"
                                             "...w..wrrr\n"
                                             "...w..wrrr\n");
    const gdi::TRect bottom{76, 16, 86, 19};
    // Rows y = 16 to 18. The bottom edge at y = 18 is white for the lowered frame and shadow for
    // the raised one, the reverse of their top edges.
    EXPECT_EQ(Picture(bar, legend, &bottom), "...w..wrrr\n"
                                             "...w..wrrr\n"
                                             "wwww..ssss\n");
    // The text of the first panel sits inside its frame, two pixels in; the last panel has no frame at all.
    const gdi::TRect text = BoxOf(bar, gdi::clBlack);
    // The black box covers both 'Ready' and 'Last', so its left edge belongs to the first panel:
    // one pixel of frame and two of margin make 3.
    EXPECT_GE(text.Left, 3);
    EXPECT_GT(text.Top, 3);
    EXPECT_LT(text.Bottom, 18);
    const gdi::TRect last = bar->PanelRect(2);
    // Lowered and raised frames both contain shadow pixels, so finding none rules out either. The
    // rectangle ends at 384, where the grip begins, so the grip's own shading cannot get in.
    EXPECT_EQ(Picture(bar, legend, &last).find('s'), std::string::npos) << "pbNone draws no frame";
    gdi::testing::SaveTestPng(surface(), "framework_statusbar_panels");
}

TEST_F(FrameworkStatusBarTest, TheGripSizesTheFormNotTheBar) {
    Show(kPanels);
    auto* bar = Find<TStatusBar>("Bar");
    ExpectTheGripSizesTheForm(bar);
    // The last panel ended at 384 before and ends at 424 now: the form and the bar grew by 40, to
    // 440, and the grip still takes 16 of it.
    EXPECT_EQ(bar->PanelRect(2), (gdi::TRect{184, 2, 424, 19})) << "and its last panel the bar";
}

TEST_F(FrameworkStatusBarTest, TheDrawRangeBarHoldsItsLabelsAndBoxes) {
    Show(kDrawRange);
    auto* range = Find<TALStatusBar>("Range");
    auto* fromBox = Find<TComboBox>("FromBox");
    auto* toLabel = Find<TLabel>("ToLabel");
    // The bar lies at the bottom with the Height from the text: 150 - 30 = 120.
    EXPECT_EQ(range->BoundsRect(), (gdi::TRect{0, 120, 500, 150}));
    EXPECT_EQ(fromBox->Parent(), range);
    EXPECT_EQ(toLabel->Parent(), range);
    // Three labels and two boxes. The count includes the labels, although they have no window of
    // their own.
    EXPECT_EQ(range->ControlCount(), 5);
    EXPECT_TRUE(range->ControlStyle().Contains(csAcceptsControls));
    // The style is set by the constructor, so a bar without owner, parent or window is enough to
    // ask.
    EXPECT_FALSE(TStatusBar(nullptr).ControlStyle().Contains(csAcceptsControls)) << "the framework bar takes none";

    // Its window clips the boxes, and tabbing goes into them.
    const auto style = wm::GetWindowLong(range->Handle(), wm::GWL_STYLE);
    // With this style, painting the bar leaves out the area of its child windows. The labels are
    // no windows, so they must be drawn as part of the bar.
    EXPECT_TRUE(style & wm::WS_CLIPCHILDREN);
    // This style lets dialog navigation step into the bar's children instead of treating the bar
    // as one stop.
    EXPECT_TRUE(wm::GetWindowLong(range->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_CONTROLPARENT);
    // The box's picture before the bar repaints, to be compared with the one after it.
    const std::string before = Grid(fromBox, {{gdi::clWindow, '.'}, {gdi::clBlack, 'k'}});
    range->Repaint();
    EXPECT_EQ(Grid(fromBox, {{gdi::clWindow, '.'}, {gdi::clBlack, 'k'}}), before) << "painting the bar keeps the box";
    // BoxOf gives an empty rectangle when it finds no pixel of the colour.
    EXPECT_NE(BoxOf(toLabel, gdi::clBlack), gdi::TRect{}) << "the label's text shows on the bar";

    // Hidden and shown again as the statistics window comes and goes.
    range->SetVisible(false);
    // Only the bar was hidden. IsWindowVisible also looks at the parents, so the box reports false
    // although its own visible state was not touched, and it comes back with the bar.
    EXPECT_FALSE(wm::IsWindowVisible(fromBox->Handle()));
    range->SetVisible(true);
    EXPECT_TRUE(wm::IsWindowVisible(fromBox->Handle()));
    gdi::testing::SaveTestPng(surface(), "framework_statusbar_draw_range");
}

} // namespace
} // namespace bases_test
