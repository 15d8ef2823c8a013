// The bars of a main window: the tool bar of the program's main window in its cool bar band (buttons in one row,
// hidden ones taking no room, separators their own width), tool buttons clicked, held, checked and grouped, their
// hints in the application's hint and not in a hint window, the hot look ending when a window covers a button or the
// pointer leaves the program, pixel tables of a flat button in each state, the status bar's panels, simple text and
// size grip, and pictures of both bars.
#include "FormTestSupport.h"
#include "MenuTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ComCtrls.h"

namespace formtest {
namespace {

constexpr std::string_view kComCtrlsMain = R"(object Main: TTestForm
  Left = 40
  Top = 30
  Width = 640
  Height = 300
  Caption = 'Morvenna'
  ShowHint = True
  object CoolBar1: TCoolBar
    AutoSize = True
    Bands = <
      item
        Control = ToolBar1
        FixedSize = True
        MinHeight = 30
      end>
    object ToolBar1: TToolBar
      Height = 26
      ButtonHeight = 24
      ButtonWidth = 100
      EdgeBorders = []
      Flat = True
      List = True
      Images = ImageList1
      ShowCaptions = True
      ShowHint = False
      object ToolButton14: TToolButton
        Caption = 'Lottery'
        Hint = 'Select a Lottey'
        OnClick = ButtonClick
      end
      object ToolButton3: TToolButton
        Width = 8
        Style = tbsSeparator
      end
      object ToolButton5: TToolButton
        Caption = 'Buy Tickets '
        Visible = False
        OnClick = ButtonClick
      end
      object ToolButton8: TToolButton
        Caption = 'Drawings'
        Hint = 'Edit Drawings'
        OnClick = ButtonClick
      end
      object ToolButton9: TToolButton
        Width = 8
        Style = tbsSeparator
      end
      object ToolButton2: TToolButton
        Caption = 'Statistics'
        Hint = 'Analyze Dawings'
        OnClick = ButtonClick
      end
      object ToolButton11: TToolButton
        Caption = 'Exit'
        Hint = 'Quit'
        Enabled = False
        OnClick = ButtonClick
      end
    end
  end
  object ImageList1: TImageList
  end
  object StatusBar1: TStatusBar
    Panels = <
      item
        Text = 'Morvenna'
        Width = 200
        Alignment = taCenter
      end
      item
        Text = '3/7/2024'
        Width = 80
      end
      item
        Text = 'Num'
        Bevel = pbRaised
      end>
  end
end
)";

class BarTest : public FormTest {
protected:
    BarTest() {
        RegisterClasses<TCoolBar, TToolBar, TToolButton, TStatusBar, TImageList>();
        TTestForm::SetNextDescription(kComCtrlsMain);
        application->CreateForm(main);
        main->Show();
        app.pump();
        Log().clear();
    }
    template <class T> T* Get(const std::string& name) { return dynamic_cast<T*>(main->FindComponent(name)); }
    TToolButton* Button(const std::string& name) { return Get<TToolButton>(name); }
    // The screen point of a point in a control (a graphic one's place in its parent's window).
    TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    // Where a control lies in its form's window surface.
    TRect OnSurface(TControl* c) {
        TRect window;
        wm::GetWindowRect(main->Handle(), &window);
        const TPoint o = At(c, 0, 0);
        return gdi::Bounds(o.X - window.Left, o.Y - window.Top, c->Width(), c->Height());
    }
    TTestForm* main = nullptr;
};

TEST_F(BarTest, TheToolBarLaysItsButtonsOutInOneRowInItsBand) {
    auto* bar = Get<TToolBar>("ToolBar1");
    auto* cool = Get<TCoolBar>("CoolBar1");
    EXPECT_EQ(bar->Parent(), cool);
    EXPECT_EQ(bar->ButtonCount(), 7);
    struct Case {
        const char* name;
        int left, width;
    } cases[] = {{"ToolButton14", 0, 100}, {"ToolButton3", 100, 8},   {"ToolButton8", 108, 100},
                 {"ToolButton9", 208, 8},  {"ToolButton2", 216, 100}, {"ToolButton11", 316, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(Button(c.name)->Left(), c.left) << c.name;
        EXPECT_EQ(Button(c.name)->Width(), c.width) << c.name;
        EXPECT_EQ(Button(c.name)->Height(), 24) << c.name;
    }
    // The band holds the bar inside the cool bar's edges; the cool bar is as high as its one row.
    const TRect band = cool->BandRect(0);
    EXPECT_EQ(band.Top, 2);
    EXPECT_EQ(band.Height(), 30);
    EXPECT_EQ(cool->Height(), 2 + 30 + 2);
    EXPECT_EQ(bar->Top(), 2 + (30 - 26) / 2);
    EXPECT_EQ(bar->Left(), 2 + 2) << "a fixed band has no gripper";
    EXPECT_EQ(bar->Width(), cool->Width() - 2 - 2 - 2 - 2);

    // Showing the hidden button makes room for it where it stands.
    Button("ToolButton5")->Show();
    EXPECT_EQ(Button("ToolButton5")->Left(), 108);
    EXPECT_EQ(Button("ToolButton8")->Left(), 208);
}

// A minimised window has no client area, so the cool bar has no room for its band for a while: the tool bar in it
// comes back with its buttons when the window is restored, and from a size too small for the band too.
TEST_F(BarTest, TheToolBarComesBackWithItsButtonsAfterTheWindowWasMinimisedOrTooSmall) {
    auto* bar = Get<TToolBar>("ToolBar1");
    const TRect was = gdi::Bounds(bar->Left(), bar->Top(), bar->Width(), bar->Height());
    for (const char* how : {"minimised", "too small"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "minimised") {
            wm::ShowWindow(main->Handle(), wm::SW_MINIMIZE);
            app.pump();
            EXPECT_TRUE(wm::IsIconic(main->Handle()));
            wm::ShowWindow(main->Handle(), wm::SW_RESTORE);
        } else {
            const int width = main->Width();
            main->SetWidth(20);
            app.pump();
            main->SetWidth(width);
        }
        app.pump();
        EXPECT_TRUE(bar->Visible());
        EXPECT_EQ(gdi::Bounds(bar->Left(), bar->Top(), bar->Width(), bar->Height()), was);
        EXPECT_EQ(Button("ToolButton8")->Left(), 108);
        EXPECT_TRUE(Button("ToolButton8")->Visible());
    }
}

TEST_F(BarTest, AButtonClicksOnAReleaseOverItAndNotWhenDisabledOrLeftWhileHeld) {
    input.click(main->Handle(), main->ScreenToClient(At(Button("ToolButton8"), 10, 10)));
    EXPECT_EQ(Log(), (Lines{"click ToolButton8"}));
    Log().clear();
    input.moveTo(At(Button("ToolButton8"), 10, 10));
    input.press();
    EXPECT_TRUE(Button("ToolButton8")->Pressed());
    input.moveTo(At(Button("ToolButton2"), 10, 10));
    input.release();
    EXPECT_FALSE(Button("ToolButton8")->Pressed());
    input.moveTo(At(Button("ToolButton11"), 10, 10));
    input.press();
    input.release();
    EXPECT_TRUE(Log().empty()) << "moved off while held, and a disabled button";
    // From code the handler runs all the same (the program clicks its buttons so).
    Button("ToolButton11")->Click();
    EXPECT_EQ(Log(), (Lines{"click ToolButton11"}));
}

TEST_F(BarTest, CheckButtonsStayDownAndAGroupKeepsOneDown) {
    auto* bar = Get<TToolBar>("ToolBar1");
    auto make = [&](const char* name) {
        auto* b = new TToolButton(main);
        b->SetName(name);
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
        b->SetParent(bar);
        return b;
    };
    TToolButton* a = make("A");
    TToolButton* b = make("B");
    EXPECT_EQ(b->Left(), a->Left() + 100) << "added at the end of the row";
    a->Click();
    EXPECT_TRUE(a->Down());
    b->Click();
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down()) << "one of the group down";
    b->Click();
    EXPECT_TRUE(b->Down()) << "the group's last down button stays down without AllowAllUp";
    b->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down());
}

