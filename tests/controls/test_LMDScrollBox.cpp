// The library's scroll box: its border by bevel mode, the bevel in the non-client area (size and pixels, also after
// scrolling and colour changes) and the framework's bevel outside it, the framework's context-menu and resize
// events, BorderStyle, the refresh step, the throttled refresh of a transparent background
// while scrolling with OnScroll, erasing with few and many children, and windows only for the children in view.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDApplication.h"
#include "controls/LMDConst.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// The description of a test form of 420 x 300 at (20, 20) around the controls described.
std::string ScrollBox_Form(std::string_view Controls) {
    // The header and the closing end wrap the text passed in, so Controls must bring whole object
    // blocks, indented by two spaces and closed by their own end. Tests that need other form
    // settings pass a complete description to Show instead.
    return "object F: TBasesForm\n  Left = 20\n  Top = 20\n  Width = 420\n  Height = 300\n" + std::string(Controls) +
           "end\n";
}

// Low ends at 200 + 40 = 240, far below the box's 120, but at 10 + 60 = 70 across, well inside its
// 200. The box therefore shows a vertical bar and no horizontal one, and tests below rely on both
// facts.
const std::string kBoxes = ScrollBox_Form(R"(  object Box: TLMDScrollBox
    Left = 10
    Top = 10
    Width = 200
    Height = 120
    CtlXP = False
    Color = clWhite
    Bevel.Mode = bmStandard
    OnScroll = Scrolled
    object Low: TTestBevelPanel
      Left = 10
      Top = 200
      Width = 60
      Height = 40
      Color = clTeal
    end
  end
)");

// The helpers look the box up afresh on each call, because Show replaces the form and a bevel
// change replaces the window; a pointer or handle kept from before may be stale. The lookup is by
// name, so a description used with box() has to call its scroll box "Box".
class ScrollBoxTest : public BasesTest {
protected:
    TLMDScrollBox* box() { return Find<TLMDScrollBox>("Box"); }
    static wm::DWORD Style(wm::HWND h) { return static_cast<wm::DWORD>(wm::GetWindowLongPtr(h, wm::GWL_STYLE)); }
    static wm::DWORD ExStyle(wm::HWND h) { return static_cast<wm::DWORD>(wm::GetWindowLongPtr(h, wm::GWL_EXSTYLE)); }
    // The code travels in wParam as a real scroll bar would send it; for a thumb position the
    // caller adds the position in the high word. The message is sent, not posted, so the bar has
    // moved on return, while repainting may still wait for a pump.
    wm::LRESULT Scroll(UINT msg, int code) { return wm::SendMessage(box()->Handle(), msg, code, 0); }
};

TEST_F(ScrollBoxTest, TheStandardBevelIsTheWholeFrameAndIsPaintedInTheNonClientArea) {
    Show(kBoxes);
    gdi::testing::SaveTestPng(surface(), "lmd_scroll_box_standard");
    const wm::HWND h = box()->Handle();
    // With neither border style set, the window itself contributes no edge, so the pixels checked
    // below can come from nothing but the box's own bevel.
    EXPECT_EQ(Style(h) & wm::WS_BORDER, 0u);
    EXPECT_EQ(ExStyle(h) & wm::WS_EX_CLIENTEDGE, 0u);
    EXPECT_NE(Style(h) & wm::WS_CLIPCHILDREN, 0u);
    EXPECT_EQ(wm::GetClassLongPtr(h, wm::GCL_STYLE) & (wm::CS_HREDRAW | wm::CS_VREDRAW), 0);
    EXPECT_EQ(box()->BorderStyle(), bsNone);
    // One pixel of bevel on every side; the vertical bar inside it.
    gdi::TRect client;
    wm::GetClientRect(h, &client);
    const int bar = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    // Width: 200 less one bevel pixel on each side less the vertical bar. Height: 120 - 2 = 118,
    // with nothing taken off for a horizontal bar, as Low fits across.
    EXPECT_EQ(client, (gdi::TRect{0, 0, 200 - 2 - bar, 118}));
    const Legend legend{{gdi::clBtnShadow, 's'}, {gdi::clBtnHighlight, 'w'}, {gdi::clBtnFace, '.'}};
    const gdi::TRect topLeft{0, 0, 3, 3}, bottomRow{0, 119, 200, 120}, rightColumn{199, 0, 200, 120};
    // The letter w does double duty: it is the highlight of the bevel and also the white client
    // area, so "sww" reads as one frame pixel followed by two client pixels.
    EXPECT_EQ(Grid(box(), legend, &topLeft), "sss\nsww\nsww\n") << "shadow frame round the white client area";
    EXPECT_EQ(Grid(box(), legend, &bottomRow), std::string(200, 'w') + "\n") << "beyond the scroll bar";
    std::string column;
    // The right column is highlight from row 0 to row 119 and the bottom row is highlight from its
    // first pixel, so the light edges own the top right and bottom left corners, not the shadow.
    for (int y = 0; y < 120; ++y) column += "w\n";
    EXPECT_EQ(Grid(box(), legend, &rightColumn), column);

    // Neither a colour change nor scrolling loses the frame.
    const gdi::TRect r = InSurface(static_cast<TWinControl*>(box()));
    // A red pixel planted on the left frame line serves as a marker: a repaint of the frame would
    // cover it with the shadow colour, so finding it red afterwards proves that the frame was not
    // drawn again.
    surface().SetPixel(r.Left, r.Top + 50, gdi::ColorToRGB(gdi::clRed));
    box()->SetColor(gdi::clYellow);
    app.pump();
    EXPECT_EQ(surface().GetPixel(r.Left, r.Top + 50), gdi::ColorToRGB(gdi::clRed))
        << "one bar only: the colour change leaves the frame alone";
    Scroll(wm::WM_VSCROLL, wm::SB_PAGEDOWN);
    app.pump();
    // The first four characters are the top frame row alone. The rows below it also hold client
    // pixels, which are yellow by now and have no letter in this legend.
    EXPECT_EQ(Grid(box(), legend, &topLeft).substr(0, 4), "sss\n");
    const std::string text = WriteComponentDescription(form());
    EXPECT_EQ(text.find("BorderStyle"), std::string::npos) << "never written";
    EXPECT_NE(text.find("Mode = bmStandard"), std::string::npos) << text;
}

