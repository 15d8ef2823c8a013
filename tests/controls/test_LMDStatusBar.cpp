// The status bar: where its panels, its size grip and the controls on it lie, clicks on the panels, what repaints
// when a panel changes, the simple mode, the child panels of spPanel panels and how descriptions keep them, the
// control gap of the labels on the bar, and the main window's bar with its hint label and indicators.
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/LMDBevel.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// A bar of three panels with a one-pixel lowered bevel: a text, a child panel holding a control, a text that
// reaches to the grip.
constexpr const char* kThreePanels = R"(object F: TBasesForm
  ClientWidth = 400
  ClientHeight = 150
  Font.Name = 'Test Box'
  object Bar: TLMDStatusBar
    OldStyle = False
    Bevel.StyleInner = bvLowered
    Panels = <
      item
        Text = 'Ready'
        Size = 80
        Font.Name = 'Test Box'
      end
      item
        Style = spPanel
        Size = 100
        BarPanelId = 1
      end
      item
        Text = 'Last'
        Alignment = agCenterRight
      end>
    object Holder: TLMDStatusCustomPanel
      BarPanelId = 1
      object Inside: TTestBevelPanel
        Align = alClient
        Color = clRed
      end
    end
  end
end
)";

class StatusBarTest : public LibraryControlsTest {
protected:
    TLMDStatusBar* ShowBar(const std::string& Description) {
        Show(Description);
        return Find<TLMDStatusBar>("Bar");
    }
    // A click at a point of the bar (client coordinates); returns the panels it reported.
    std::vector<int> ClickAt(TLMDStatusBar* Bar, int X) {
        std::vector<int> clicked;
        app.advance(1000); // not a double click with the click before
        Bar->OnPanelClick = [&](TObject*, int Nr) { clicked.push_back(Nr); };
        input.click(Bar->Handle(), {X, 9});
        Bar->OnPanelClick = nullptr;
        return clicked;
    }
    // The bar's window rectangle in its parent's client coordinates.
    static gdi::TRect WindowBounds(TWinControl* Control) { return Control->BoundsRect(); }
    // Where the grip shows, inside the one-pixel bevel at the bar's bottom-right corner (its stripes are the only
    // button-shadow pixels there).
    static gdi::TRect GripCorner(TLMDStatusBar* Bar) { return {Bar->Width() - 14, 5, Bar->Width() - 1, 18}; }
};

TEST_F(StatusBarTest, ThreePanelsTheGripAndTheControlsOnTheBarLieWherePainted) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    struct Case {
        const char* what;
        gdi::TRect rect;
        gdi::TRect expected;
    };
    auto* holder = Find<TLMDStatusCustomPanel>("Holder");
    const Case cases[] = {
        {"the bar, at the bottom, 19 high", WindowBounds(bar), {0, 131, 400, 150}},
        {"inside the bevel", bar->PanelArea(), {1, 1, 399, 18}},
        {"a panel starts Left (3) in", bar->PanelRect(0), {4, 1, 84, 18}},
        {"the next one Left after the first's Size", bar->PanelRect(1), {87, 1, 187, 18}},
        {"the last one reaches to the right end", bar->PanelRect(2), {190, 1, 399, 18}},
        {"the grip in the corner inside the bevel", bar->GripRect(), {386, 5, 399, 18}},
        {"the child panel inside its panel's bevel", holder->BoundsRect(), {88, 2, 186, 17}},
        {"the control on the child panel", Find<TTestBevelPanel>("Inside")->BoundsRect(), {0, 0, 98, 15}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rect, c.expected) << c.what;
    EXPECT_TRUE(holder->Visible());
    EXPECT_EQ(bar->Panels()->GetItem(1)->Panel(), holder) << "linked by its identifier";
    EXPECT_EQ(BoxOf(bar, gdi::clRed), holder->BoundsRect()) << "and shown there";

    bar->SetBoolean(3, false);
    EXPECT_EQ(bar->PanelRect(2), (gdi::TRect{190, 1, 240, 18})) << "without AutoSizeLastPanel: its Size";
    gdi::testing::SaveTestPng(surface(), "lmd_statusbar_three_panels");
}