TEST_F(BarTest, AButtonsHintReachesTheApplicationButNoHintWindowShows) {
    Lines hints;
    application->OnHint = [&](TObject*) { hints.push_back(application->Hint()); };
    // What the loop's idle time does with the pointer resting on the button.
    const TPoint p = At(Button("ToolButton14"), 10, 10);
    input.moveTo(p);
    application->HintMouseMessage(FindDragTarget(p, true), p);
    app.advance(1000);
    application->HintMouseMessage(FindDragTarget(p, true), p);
    EXPECT_EQ(hints, (Lines{"Select a Lottey"}));
    EXPECT_FALSE(application->HintWindow() && application->HintWindow()->Showing()) << "the bar shows no tool tips";
}

TEST_F(BarTest, TheStatusBarsPanelsSimpleTextAndGrip) {
    auto* status = Get<TStatusBar>("StatusBar1");
    EXPECT_EQ(status->Align(), alBottom);
    const TRect client = status->ClientRect();
    // Each panel its width, two pixels after the one before.
    EXPECT_EQ(status->PanelRect(0), (TRect{0, 2, 200, client.Bottom}));
    EXPECT_EQ(status->PanelRect(1), (TRect{202, 2, 282, client.Bottom}));
    const TRect grip = status->GripRect();
    ASSERT_FALSE(gdi::IsRectEmpty(grip)) << "the form can be sized";
    EXPECT_EQ(status->PanelRect(2), (TRect{284, 2, grip.Left, client.Bottom})) << "the last reaches to the grip";
    // The grip sizes the form.
    const TRect before = [&] {
        TRect r;
        wm::GetWindowRect(main->Handle(), &r);
        return r;
    }();
    const TPoint from = status->ClientToScreen({grip.Left + 8, grip.Top + 8});
    EXPECT_EQ(wm::SendMessage(status->Handle(), wm::WM_NCHITTEST, 0, wm::MAKELPARAM(from.X, from.Y)),
              wm::HTBOTTOMRIGHT);
    input.drag(from, {from.X + 30, from.Y + 20}, 3);
    app.pump();
    TRect after;
    wm::GetWindowRect(main->Handle(), &after);
    EXPECT_EQ(after.Width(), before.Width() + 30);
    EXPECT_EQ(after.Height(), before.Height() + 20);
    EXPECT_EQ(status->Top() + status->Height(), main->ClientHeight()) << "still at the bottom";
    // Maximised, or on a form that cannot be sized, there is no grip.
    main->SetBorderStyle(bsSingle);
    app.pump();
    EXPECT_TRUE(gdi::IsRectEmpty(status->GripRect()));
    EXPECT_EQ(status->PanelRect(2).Right, status->ClientRect().Right);
}