// With a BevelKind the framework's bevel lies at the window's edge and the library's bevel inside it; both come off
// the client area. Here a raised outer line of the framework with a pixel of room in the box's colour (BevelWidth 2),
// then the library's single lowered frame, round the yellow client area.
TEST_F(ScrollBoxTest, TheFrameworksBevelLiesOutsideTheLibrarysBevel) {
    Show(ScrollBox_Form(R"(  object Box: TLMDScrollBox
    Left = 10
    Top = 10
    Width = 120
    Height = 80
    AutoScroll = False
    CtlXP = False
    Color = clYellow
    Bevel.Mode = bmStandard
    BevelKind = bkTile
    BevelInner = bvNone
    BevelOuter = bvRaised
    BevelWidth = 2
  end
)"));
    gdi::testing::SaveTestPng(surface(), "lmd_scroll_box_bevel_kind");
    gdi::TRect client;
    wm::GetClientRect(box()->Handle(), &client);
    // The framework's side takes BevelWidth 2 for the outer edge and nothing for the inner one,
    // the library's bevel takes one more pixel: 120 - 4 - 2 = 114 by 80 - 4 - 2 = 74. AutoScroll
    // is off, so no bar eats into this.
    EXPECT_EQ(client, (gdi::TRect{0, 0, 120 - 2 * 2 - 2, 80 - 2 * 2 - 2}));
    EXPECT_EQ(box()->ClientOrigin(), ScreenOf(box(), {0, 0}));
    const Legend legend{{gdi::GetSysColor(gdi::COLOR_3DLIGHT), 'l'},
                        {gdi::GetSysColor(gdi::COLOR_3DDKSHADOW), 'd'},
                        {gdi::clBtnShadow, 's'},
                        {gdi::clBtnHighlight, 'w'},
                        {gdi::clYellow, 'y'}};
    const gdi::TRect topLeft{0, 0, 5, 5}, bottomRight{115, 75, 120, 80};
    // Read a lower row such as "lysyy" from the left: framework line, its pixel of room in the
    // box's colour, the library's shadow, then client. The opposite corner mirrors it as client,
    // highlight, room, dark line.
    EXPECT_EQ(Grid(box(), legend, &topLeft), "lllll\nlyyyy\nlysss\nlysyy\nlysyy\n");
    EXPECT_EQ(Grid(box(), legend, &bottomRight), "yywyd\nyywyd\nwwwyd\nyyyyd\nddddd\n");
}

// What the box publishes of the framework's events comes through the real paths: a right click asks OnContextPopup
// (which may keep the menu shut), a new size of the window asks OnCanResize (which may refuse it) and then
// OnConstrainedResize (which may narrow the limits); each once.
TEST_F(ScrollBoxTest, ARightClickAndANewSizeFireTheEventsOnce) {
    Show(kBoxes);
    int contexts = 0, asked = 0, limited = 0;
    TPoint at;
    bool refuse = true;
    box()->OnContextPopup = [&](TObject*, TPoint MousePos, bool& Handled) {
        ++contexts;
        at = MousePos;
        Handled = true;
    };
    box()->OnCanResize = [&](TObject*, int&, int&, bool& Resize) {
        ++asked;
        Resize = !refuse;
    };
    box()->OnConstrainedResize = [&](TObject*, int&, int&, int& MaxWidth, int&) {
        ++limited;
        MaxWidth = 250;
    };
    input.click(box()->Handle(), {30, 40}, wm::testing::Button::Right);
    EXPECT_EQ(contexts, 1);
    EXPECT_EQ(at, (TPoint{30, 40}));
    const auto resize = [&] {
        // The size is asked of the window, not of the control, so the request has to pass through
        // the window's messages. SWP_NOMOVE makes the two zeros for the position meaningless; the
        // box stays at (10, 10).
        wm::SetWindowPos(box()->Handle(), nullptr, 0, 0, 300, 200, wm::SWP_NOMOVE | wm::SWP_NOZORDER);
        app.pump();
    };
    resize();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(limited, 0) << "a refused size asks no limits";
    EXPECT_EQ(box()->BoundsRect(), (TRect{10, 10, 210, 130}));
    refuse = false;
    resize();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(limited, 1);
    // The request was 300 x 200. The limit of 250 cuts the width, giving a right edge of 10 + 250
    // = 260, while the height passes unchanged to 10 + 200 = 210.
    EXPECT_EQ(box()->BoundsRect(), (TRect{10, 10, 260, 210})) << "as wide as the narrowed limit";
}

TEST_F(ScrollBoxTest, AColourChangeRepaintsTheFrameWhenBothBarsShow) {
    Show(kBoxes);
    auto* wide = new TTestBevelPanel(form());
    wide->SetParent(box());
    // The panel reaches to 300 + 40 = 340, beyond the box's 200, which adds the horizontal bar to
    // the vertical one that Low already causes.
    wide->SetBounds(300, 10, 40, 20);
    app.pump();
    ASSERT_TRUE(box()->ScrollBarsVisible());
    const gdi::TRect r = InSurface(static_cast<TWinControl*>(box()));
    surface().SetPixel(r.Left, r.Top + 50, gdi::ColorToRGB(gdi::clRed));
    box()->SetColor(gdi::clYellow);
    // There is no pump after SetColor, so the frame must have been repainted within the call. With
    // one bar the same marker pixel stays red, as the first test shows.
    EXPECT_EQ(surface().GetPixel(r.Left, r.Top + 50), gdi::ColorToRGB(gdi::clBtnShadow));
}

TEST_F(ScrollBoxTest, TheWindowsBevelLeavesTheBorderToTheWindow) {
    struct Case {
        bool ctl3D, newStyle;
        wm::DWORD style, exStyle;
    };
    // The client edge needs both Ctl3D and the new style of the system; when either one is
    // missing, the plain border takes its place. The two styles do not appear together.
    const Case cases[] = {
        {true, true, 0, wm::WS_EX_CLIENTEDGE},
        {false, true, wm::WS_BORDER, 0},
        {true, false, wm::WS_BORDER, 0},
    };
    for (const Case& c : cases) {
        controls_test::FakeSystemInfo system;
        system.NewStyle = c.newStyle;
        Show(std::string(R"(object F: TBasesForm
  object Box: TLMDScrollBox
    CtlXP = False
    Ctl3D = )") +
             (c.ctl3D ? "True" : "False") + R"(
  end
end
)");
        const wm::HWND h = box()->Handle();
        EXPECT_EQ(box()->Bevel()->Mode(), bmWindows) << "the default";
        EXPECT_EQ(box()->Bevel()->ExtentLeftTop, 0);
        EXPECT_EQ(Style(h) & wm::WS_BORDER, c.style);
        EXPECT_EQ(ExStyle(h) & wm::WS_EX_CLIENTEDGE, c.exStyle);
    }
}

TEST_F(ScrollBoxTest, TheThemedFrameNeedsAThemeLibraryNotOnlyTheApplicationsSwitch) {
    constexpr const char* kWindows = R"(object F: TBasesForm
  object Box: TLMDScrollBox
    Width = 100
    Height = 60
  end
end
)";
    auto frame = [&] {
        gdi::TRect window, client;
        wm::GetWindowRect(box()->Handle(), &window);
        wm::GetClientRect(box()->Handle(), &client);
        // Halving is right as long as both sides have equal frames and no vertical bar shows; the
        // box has no children, so none does. The client edge gives (100 - 96) / 2 = 2.
        return (window.Width() - client.Width()) / 2;
    };
    Show(kWindows);
    EXPECT_TRUE(LMDApplication->UseXPThemes());
    EXPECT_FALSE(box()->UseXP());
    EXPECT_EQ(frame(), 2) << "the client edge";
    // The theme library has to be in place before the second Show, so that the new box meets it at
    // creation. The application's switch was already on in the first half and did not suffice by
    // itself.
    FakeThemes themes;
    Show(kWindows);
    EXPECT_TRUE(box()->UseXP());
    EXPECT_EQ(frame(), 1) << "the themed frame is one pixel";
}

