// The owner-drawn scroll bar on the headless window layer: clamping, thumb geometry, arrow and page steps with their
// scroll codes, the repeat on the track on the fake clock, dragging the thumb, keys, the settings object, a
// picture of the bar, and the bar in the system look (through a stand-in theme) and out of it.
#include "ControlsTestSupport.h"
#include "FakeThemeDrawing.h"
#include "LibraryDrawing.h"

#include "controls/LMDFillObject.h"
#include "controls/LMDScrollBar.h"
#include "controls/LMDSpinButton.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gdi::TPoint;

namespace {

struct ScrollBarTest : ::testing::Test {
    ScrollBarTest() {
        framework.application->CreateForm(form);
        form->SetBounds(0, 0, 400, 300);
        bar = new TLMDScrollBar(form);
        bar->SetParent(form);
        // A track of 200 pixels between the two 16-pixel buttons.
        bar->SetBounds(10, 10, 232, 16);
        bar->OnScroll = [this](vcl::TObject*, vcl::TScrollCode Code, int& Pos) {
            codes.push_back(Code);
            positions.push_back(Pos);
        };
        form->Show();
        framework.wm.pump();
    }
    TPoint OnBar(int X, int Y) { return input.screenPoint(bar->Handle(), {X, Y}); }
    // A pixel of a control as the form's window shows it, at a point of the control's client area.
    gdi::COLORREF Shown(vcl::TWinControl* Control, int X, int Y) {
        wm::UpdateWindow(form->Handle());
        gdi::TRect w;
        wm::GetWindowRect(form->Handle(), &w);
        const TPoint p = input.screenPoint(Control->Handle(), {X, Y});
        return framework.wm.surface(form->Handle())->GetPixel(p.X - w.Left, p.Y - w.Top);
    }
    // The states the stand-in theme was asked to draw a scroll-bar part in.
    static std::vector<int> ThemedStates(int Part) {
        std::vector<int> states;
        for (const auto& c : controls_test::FakeThemeDrawing::Calls())
            if (c.themeClass == "SCROLLBAR" && c.part == Part) states.push_back(c.state);
        return states;
    }
    static bool Drawn(int Part, int State) {
        const std::vector<int> states = ThemedStates(Part);
        return std::find(states.begin(), states.end(), State) != states.end();
    }
    // Paints the form and the bars at once; the theme's record is cleared first unless Keep.
    void Repaint(bool Keep = false) {
        if (!Keep) controls_test::FakeThemeDrawing::Calls().clear();
        wm::RedrawWindow(form->Handle(), nullptr, nullptr,
                         wm::RDW_INVALIDATE | wm::RDW_ALLCHILDREN | wm::RDW_UPDATENOW);
    }

    controls_test::FrameworkApp framework;
    wm::testing::InputInjector input{framework.wm};
    vcl::TForm* form = nullptr;
    TLMDScrollBar* bar = nullptr;
    std::vector<vcl::TScrollCode> codes;
    std::vector<int> positions;
};

} // namespace

TEST_F(ScrollBarTest, NumbersAreKeptInOrder) {
    struct Case {
        int index, value;
        int min, max, pos;
    } cases[] = {
        {2, 50, 0, 100, 50},   // Position within the range
        {2, 140, 0, 100, 100}, // clamped to Max
        {1, -5, 0, 0, 0},      // Max below Min becomes Min, the position follows
        {1, 60, 0, 60, 0},     {2, 40, 0, 60, 40}, {0, 80, 60, 60, 60}, // Min above Max becomes Max
        {0, -10, -10, 60, 60},
    };
    for (const Case& c : cases) {
        bar->SetInteger(c.index, c.value);
        EXPECT_EQ(bar->Min(), c.min) << c.index << "=" << c.value;
        EXPECT_EQ(bar->Max(), c.max) << c.index << "=" << c.value;
        EXPECT_EQ(bar->Position(), c.pos) << c.index << "=" << c.value;
    }
}