TEST_F(StatusBarTest, TheGripIsDrawnInTheBarsCornerUnlessItsFormIsMaximised) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    gdi::TRect corner{386, 5, 399, 18};
    const Legend legend{{gdi::clBtnFace, '.'}, {gdi::clGray, 's'}, {gdi::clWhite, 'w'}};
    // Three stripes of a white line between button-shadow ones, from the bottom-left to the top-right.
    EXPECT_EQ(Picture(bar, legend, &corner), "..........sw.\n"
                                             ".........sws.\n"
                                             "........sws..\n"
                                             ".......sws...\n"
                                             "......sws.sw.\n"
                                             ".....sws.sws.\n"
                                             "....sws.sws..\n"
                                             "...sws.sws...\n"
                                             "..sws.sws.sw.\n"
                                             ".sws.sws.sws.\n"
                                             "sws.sws.sws..\n"
                                             "ws..ws..ws...\n"
                                             ".............\n");
    form()->SetWindowState(wsMaximized);
    app.pump();
    EXPECT_TRUE(gdi::IsRectEmpty(bar->GripRect()));
    corner = GripCorner(bar);
    EXPECT_EQ(Picture(bar, legend, &corner).find('s'), std::string::npos) << "no stripes in the corner";
}

TEST_F(StatusBarTest, APressOnTheGripSizesTheForm) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    ExpectTheGripSizesTheForm(bar);

    bar->SetBoolean(1, false);
    EXPECT_EQ(HitAt(bar, 432, 12), wm::HTCLIENT) << "without a grip";
}

TEST_F(StatusBarTest, AClickReportsThePanelPaintedThere) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    struct Case {
        int x;
        std::vector<int> panels;
    };
    const Case cases[] = {
        {4, {0}},  {83, {0}}, // the first cell, both ends
        {2, {}},   {85, {}},  // the gaps before a panel belong to none
        {87, {1}}, {186, {1}}, {190, {2}}, {380, {2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ClickAt(bar, c.x), c.panels) << "at " << c.x;
    bar->SetBoolean(3, false);
    EXPECT_EQ(ClickAt(bar, 300), std::vector<int>{}) << "right of all panels";
    bar->SetBoolean(2, true);
    EXPECT_EQ(ClickAt(bar, 10), std::vector<int>{}) << "the older layout reports no clicks";

    Log().clear();
    bar->OnClick = [](TObject*) { Log().push_back("click"); };
    bar->SetBoolean(2, false);
    ClickAt(bar, 10);
    EXPECT_EQ(Log(), Lines{}) << "a press on the bar is the bar's own";
}

TEST_F(StatusBarTest, APanelsTextRepaintsThatPanelAndItsSizeTheWholeBar) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    TLMDStatusPanel* first = bar->Panels()->GetItem(0);
    const gdi::TRect textArea{5, 2, 83, 17};
    first->SetText("Busy now");
    gdi::TRect update;
    EXPECT_FALSE(wm::GetUpdateRect(bar->Handle(), &update, false)) << "nothing waits for painting";
    // "Busy now" from the top-left of the panel's inside: 8 cells of 6 pixels, a box in each but the blank.
    std::string row;
    for (char c : std::string("Busy now")) row += c == ' ' ? "......" : ".####.";
    row += std::string(78 - row.size(), '.') + "\n";
    const std::string blank = std::string(78, '.') + "\n";
    std::string expected = blank + blank;
    for (int i = 0; i < 8; ++i) expected += row;
    for (int i = 0; i < 5; ++i) expected += blank;
    EXPECT_EQ(Picture(bar, {{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'}}, &textArea), expected) << "drawn at once";
    first->SetSize(90);
    EXPECT_TRUE(wm::GetUpdateRect(bar->Handle(), &update, false));
    EXPECT_EQ(update, bar->ClientRect()) << "the whole bar";
    app.pump();
    EXPECT_EQ(bar->PanelRect(1), (gdi::TRect{97, 1, 197, 18}));
    EXPECT_EQ(Find<TLMDStatusCustomPanel>("Holder")->Left(), 98);
}

TEST_F(StatusBarTest, TheSimpleModeShowsOneTextWithoutPanelsAndGrip) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    bar->SetSimpleText("Loading draws");
    bar->SetAlignment(agCenter);
    bar->SetBoolean(0, true);
    app.pump();
    EXPECT_TRUE(gdi::IsRectEmpty(bar->GripRect()));
    const gdi::TRect corner = GripCorner(bar);
    EXPECT_EQ(Picture(bar, {{gdi::clGray, 's'}}, &corner).find('s'), std::string::npos) << "no grip";
    EXPECT_FALSE(Find<TLMDStatusCustomPanel>("Holder")->Visible()) << "nor the child panels";
    // 13 characters centred in the inside (1, 1, 399, 18): the text starts at 1 + (398 - 78) / 2 and 1 + (17 - 13) / 2.
    EXPECT_EQ(BoxOf(bar, gdi::clBlack), (gdi::TRect{162, 5, 238, 13}));
    EXPECT_EQ(ClickAt(bar, 10), std::vector<int>{});
    bar->SetBoolean(0, false);
    app.pump();
    EXPECT_TRUE(Find<TLMDStatusCustomPanel>("Holder")->Visible()) << "back with the panels";
}

TEST_F(StatusBarTest, AnOwnerDrawnPanelGetsTheAreaInsideItsBevel) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    std::vector<std::pair<int, gdi::TRect>> calls;
    bar->OnOwnerDrawPanel = [&](TObject* Sender, int Nr, gdi::TRect R, TCanvas* Canvas) {
        EXPECT_EQ(Sender, bar);
        calls.emplace_back(Nr, R);
        Canvas->Brush()->SetColor(gdi::clLime);
        Canvas->FillRect(R);
    };
    bar->Panels()->GetItem(0)->SetStyle(spOwnerDraw);
    app.pump();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(0, gdi::TRect{5, 2, 83, 17}));
    EXPECT_EQ(BoxOf(bar, gdi::clLime), (gdi::TRect{5, 2, 83, 17}));
}

TEST_F(StatusBarTest, ChildPanelsComeAndGoWithTheirPanelsStyle) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    TLMDStatusPanel* first = bar->Panels()->GetItem(0);
    const int children = bar->ControlCount();
    first->SetStyle(spPanel);
    ASSERT_NE(first->Panel(), nullptr);
    EXPECT_EQ(first->Panel()->Parent(), bar);
    EXPECT_EQ(first->Panel()->Owner(), form()) << "owned by the bar's form";
    EXPECT_EQ(first->BarPanelId(), children + 1);
    EXPECT_EQ(first->Panel()->BarPanelId, children + 1);
    app.pump();
    EXPECT_EQ(first->Panel()->BoundsRect(), (gdi::TRect{5, 2, 83, 17})) << "shown in its panel";
    EXPECT_TRUE(first->Panel()->Visible());
    first->SetStyle(spText);
    EXPECT_EQ(first->Panel(), nullptr);
    EXPECT_EQ(bar->ControlCount(), children) << "freed";

    TLMDStatusPanel* second = bar->Panels()->GetItem(1);
    Free(Find<TLMDStatusCustomPanel>("Holder"));
    EXPECT_EQ(second->Style(), spText) << "a panel whose child goes shows text";
    EXPECT_EQ(second->Panel(), nullptr);
    app.pump();
}