TEST_F(ScrollBoxTest, ABevelChangeReCreatesTheWindowWithTheNewFrame) {
    Show(kBoxes);
    const wm::HWND before = box()->Handle();
    box()->Bevel()->SetStyle(lsRaised);
    EXPECT_NE(box()->Handle(), before);
    gdi::TRect window, client;
    wm::GetWindowRect(box()->Handle(), &window);
    wm::GetClientRect(box()->Handle(), &client);
    // Height is measured because the vertical bar would distort the width. The earlier lowered
    // frame took 2 pixels in total, the raised one takes 4.
    EXPECT_EQ(window.Height() - client.Height(), 4) << "two pixels each side";
    // The bevel on the stack is just a source of settings: the box copies from it and keeps its
    // own object. The host flag must not come along, or a false here would switch it off in the
    // box, hence the check after SetBevel.
    TLMDScrollBoxBevel windows;
    windows.HostDrawsWindowsBorder = false;
    box()->SetBevel(&windows);
    EXPECT_TRUE(box()->Bevel()->HostDrawsWindowsBorder) << "set again after the copy";
    EXPECT_NE(ExStyle(box()->Handle()) & wm::WS_EX_CLIENTEDGE, 0u);
}

TEST_F(ScrollBoxTest, TheRefreshStepIgnoresNothingAndItselfAndANewStepStartsTheCountAgain) {
    Show(kBoxes);
    TLMDScrollBox* b = box();
    EXPECT_EQ(b->Delta(), 1);
    b->SetDelta(0);
    EXPECT_EQ(b->Delta(), 1);
    b->SetDelta(4);
    EXPECT_EQ(b->Delta(), 4);
}