TEST_F(ScrollBarTest, ThumbSitsAtItsOffsetAndAutoModeSizesIt) {
    EXPECT_EQ(bar->TrackLength(), 200);
    bar->SetPosition(50);
    EXPECT_EQ(bar->ThumbOffset(), 92); // round(50 / (100 / 184))
    EXPECT_EQ(bar->Thumb()->Left(), 16 + 92);
    EXPECT_EQ(bar->Thumb()->Width(), 16);
    bar->SetPosition(100);
    EXPECT_EQ(bar->Thumb()->Left() + bar->Thumb()->Width(), 216) << "at Max the thumb meets the second button";
    EXPECT_EQ(bar->DecButton()->Left(), 0);
    EXPECT_EQ(bar->IncButton()->Left(), 216);

    bar->SetInteger(5, 30);
    EXPECT_EQ(bar->ThumbLength(), 30);
    bar->SetThumbMode(tmAuto);
    bar->SetBounds(10, 10, 132, 16); // a track of 100 pixels
    bar->SetMax(150);
    EXPECT_EQ(bar->ThumbLength(), 8) << "100 - 150 is below the least thumb";
    bar->SetMax(40);
    EXPECT_EQ(bar->ThumbLength(), 60);
    bar->SetInteger(5, 20);
    EXPECT_EQ(bar->ThumbLength(), 60) << "ThumbLength is not taken in auto mode";
}

TEST_F(ScrollBarTest, ArrowsStepAndReportTheirCodesAfterAnEndScroll) {
    bar->DoInc(nullptr);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(codes, (std::vector<vcl::TScrollCode>{vcl::scEndScroll, vcl::scLineUp}));
    codes.clear();
    bar->DoDec(nullptr);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(codes, (std::vector<vcl::TScrollCode>{vcl::scEndScroll, vcl::scLineDown}));
    codes.clear();
    bar->DoDec(nullptr);
    EXPECT_TRUE(codes.empty()) << "nothing at Min";
    EXPECT_TRUE(bar->Focused()) << "an arrow takes the focus";
}

TEST_F(ScrollBarTest, AHandlerMayChangeThePosition) {
    bar->OnScroll = [](vcl::TObject*, vcl::TScrollCode Code, int& Pos) {
        if (Code == vcl::scLineUp) Pos = 70;
    };
    bar->DoInc(nullptr);
    EXPECT_EQ(bar->Position(), 70);
}

TEST_F(ScrollBarTest, HoldingTheMouseOnTheTrackRepeatsPageStepsUntilTheThumbReachesThePointer) {
    // The pointer at x 150 of the bar: the track after the thumb (at 16 .. 32).
    input.moveTo(OnBar(150, 8));
    input.press();
    framework.wm.pump();
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(codes, (std::vector<vcl::TScrollCode>{vcl::scEndScroll, vcl::scPageUp}));
    EXPECT_TRUE(bar->RepeatTimerRunning());
    // Every 100 ms one more page until the thumb (offset round(position * 184 / 100)) covers x 150.
    for (int i = 0; i < 12; ++i) framework.wm.advance(100);
    EXPECT_EQ(bar->Position(), 70);
    EXPECT_LE(bar->Thumb()->Left(), 150);
    EXPECT_GT(bar->Thumb()->Left() + bar->Thumb()->Width(), 150);
    EXPECT_FALSE(bar->RepeatTimerRunning());
    input.release();
    framework.wm.pump();
}

TEST_F(ScrollBarTest, TheRepeatStepsTowardsWhereThePointerHasMoved) {
    input.moveTo(OnBar(150, 8));
    input.press();
    framework.wm.pump();
    EXPECT_EQ(bar->Position(), 10);
    // Held and moved back to x 60: the pages stop once the thumb covers 60, not 150.
    input.moveTo(OnBar(60, 8));
    framework.wm.pump();
    for (int i = 0; i < 12; ++i) framework.wm.advance(100);
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_LE(bar->Thumb()->Left(), 60);
    EXPECT_GT(bar->Thumb()->Left() + bar->Thumb()->Width(), 60);
    input.release();
    framework.wm.pump();
}

TEST_F(ScrollBarTest, TheHatchFollowsTheBarsColour) {
    bar->SetColor(gdi::clRed);
    // Alternate pixels: white, then the bar's colour.
    EXPECT_EQ(bar->HatchBitmap()->Handle()->GetPixel(0, 0), gdi::ColorToRGB(gdi::clWhite));
    EXPECT_EQ(bar->HatchBitmap()->Handle()->GetPixel(1, 0), gdi::ColorToRGB(gdi::clRed));
    EXPECT_EQ(bar->HatchBitmap()->Handle()->GetPixel(0, 1), gdi::ColorToRGB(gdi::clRed));
}