// ---- what the bars look like ----------------------------------------------------------------------------------------

// A flat bar's button in each state, with the fixed-metric test font: the border (none, raised when hot, sunken when
// pressed or down), the caption a pixel further while pressed, a down button's dithered face, grey embossed text when
// disabled.
TEST_F(BarTest, AFlatButtonInEachState) {
    auto* bar = Get<TToolBar>("ToolBar1");
    bar->Font()->SetName(gdi::kTestFontName);
    bar->Font()->SetHeight(13);
    bar->SetButtonWidth(14);
    bar->SetButtonHeight(17);
    TToolButton* b = Button("ToolButton14");
    b->SetCaption("A");
    const gdi::testing::Legend legend{
        {gdi::clBtnFace, '.'}, {gdi::clBtnHighlight, 'W'}, {gdi::clBtnShadow, 'g'}, {gdi::clBtnText, 'K'}};
    struct Case {
        const char* state;
        std::function<void()> set;
        const char* pixels;
    } cases[] = {
        {"normal", [] {},
         "..............\n"
         "..............\n"
         "..............\n"
         "..............\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         ".....KKKK.....\n"
         "..............\n"
         "..............\n"
         "..............\n"
         "..............\n"
         "..............\n"},
        {"hot", [&] { input.moveTo(At(b, 3, 3)); },
         "WWWWWWWWWWWWWg\n"
         "W............g\n"
         "W............g\n"
         "W............g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W....KKKK....g\n"
         "W............g\n"
         "W............g\n"
         "W............g\n"
         "W............g\n"
         "gggggggggggggg\n"},
        {"pressed", [&] { input.press(); },
         "gggggggggggggW\n"
         "g............W\n"
         "g............W\n"
         "g............W\n"
         "g............W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g.....KKKK...W\n"
         "g............W\n"
         "g............W\n"
         "g............W\n"
         "WWWWWWWWWWWWWW\n"},
        {"disabled",
         [&] {
             input.release();
             input.moveTo(At(Button("ToolButton2"), 3, 3));
             b->SetEnabled(false);
         },

         "..............\n"
         "..............\n"
         "..............\n"
         "..............\n"
         ".....gggg.....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         ".....ggggW....\n"
         "......WWWW....\n"
         "..............\n"
         "..............\n"
         "..............\n"
         "..............\n"},
        {"down",
         [&] {
             b->SetEnabled(true);
             b->SetStyle(tbsCheck);
             b->SetDown(true);
         },

         "gggggggggggggW\n"
         "gW.W.W.W.W.W.W\n"
         "g.W.W.W.W.W.WW\n"
         "gW.W.W.W.W.W.W\n"
         "g.W.W.W.W.W.WW\n"
         "gW.W.WKKKK.W.W\n"
         "g.W.W.KKKKW.WW\n"
         "gW.W.WKKKK.W.W\n"
         "g.W.W.KKKKW.WW\n"
         "gW.W.WKKKK.W.W\n"
         "g.W.W.KKKKW.WW\n"
         "gW.W.WKKKK.W.W\n"
         "g.W.W.KKKKW.WW\n"
         "gW.W.W.W.W.W.W\n"
         "g.W.W.W.W.W.WW\n"
         "gW.W.W.W.W.W.W\n"
         "WWWWWWWWWWWWWW\n"},
    };
    for (const Case& c : cases) {
        c.set();
        app.pump();
        b->Repaint();
        EXPECT_TRUE(gdi::testing::PixelsMatch(*app.surface(main->Handle()), OnSurface(b), legend, c.pixels)) << c.state;
    }
}