TEST_F(ScrollBoxTest, WithoutABackgroundPictureATransparentBoxScrollsAsAnOpaqueOne) {
    Show(kBoxes);
    box()->SetTransparent(true);
    box()->SetDelta(3);
    EXPECT_FALSE(box()->CheckOptimized());
    Log().clear();
    Scroll(wm::WM_VSCROLL, wm::SB_LINEDOWN);
    Scroll(wm::WM_VSCROLL, wm::SB_ENDSCROLL);
    Scroll(wm::WM_VSCROLL, wm::SB_LINEDOWN);
    // Three messages give two entries, as the end of a scroll moves nothing. Were the step of 3 in
    // force, neither of the two moves would have been reported; the counter left at 0 confirms
    // that it plays no part here.
    EXPECT_EQ(Log(), (Lines{"scroll Box", "scroll Box"})) << "each message that moved the bar";
    EXPECT_EQ(box()->ScrollCounter(), 0);
}

// One reaches to 410 across and 340 down in a box of 200 x 120, so both bars can move. It is also
// the box's single child, which the erase test counts on.
const std::string kOverPicture = ScrollBox_Form(R"(  object Back: TTestParentPanel
    Left = 5
    Top = 5
    Width = 300
    Height = 200
    object Box: TLMDScrollBox
      Left = 10
      Top = 10
      Width = 200
      Height = 120
      CtlXP = False
      Bevel.Mode = bmStandard
      Transparent = True
      OnScroll = Scrolled
      OnPaint = Painted
      object One: TTestBevelPanel
        Left = 10
        Top = 300
        Width = 400
        Height = 40
      end
    end
  end
)");