TEST_F(ScrollBarTest, ReleasingTheButtonStopsTheRepeatAndTheEndsAreReported) {
    bar->SetPosition(95);
    input.moveTo(OnBar(215, 8));
    input.press();
    framework.wm.pump();
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(codes, (std::vector<vcl::TScrollCode>{vcl::scEndScroll, vcl::scPageUp, vcl::scBottom}));
    input.release();
    framework.wm.pump();
    EXPECT_FALSE(bar->RepeatTimerRunning());
    codes.clear();
    framework.wm.advance(500);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ScrollBarTest, DraggingTheThumbFollowsThePointerFromWhereTheDragBegan) {
    // 184 pixels of travel for 100 steps: a pixel is 100 / 184 of a step.
    const TPoint start = OnBar(24, 8);
    input.moveTo(start);
    input.press();
    framework.wm.pump();
    EXPECT_TRUE(bar->Dragging());
    for (int x = 1; x <= 46; ++x) { // slow moves, one pixel at a time
        input.moveTo({start.X + x, start.Y});
        framework.wm.pump();
    }
    EXPECT_EQ(bar->Position(), 25); // round(46 * 100 / 184)
    EXPECT_EQ(codes.back(), vcl::scTrack);
    input.moveTo({start.X - 200, start.Y});
    framework.wm.pump();
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(codes.back(), vcl::scTop);
    codes.clear();
    input.release();
    framework.wm.pump();
    EXPECT_FALSE(bar->Dragging());
    EXPECT_EQ(codes, (std::vector<vcl::TScrollCode>{vcl::scPosition}));
}