// A child panel made after another was freed takes an identifier no panel of the bar has, so that a description
// links every child panel back to its own panel.
TEST_F(StatusBarTest, EveryChildPanelKeepsItsPanelThroughADescription) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    TLMDStatusPanel* first = bar->Panels()->GetItem(0);
    TLMDStatusPanel* last = bar->Panels()->GetItem(2);
    first->SetStyle(spPanel);
    last->SetStyle(spPanel);
    first->SetStyle(spText);
    first->SetStyle(spPanel); // as many children as when the last panel took its child
    EXPECT_NE(first->BarPanelId(), last->BarPanelId());
    EXPECT_NE(first->BarPanelId(), bar->Panels()->GetItem(1)->BarPanelId());
    first->Panel()->SetName("FirstHolder");
    last->Panel()->SetName("LastHolder");

    bar = ShowBar(WriteComponentDescription(form()));
    struct Case {
        int panel;
        const char* child;
    };
    const Case cases[] = {{0, "FirstHolder"}, {1, "Holder"}, {2, "LastHolder"}};
    for (const Case& c : cases) {
        auto* child = Find<TLMDStatusCustomPanel>(c.child);
        ASSERT_NE(child, nullptr) << c.child;
        EXPECT_EQ(bar->Panels()->GetItem(c.panel)->Panel(), child) << c.child;
    }

    // A description in which two panels share an identifier loads, each child panel in a panel of its own.
    bar = ShowBar(R"(object F: TBasesForm
  object Bar: TLMDStatusBar
    OldStyle = False
    Panels = <
      item
        Style = spPanel
        BarPanelId = 1
      end
      item
        Style = spPanel
        BarPanelId = 1
      end>
    object One: TLMDStatusCustomPanel
      BarPanelId = 1
    end
    object Two: TLMDStatusCustomPanel
      BarPanelId = 1
    end
  end
end
)");
    EXPECT_EQ(bar->Panels()->GetItem(0)->Panel(), Find<TLMDStatusCustomPanel>("One"));
    EXPECT_EQ(bar->Panels()->GetItem(1)->Panel(), Find<TLMDStatusCustomPanel>("Two"));
}