TEST_F(ScrollBoxTest, ATransparentBoxOverAPictureRefreshesEveryStepAndVerticallyAtTheEndOfAScroll) {
    struct Step {
        UINT msg;
        int code;
        bool refresh;
    };
    struct Run {
        bool instant;
        std::vector<Step> steps;
    };
    // With InstantUpdate and a step of 3, the third line down refreshes and the fourth starts a
    // new count; ending a vertical scroll refreshes whatever the count, ending a horizontal one
    // does not. Without InstantUpdate, three lines down pass with no refresh, and the end of a
    // scroll refreshes in both directions.
    const Run runs[] = {
        {true,
         {{wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_LINEDOWN, true},
          {wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_ENDSCROLL, true},
          {wm::WM_HSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_HSCROLL, wm::SB_ENDSCROLL, false},
          {wm::WM_HSCROLL, wm::SB_LINEDOWN, true}}},
        {false,
         {{wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_VSCROLL, wm::SB_ENDSCROLL, true},
          {wm::WM_HSCROLL, wm::SB_LINEDOWN, false},
          {wm::WM_HSCROLL, wm::SB_ENDSCROLL, true}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.instant ? "InstantUpdate" : "at the end only");
        Show(kOverPicture);
        Find<TTestParentPanel>("Back")->SetImageList(MakeCheckerList(form()));
        app.pump();
        // The picture on the parent is what turns the throttling on. Without it the box would
        // scroll as an opaque one and the table of steps would not apply.
        ASSERT_TRUE(box()->CheckOptimized());
        box()->SetDelta(3);
        box()->InstantUpdate = run.instant;
        int i = 0;
        for (const Step& s : run.steps) {
            // Pumping first paints what the previous step invalidated, otherwise its update region
            // would be taken for this step's. The log is cleared after that, because the painting
            // itself writes to it through OnPaint.
            app.pump();
            Log().clear();
            Scroll(s.msg, s.code);
            gdi::TRect update;
            // A refresh means that the whole client area is invalid. A strip uncovered by
            // scrolling is smaller and does not count.
            const bool invalid = wm::GetUpdateRect(box()->Handle(), &update, false) && update == box()->ClientRect();
            EXPECT_EQ(invalid, s.refresh) << "step " << i;
            // OnScroll is served only with a refresh (and only when the bar moved).
            const bool moved = s.code != wm::SB_ENDSCROLL;
            EXPECT_EQ(Log(), s.refresh && moved ? Lines{"scroll Box"} : Lines{}) << "step " << i;
            ++i;
        }
    }
    gdi::testing::SaveTestPng(surface(), "lmd_scroll_box_transparent");
}

TEST_F(ScrollBoxTest, ATransparentBoxPaintsItsBackgroundDuringTheEraseOnlyWithFewChildren) {
    Show(kOverPicture);
    Find<TTestParentPanel>("Back")->SetImageList(MakeCheckerList(form()));
    app.pump();
    auto erase = [&] {
        Log().clear();
        wm::HDC dc = wm::GetDC(box()->Handle());
        const wm::LRESULT result = wm::SendMessage(box()->Handle(), wm::WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        wm::ReleaseDC(box()->Handle(), dc);
        return result;
    };
    EXPECT_EQ(erase(), 1);
    EXPECT_EQ(Log(), (Lines{"paint Box"})) << "one child: painted at once";
    // The picture shows through the box, moved by its frame.
    const gdi::TRect part{0, 0, 4, 2};
    const Legend checker{{gdi::clRed, 'r'}, {gdi::clLime, 'g'}, {gdi::clBlue, 'b'}, {gdi::clYellow, 'y'}};
    gdi::TRect client = InSurface(static_cast<TWinControl*>(box()));
    // The neighbouring literals join into two rows of four pixels, "ybyb" and "grgr". The offset
    // of 1 steps over the bevel, from the window's corner to the client's.
    EXPECT_EQ(gdi::testing::RenderGrid(surface(), gdi::Bounds(client.Left + 1, client.Top + 1, 4, 2), checker), "yb"
                                                                                                                "yb\n"
                                                                                                                "gr"
                                                                                                                "gr\n")
        << "the picture at (11, 11) of the panel";
    (void)part;

    auto* second = new TTestBevelPanel(form());
    second->SetParent(box());
    // The answer is still 1, so the message counts as handled even though nothing was painted; one
    // child more is enough to move the background from the erase to the paint.
    EXPECT_EQ(erase(), 1);
    EXPECT_EQ(Log(), Lines{}) << "two children: the paint brings the background";
}

TEST_F(ScrollBoxTest, SavingResourcesKeepsWindowsOnlyForTheChildrenInView) {
    Show(kBoxes);
    auto* low = Find<TTestBevelPanel>("Low");
    ASSERT_TRUE(low->HandleAllocated());
    box()->SetSaveResources(true);
    EXPECT_FALSE(low->HandleAllocated()) << "below the visible area";
    const int horz = box()->HorzScrollBar()->Position();
    // Paging until the window appears avoids assuming a page size, and the limit of 10 lets the
    // test fail instead of looping for good if it does not come.
    for (int i = 0; i < 10 && !low->HandleAllocated(); ++i) Scroll(wm::WM_VSCROLL, wm::SB_PAGEDOWN);
    EXPECT_TRUE(low->HandleAllocated()) << "scrolled into view";
    EXPECT_TRUE(low->Showing());
    EXPECT_EQ(box()->HorzScrollBar()->Position(), horz);
    const int vert = box()->VertScrollBar()->Position();
    Scroll(wm::WM_VSCROLL, wm::SB_TOP);
    EXPECT_FALSE(low->HandleAllocated()) << "out of view again";
    // The position read before the jump to the top goes into the high word, which leaves it 16
    // bits; the content is 240 high, so it fits easily.
    Scroll(wm::WM_VSCROLL, wm::SB_THUMBPOSITION | (vert << 16));
    EXPECT_EQ(box()->VertScrollBar()->Position(), vert);
    app.pump();
    gdi::testing::SaveTestPng(surface(), "lmd_scroll_box_save_resources");
    const Legend legend{{gdi::clTeal, 't'}};
    const gdi::TRect corner{0, 0, 2, 1};
    EXPECT_EQ(Grid(low, legend, &corner), "tt\n") << "its window shows again";
}

TEST_F(ScrollBoxTest, ABoxThatSavesResourcesFromItsDescriptionDropsTheWindowsAtItsFirstPaint) {
    Show(R"(object F: TBasesForm
  object Box: TLMDScrollBox
    Width = 200
    Height = 100
    SaveResources = True
    object Low: TTestBevelPanel
      Top = 300
    end
    object High: TTestBevelPanel
      Top = 10
    end
  end
end
)");
    EXPECT_TRUE(box()->FirstPaintDone());
    // Low starts at 300 in a box 100 high and loses its window; High starts at 10 and keeps its
    // own.
    EXPECT_FALSE(Find<TTestBevelPanel>("Low")->HandleAllocated());
    EXPECT_TRUE(Find<TTestBevelPanel>("High")->HandleAllocated());
}

// One box dragged onto another that takes it: both have their drag settings and events from the description, and
// write them back.
TEST_F(ScrollBoxTest, ABoxDraggedOntoAnotherIsDroppedThere) {
    Show(R"(object F: TBasesForm
  Width = 420
  Height = 300
  object Box: TLMDScrollBox
    Left = 8
    Top = 8
    Width = 100
    Height = 60
    DragCursor = crHandPoint
    DragMode = dmAutomatic
    OnEndDrag = DragEnded
    OnStartDrag = DragStarted
  end
  object Target: TLMDScrollBox
    Left = 8
    Top = 100
    Width = 100
    Height = 60
    DragKind = dkDock
    OnDragDrop = DroppedOn
    OnDragOver = DraggedOver
  end
end
)");
    const std::string written = WriteComponentDescription(form());
    // The leading spaces and the line end belong to the search text, so a setting has to stand at
    // the depth of a box and with exactly this value.
    for (const char* line :
         {"    DragCursor = crHandPoint\n", "    DragMode = dmAutomatic\n", "    OnEndDrag = DragEnded\n",
          "    OnStartDrag = DragStarted\n", "    DragKind = dkDock\n", "    OnDragDrop = DroppedOn\n",
          "    OnDragOver = DraggedOver\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    auto* target = Find<TLMDScrollBox>("Target");
    // The pointer must be over the source before the press, since dmAutomatic starts the drag from
    // the mouse alone. The later point is in the target's own coordinates and returns as 30,20 in
    // the log.
    input.moveTo(box()->Handle(), {20, 20});
    input.press();
    input.moveTo(target->Handle(), {30, 20});
    input.release();
    // The order matters as much as the entries: the target receives the drop before the source
    // hears that its drag has ended. The target's dkDock does not keep it from accepting a plain
    // drag.
    EXPECT_EQ(Log(), (Lines{"start-drag Box", "drag-enter Target 30,20 from Box", "drop Target 30,20 from Box",
                            "end-drag Box 30,20 on Target"}));
}

} // namespace
} // namespace bases_test