// A click on the thumb is a press on the bar: at Min the host hears scTop, at Max scBottom, before the release's
// scPosition; elsewhere only scPosition. So also where the thumb may not be dragged.
TEST_F(ScrollBarTest, AClickOnTheThumbAtAnEndReportsThatEnd) {
    struct Case {
        int position;
        bool allowMousePos;
        std::vector<vcl::TScrollCode> codes;
    };
    const Case cases[] = {
        {0, true, {vcl::scTop, vcl::scPosition}},
        {100, true, {vcl::scBottom, vcl::scPosition}},
        {50, true, {vcl::scPosition}},
        {0, false, {vcl::scTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        bar->SetPosition(c.position);
        bar->SetAllowMousePos(c.allowMousePos);
        framework.wm.pump();
        codes.clear();
        input.moveTo(input.screenPoint(bar->Thumb()->Handle(), {8, 7}));
        input.press();
        input.release();
        framework.wm.pump();
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(bar->Position(), c.position);
    }
}

TEST_F(ScrollBarTest, ABarShorterThanItsThumbKeepsTheThumbAfterTheFirstButtonAndDragsForwards) {
    bar->SetBounds(10, 10, 40, 16); // an 8-pixel track for a 16-pixel thumb
    for (int position : {0, 50, 100}) {
        bar->SetPosition(position);
        EXPECT_GE(bar->ThumbOffset(), 0) << position;
        EXPECT_GE(bar->Thumb()->Left(), 16) << position;
    }
    bar->SetPosition(0);
    const TPoint start = OnBar(20, 8);
    input.moveTo(start);
    input.press();
    framework.wm.pump();
    input.moveTo({start.X + 3, start.Y});
    framework.wm.pump();
    EXPECT_EQ(bar->Position(), 3) << "a pixel to the right is a step towards Max";
    input.release();
    framework.wm.pump();
}

TEST_F(ScrollBarTest, KeysStepByLinesAndPages) {
    bar->SetFocus();
    framework.wm.pump();
    struct Case {
        wm::BYTE key;
        int position;
        std::vector<vcl::TScrollCode> codes;
    } cases[] = {
        {wm::VK_NEXT, 10, {vcl::scPageUp}},
        {wm::VK_RIGHT, 11, {vcl::scEndScroll, vcl::scLineUp}},
        {wm::VK_UP, 10, {vcl::scEndScroll, vcl::scLineDown}},
        {wm::VK_PRIOR, 0, {vcl::scPageDown, vcl::scTop}},
    };
    for (const Case& c : cases) {
        codes.clear();
        input.tap(c.key);
        framework.wm.pump();
        EXPECT_EQ(bar->Position(), c.position) << int(c.key);
        EXPECT_EQ(codes, c.codes) << int(c.key);
    }
}

TEST_F(ScrollBarTest, SettingsObjectCopiesIntoAnotherAndIntoABar) {
    TLMDScrollBarObject a, b;
    a.SetInteger(0, 20);
    a.SetInteger(2, 25);
    a.SetColor(1, gdi::clRed);
    a.SetBackStyle(bsUser);
    b.Assign(&a);
    EXPECT_EQ(b.GetInteger(0), 20);
    EXPECT_EQ(b.GetInteger(2), 25);
    b.AssignToScrollBar(bar);
    EXPECT_EQ(bar->ButtonWidth(), 20);
    EXPECT_EQ(bar->LargeChange(), 25);
    EXPECT_EQ(bar->ThumbColor(), gdi::clRed);
    EXPECT_EQ(bar->BackStyle(), bsUser);
    EXPECT_EQ(bar->TrackLength(), 232 - 40);
}

TEST_F(ScrollBarTest, PictureOfAVerticalAndAHorizontalBar) {
    bar->SetPosition(30);
    auto* v = new TLMDScrollBar(form);
    v->SetParent(form);
    v->SetKind(skVertical);
    v->SetBounds(260, 10, 16, 150);
    v->SetMax(10);
    v->SetPosition(7);
    v->SetBackStyle(bsUser);
    v->Back()->Brush()->SetColor(gdi::clNavy);
    v->SetFocus();
    framework.wm.pump();
    wm::UpdateWindow(form->Handle());
    const gdi::Bitmap& shot = *framework.wm.surface(form->Handle());
    // The hatch of the horizontal track: white and face alternating.
    const TPoint h = input.screenPoint(bar->Handle(), {100, 4});
    const TPoint origin = input.screenPoint(form->Handle(), {0, 0});
    gdi::TRect w;
    wm::GetWindowRect(form->Handle(), &w);
    const int hx = h.X - w.Left, hy = h.Y - w.Top;
    EXPECT_NE(shot.GetPixel(hx, hy), shot.GetPixel(hx + 1, hy));
    EXPECT_EQ(shot.GetPixel(hx, hy), shot.GetPixel(hx + 1, hy + 1));
    (void)origin;
    gdi::Bitmap part(300 * 2, 170 * 2, 32);
    const int ox = origin.X - w.Left, oy = origin.Y - w.Top;
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, shot.GetPixel(ox + x / 2, oy + y / 2));
    gdi::testing::SaveTestPng(part, "scroll_bars");
}

// ---- the system look ------------------------------------------------------------------------------------------------

TEST_F(ScrollBarTest, TheSystemLookDrawsTrackThumbGripperAndArrowsThroughTheThemeOfEitherKind) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    auto* v = new TLMDScrollBar(form);
    v->SetParent(form);
    v->SetKind(skVertical);
    v->SetBounds(260, 10, 16, 150);
    framework.wm.pump();
    struct Case {
        TLMDScrollBar* bar;
        int track, thumb, gripper, firstArrow, secondArrow;
    } cases[] = {
        {bar, 4, 2, 8, 9, 13}, // left and right arrows
        {v, 6, 3, 9, 1, 5},    // up and down arrows
    };
    for (const Case& c : cases) {
        const bool vertical = c.bar->Kind() == skVertical;
        // The track's picture is drawn once, at the bar's first paint: the record is kept from the start.
        Repaint(true);
        EXPECT_TRUE(c.bar->UseXP());
        EXPECT_TRUE(Drawn(c.track, 1)) << c.track;
        EXPECT_TRUE(Drawn(c.thumb, 1)) << c.thumb;
        EXPECT_TRUE(Drawn(c.gripper, 1)) << c.gripper;
        for (int arrow : {c.firstArrow, c.secondArrow})
            for (int s = 0; s < 4; ++s) EXPECT_TRUE(Drawn(1, arrow + s)) << arrow + s;
        // The track in the middle, the thumb at the start (its face, its frame, a gripper stripe), and the first
        // arrow button with its arrow in the middle.
        const TPoint mid = vertical ? TPoint{8, 100} : TPoint{100, 8};
        EXPECT_EQ(Shown(c.bar, mid.X, mid.Y), FakeThemeDrawing::TrackColour(1));
        TLMDScrollBarThumb* thumb = c.bar->Thumb();
        EXPECT_EQ(Shown(thumb, 2, 2), FakeThemeDrawing::FaceColour(1));
        EXPECT_EQ(Shown(thumb, 0, 0), FakeThemeDrawing::FrameColour());
        const gdi::TRect grip = TLMDScrollBar::GripperRect(thumb->Width(), thumb->Height());
        EXPECT_EQ(grip, (gdi::TRect{4, 4, 12, 12}));
        EXPECT_EQ(Shown(thumb, grip.Left, grip.Top), FakeThemeDrawing::GripColour());
        EXPECT_EQ(Shown(thumb, vertical ? grip.Left : grip.Left + 1, vertical ? grip.Top + 1 : grip.Top),
                  FakeThemeDrawing::FaceColour(1));
        EXPECT_EQ(Shown(c.bar, 3, 3), FakeThemeDrawing::FaceColour(c.firstArrow));
        // The themed thumb shows no focus mark.
        c.bar->SetFocus();
        framework.wm.pump();
        EXPECT_FALSE(thumb->FocusMark);
    }
}