TEST_F(StatusBarTest, ADescriptionKeepsThePanelsTheirChildPanelsAndTheGap) {
    TLMDStatusBar* bar = ShowBar(kThreePanels);
    bar->SetGap(0);
    const std::string text = WriteComponentDescription(form());
    EXPECT_NE(text.find("BarPanelId = 1"), std::string::npos);
    EXPECT_NE(text.find("ControlGap = 0"), std::string::npos) << "a bar without a gap reads back without one";
    bar = ShowBar(text);
    EXPECT_EQ(bar->ControlGap(), 0);
    ASSERT_EQ(bar->Panels()->Count(), 3);
    EXPECT_EQ(bar->Panels()->GetItem(1)->Panel(), Find<TLMDStatusCustomPanel>("Holder"));
    EXPECT_EQ(bar->Panels()->GetItem(2)->Alignment(), agCenterRight);
    EXPECT_EQ(bar->Panels()->GetItem(0)->Bevel()->Mode(), bmStandard);
}

// The main window's bar, as its description has it: the hint label on the left, the indicators on the right.
constexpr const char* kMainBar = R"(object F: TBasesForm
  ClientWidth = 500
  ClientHeight = 120
  Font.Name = 'Test Box'
  object Bar: TLMDStatusBar
    OldStyle = False
    ControlGap = 3
    Font3D.Style = tdRaised
    Bevel.StyleInner = bvLowered
    object Hint: TLMDSimpleLabel
      Align = alLeft
      Alignment = agCenter
      Transparent = False
      Caption = 'Morvenna'
      Font3D.DisabledStyle = ds3d
    end
    object DateLabel: TLMDInformationLabel
      Left = 450
      Align = alRight
      Info = itCurrentDateTime
      DateTimeFormat = 'mm/dd/yyyy'
      UseStandardCaption = False
      InsertTabs = 0
      Bevel.Mode = bmStandard
      Alignment = agCenter
    end
    object NumLabel: TLMDInformationLabel
      Left = 400
      Align = alRight
      Caption = 'Num:'
      Info = itNumLock
      UseStandardCaption = False
      InsertTabs = 0
      Bevel.Mode = bmStandard
      Alignment = agCenter
    end
  end
end
)";

TEST_F(StatusBarTest, TheMainWindowsBarLinesUpItsLabels) {
    controls_test::FakeSystemInfo system;
    system.Time = rtl::EncodeDate(2024, 3, 7);
    TLMDStatusBar* bar = ShowBar(kMainBar);
    auto* date = Find<TLMDInformationLabel>("DateLabel");
    auto* num = Find<TLMDInformationLabel>("NumLabel");
    auto* hint = Find<TLMDSimpleLabel>("Hint");
    struct Case {
        const char* what;
        gdi::TRect rect, expected;
    };
    // The labels keep the grip's 12 pixels free; each indicator is its text, its frame, a pixel of room on each
    // side and the control gap wide. The indicators' text is centred in what is left of the label after the gap.
    const Case cases[] = {
        {"the date, at the right", date->BoundsRect(), {420, 1, 487, 18}},
        {"the Num Lock state before it", num->BoundsRect(), {365, 1, 420, 18}},
        {"the hint at the left, the gap counted in", hint->BoundsRect(), {1, 1, 54, 18}},
        {"the date's text, after the gap, the frame and the room", BoxOf(date, gdi::clBlack), {6, 3, 64, 11}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rect, c.expected) << c.what;
    EXPECT_EQ(bar->GripRect(), (gdi::TRect{486, 5, 499, 18}));

    bar->SetGap(0);
    EXPECT_EQ(date->BoundsRect(), (gdi::TRect{423, 1, 487, 18})) << "the indicators refit at once";
    EXPECT_EQ(hint->BoundsRect(), (gdi::TRect{1, 1, 51, 18})) << "and so does the hint";
    EXPECT_EQ(BoxOf(date, gdi::clBlack).Left, 3);
    gdi::testing::SaveTestPng(surface(), "lmd_statusbar_main_window");
}

} // namespace
} // namespace bases_test