// A button's glyph from the bar's image list: left of the caption in a list bar, embossed while the button is
// disabled, centred without captions; the buttons redraw when the list changes, and a list freed takes the glyphs
// with it.
TEST_F(BarTest, AButtonsGlyphFromTheBarsImages) {
    auto* bar = Get<TToolBar>("ToolBar1");
    bar->Font()->SetName(gdi::kTestFontName);
    bar->Font()->SetHeight(13);
    bar->SetButtonWidth(24);
    bar->SetButtonHeight(14);
    auto* images = Get<TImageList>("ImageList1");
    EXPECT_EQ(bar->Images(), images) << "the list the description names";
    images->Assign(ctltest::SquareGlyphs(8, {gdi::clRed, gdi::clBlue}).get());
    TToolButton* b = Button("ToolButton14");
    b->SetCaption("A");
    b->SetImageIndex(0);
    const gdi::testing::Legend legend{{gdi::clBtnFace, '.'}, {gdi::clBtnHighlight, 'W'}, {gdi::clBtnShadow, 'g'},
                                      {gdi::clBtnText, 'K'}, {gdi::clRed, 'R'},          {gdi::clBlue, 'B'}};
    struct Case {
        const char* state;
        std::function<void()> set;
        const char* pixels;
    } cases[] = {
        {"list", [] {},
         "........................\n"
         "........................\n"
         "................KKKK....\n"
         "................KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "....RRRRRR......KKKK....\n"
         "........................\n"
         "........................\n"
         "........................\n"
         "........................\n"},
        {"disabled", [&] { b->SetEnabled(false); },
         "........................\n"
         "........................\n"
         "................gggg....\n"
         "................ggggW...\n"
         "....gggggg......ggggW...\n"
         "....ggggggW.....ggggW...\n"
         "....ggggggW.....ggggW...\n"
         "....ggggggW.....ggggW...\n"
         "....ggggggW.....ggggW...\n"
         "....ggggggW.....ggggW...\n"
         ".....WWWWWW......WWWW...\n"
         "........................\n"
         "........................\n"
         "........................\n"},
        {"another image in the list's place",
         [&] {
             b->SetEnabled(true);
             bar->SetShowCaptions(false);
             TBitmap blue(8, 8);
             images->GetBitmap(1, &blue);
             images->Replace(0, &blue, nullptr);
         },
         "........................\n"
         "........................\n"
         "........................\n"
         "........WWWWWWWW........\n"
         "........WBBBBBBW........\n"
         "........WBBBBBBW........\n"
         "........WBBBBBBW........\n"
         "........WBBBBBBW........\n"
         "........WBBBBBBW........\n"
         "........WBBBBBBW........\n"
         "........WWWWWWWW........\n"
         "........................\n"
         "........................\n"
         "........................\n"},
    };
    for (const Case& c : cases) {
        c.set();
        app.pump();
        EXPECT_TRUE(gdi::testing::PixelsMatch(*app.surface(main->Handle()), OnSurface(b), legend, c.pixels)) << c.state;
    }
    Free(images);
    EXPECT_EQ(bar->Images(), nullptr);
    app.pump();
    std::string blank;
    for (int y = 0; y < 14; ++y) blank += std::string(24, '.') + "\n";
    EXPECT_TRUE(gdi::testing::PixelsMatch(*app.surface(main->Handle()), OnSurface(b), legend, blank))
        << "no glyph once the list is gone";
}