TEST_F(ScrollBarTest, TheThemedThumbIsHotUnderThePointerAndPressedWhileHeld) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    Repaint();
    TLMDScrollBarThumb* thumb = bar->Thumb();
    const TPoint on = input.screenPoint(thumb->Handle(), {6, 2});
    struct Step {
        const char* what;
        int state;
    };
    auto expect = [&](const Step& s) {
        framework.wm.pump();
        EXPECT_EQ(thumb->ThemeState(), s.state) << s.what;
        EXPECT_EQ(Shown(thumb, 2, 2), FakeThemeDrawing::FaceColour(s.state)) << s.what;
    };
    input.moveTo(on);
    expect({"hot", 2});
    input.press();
    expect({"pressed", 3});
    input.release();
    expect({"released, still over it", 2});
    input.moveTo(OnBar(150, 8));
    expect({"left", 1});
}

TEST_F(ScrollBarTest, ADisabledThemedBarDrawsItsTrackAndArrowsDisabled) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    bar->SetEnabled(false);
    Repaint();
    EXPECT_TRUE(Drawn(4, 4));
    EXPECT_EQ(Shown(bar, 100, 8), FakeThemeDrawing::TrackColour(4));
    EXPECT_EQ(Shown(bar, 3, 3), FakeThemeDrawing::FaceColour(12)) << "the left arrow's disabled state";
    EXPECT_FALSE(bar->Thumb()->Visible());
    bar->SetEnabled(true);
    Repaint();
    EXPECT_EQ(Shown(bar, 100, 8), FakeThemeDrawing::TrackColour(1));
}

TEST_F(ScrollBarTest, WithoutTheSystemLookTheBarIsHatchedAndAsksNoTheme) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    bar->SetCtlXP(false);
    EXPECT_FALSE(bar->DecButton()->CtlXP()) << "the arrows follow the bar";
    EXPECT_FALSE(bar->IncButton()->CtlXP());
    Repaint();
    EXPECT_TRUE(ThemedStates(1).empty());
    EXPECT_TRUE(ThemedStates(2).empty());
    EXPECT_TRUE(ThemedStates(4).empty());
    EXPECT_EQ(bar->ThemedBackground(), nullptr);
    // The hatch: white and the bar's colour alternating; the thumb in its colour; a classic arrow button.
    EXPECT_NE(Shown(bar, 100, 4), Shown(bar, 101, 4));
    EXPECT_EQ(Shown(bar, 100, 4), Shown(bar, 101, 5));
    EXPECT_EQ(Shown(bar->Thumb(), 6, 2), gdi::ColorToRGB(gdi::clBtnFace));
    EXPECT_NE(Shown(bar, 3, 3), FakeThemeDrawing::FaceColour(9));
    bar->SetFocus();
    framework.wm.pump();
    EXPECT_TRUE(bar->Thumb()->FocusMark);
    // And back: the arrows take the setting again, the track is the theme's.
    bar->SetCtlXP(true);
    EXPECT_TRUE(bar->DecButton()->CtlXP());
    EXPECT_FALSE(bar->Thumb()->FocusMark);
    Repaint();
    EXPECT_EQ(Shown(bar, 100, 4), FakeThemeDrawing::TrackColour(1));
    EXPECT_EQ(Shown(bar, 3, 3), FakeThemeDrawing::FaceColour(9));
}

TEST_F(ScrollBarTest, AUserFillStaysUnderTheSystemLook) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    bar->SetBackStyle(bsUser);
    bar->Back()->Brush()->SetColor(gdi::clNavy);
    Repaint();
    EXPECT_EQ(Shown(bar, 100, 8), gdi::ColorToRGB(gdi::clNavy));
    EXPECT_EQ(Shown(bar->Thumb(), 2, 2), FakeThemeDrawing::FaceColour(1));
}

// Without the system look the thumb shows its grip in the middle, inside its bevel: five grey lines across the bar,
// every other pixel along it; a thumb too small for the grip shows none.
TEST_F(ScrollBarTest, TheThumbWithoutTheSystemLookShowsItsGrip) {
    bar->SetCtlXP(false);
    auto* v = new TLMDScrollBar(form);
    v->SetParent(form);
    v->SetKind(skVertical);
    v->SetBounds(260, 10, 16, 150);
    v->SetCtlXP(false);
    framework.wm.pump();
    const gdi::COLORREF grey = 0x808080, face = gdi::ColorToRGB(gdi::clBtnFace);
    // Both thumbs are 16 x 16, 14 x 14 inside their bevel: the grip sits 3 pixels in along the bar and 2 across.
    for (TLMDScrollBar* b : {bar, v}) {
        SCOPED_TRACE(b == bar ? "horizontal" : "vertical");
        const bool vertical = b == v;
        TLMDScrollBarThumb* thumb = b->Thumb();
        ASSERT_EQ(thumb->Width(), 16);
        ASSERT_EQ(thumb->Height(), 16);
        auto at = [&](int along, int across) {
            return vertical ? Shown(thumb, across, along) : Shown(thumb, along, across);
        };
        for (int along = 1; along < 15; ++along) { // inside the bevel, whose shadow is the same grey
            const bool line = along >= 3 && along <= 11 && along % 2 == 1;
            EXPECT_EQ(at(along, 2) == grey, line) << along;
            EXPECT_EQ(at(along, 13) == grey, line) << along;
            EXPECT_EQ(at(along, 7), line ? grey : face) << along;
        }
        EXPECT_EQ(at(5, 1), face) << "12 pixels across";
        EXPECT_EQ(at(5, 14), face);
    }
    gdi::Bitmap zoomed(2 * 16 * 8 + 8, 16 * 8, 32);
    for (int y = 0; y < zoomed.Height(); ++y)
        for (int x = 0; x < zoomed.Width(); ++x) {
            const int px = x / 8 % 17, py = y / 8;
            zoomed.SetPixel(x, y, px == 16 ? 0xFFFFFF : Shown(x < 17 * 8 ? bar->Thumb() : v->Thumb(), px, py));
        }
    gdi::testing::SaveTestPng(zoomed, "scroll_bar_grips");

    // The shortest automatic thumb (8 pixels) has no room for it.
    bar->SetThumbMode(tmAuto);
    bar->SetMax(1000);
    framework.wm.pump();
    ASSERT_EQ(bar->Thumb()->Width(), 8);
    for (int x = 1; x < 7; ++x) EXPECT_EQ(Shown(bar->Thumb(), x, 6), face) << x;
}

TEST(ScrollBarGripper, GrowsAlongAnAxisWithRoomToSpare) {
    struct Case {
        int w, h;
        gdi::TRect grip;
    } cases[] = {
        {16, 16, {4, 4, 12, 12}},  {8, 16, {2, 4, 6, 12}}, // the shortest automatic thumb: no room along it
        {9, 16, {0, 4, 8, 12}},                            // 5 to spare
        {40, 12, {16, 2, 24, 10}}, {4, 4, {0, 0, 4, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(TLMDScrollBar::GripperRect(c.w, c.h), c.grip) << c.w << "x" << c.h;
}