// The mouse leaving a hot button is always heard: a window that comes over it under the still pointer cools it
// (and it is hot again when the window goes), and so does the pointer leaving the program.
TEST_F(BarTest, AHotToolButtonCoolsWhenAWindowComesOverItAndWhenThePointerLeavesTheProgram) {
    TToolButton* b = Button("ToolButton2");
    input.moveTo(At(b, 10, 10));
    app.pump();
    ASSERT_TRUE(b->Hot());
    const TPoint corner = At(b, 0, 0);
    TTestForm* cover = TTestForm::Make(application, "object Cover: TTestForm\n  Left = " + std::to_string(corner.X) +
                                                        "\n  Top = " + std::to_string(corner.Y) +
                                                        "\n  Width = 80\n  Height = 60\n  BorderStyle = bsNone\nend\n");
    cover->Show();
    app.pump();
    EXPECT_FALSE(b->Hot()) << "a window came over it";
    cover->Hide();
    app.pump();
    EXPECT_TRUE(b->Hot()) << "the window went: the button is under the pointer again";
    wm::PointerLeft();
    app.pump();
    EXPECT_FALSE(b->Hot()) << "the pointer left the program";
}

// A picture for a person: the flat tool bar with its captions right of its glyphs in the cool bar's band, the
// Statistics button hot and the Exit button disabled, and the status bar with its panels and grip.
TEST_F(BarTest, PictureOfTheMainWindowsBars) {
    Get<TImageList>("ImageList1")
        ->Assign(ctltest::SquareGlyphs(16, {gdi::clNavy, gdi::clGreen, gdi::clMaroon, gdi::clRed}).get());
    const char* names[] = {"ToolButton14", "ToolButton8", "ToolButton2", "ToolButton11"};
    for (int i = 0; i < 4; ++i) Button(names[i])->SetImageIndex(i);
    input.moveTo(At(Button("ToolButton2"), 10, 10));
    app.pump();
    gdi::testing::SaveTestPng(ctltest::Enlarged(*app.surface(main->Handle()), 2), "main_window_tool_and_status_bars");
    EXPECT_TRUE(Button("ToolButton2")->Hot());
}

} // namespace
} // namespace formtest
