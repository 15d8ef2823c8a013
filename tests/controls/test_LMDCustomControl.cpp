// The windowed control base: a transparent control showing its parent's background, transparency re-creating the
// window, the flat look's border on mouse enter and exit and with the focus, after-enter and after-exit on a later
// turn, moving by the caption hit and sizing by the grip and the sizing zone, the update counter, the face
// controller's paths, and erasing through a theme when one is there.
#include "ControlBasesTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// The checker list's colours as letters.
const Legend& Checker() {
    // Built once and shared. A legend turns a picture into lines of letters, so that a failed
    // comparison shows where the pixels differ.
    static const Legend legend{{gdi::clRed, 'r'},    {gdi::clLime, 'g'},    {gdi::clBlue, 'b'},
                               {gdi::clYellow, 'y'}, {gdi::clBtnFace, '.'}, {gdi::clTeal, 't'}};
    return legend;
}

// What a tiled 2 x 2 checker (red lime / blue yellow) shows over a rectangle whose top-left corner lies at (X, Y) of
// the tiling.
std::string TiledChecker(int x, int y, int width, int height) {
    // The parity of the position in the tiling picks the colour. At (13, 7) both are odd, so the
    // first row is "ybybyb" and the next, at 8, "grgrgr". The coordinates must not be negative: -1
    // % 2 is -1 in C++ and would count as even.
    std::string out;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const bool right = (x + col) % 2 == 1, bottom = (y + row) % 2 == 1;
            out += bottom ? (right ? 'y' : 'b') : (right ? 'g' : 'r');
        }
        out += '\n';
    }
    return out;
}

// See stands at 13, 7, both odd, so a picture started at its own corner would begin with red
// instead of yellow. Solid is the opaque control for comparison, and Glass a graphic control,
// which has no window of its own.
constexpr const char* kBackground = R"(object F: TBasesForm
  Left = 50
  Top = 50
  Width = 300
  Height = 200
  object Back: TTestParentPanel
    Left = 10
    Top = 10
    Width = 200
    Height = 120
    object See: TTestBevelPanel
      Left = 13
      Top = 7
      Width = 40
      Height = 20
      Transparent = True
    end
    object Solid: TTestBevelPanel
      Left = 80
      Top = 7
      Width = 40
      Height = 20
      Color = clTeal
    end
    object Glass: TTestGraphic
      Left = 140
      Top = 9
      Width = 30
      Height = 20
    end
  end
end
)";

class CustomControlTest : public BasesTest {};

TEST_F(CustomControlTest, ATransparentControlShowsItsParentsBackgroundPicture) {
    Show(kBackground);
    auto* back = Find<TTestParentPanel>("Back");
    EXPECT_EQ(back->BackPicture(), nullptr) << "no picture and not transparent: nothing to keep";
    // The picture is checked after the queue has run, since it is the painting that needs it.
    back->SetImageList(MakeCheckerList(form()));
    app.pump();
    ASSERT_NE(back->BackPicture(), nullptr);
    // The kept picture has the width of the whole panel and not of one tile, so a child can take
    // its part from it by its position.
    EXPECT_EQ(back->BackPicture()->Width(), 200);
    gdi::testing::SaveTestPng(surface(), "lmd_transparent_over_tiles");

    // Six by four pixels show three tiles across and two down, enough to see both the colours and
    // the offset.
    const gdi::TRect part{0, 0, 6, 4};
    EXPECT_EQ(Grid(back, Checker(), &part), TiledChecker(0, 0, 6, 4)) << "the parent paints its picture";
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("See"), Checker(), &part), TiledChecker(13, 7, 6, 4))
        << "the transparent child shows the picture where it stands";
    // Four rows of six teal pixels: an opaque child covers the tiles behind it.
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("Solid"), Checker(), &part),
              std::string(4, 't') + "tt\n" + "tttttt\n" + "tttttt\n" + "tttttt\n");
    // The cast picks the InSurface for controls without a window; the place then comes from the
    // parent's window.
    const gdi::TRect glass = InSurface(static_cast<TControl*>(Find<TTestGraphic>("Glass")));
    EXPECT_EQ(gdi::testing::RenderGrid(surface(), gdi::Bounds(glass.Left, glass.Top, 6, 4), Checker()),
              TiledChecker(140, 9, 6, 4))
        << "a transparent graphic control lets its parent's painting show";

    // Moving the child takes the picture of its new place.
    Find<TTestBevelPanel>("See")->SetBounds(14, 7, 40, 20);
    app.pump();
    // One pixel to the right swaps the columns: the first row is now "bybyby". A part kept from
    // the old place would still read "ybybyb".
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("See"), Checker(), &part), TiledChecker(14, 7, 6, 4));
}

// A component that gives its form a background: a picture whose pixel (x, y) has red 3x and green 3y.
class TFakeProvider : public TComponent, public ILMDBackground {
    VCL_CLASS(TFakeProvider, TComponent)
public:
    // The colour of a pixel is its position, so one pixel read from the screen tells which part of
    // the picture landed there. The largest value is 3 * 79 = 237, which fits a colour byte.
    explicit TFakeProvider(TComponent* AOwner) : TComponent(AOwner), picture_(80, 80, pf24bit) {
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) picture_.Handle()->SetPixel(x, y, gdi::RGB(3 * x, 3 * y, 0));
    }
    // Hands out the provider's own bitmap; the caller must not free it, and it lasts as long as
    // the provider.
    TBitmap* BackBitmap() override { return &picture_; }
    bool BackBitmapCheck() override { return true; }
    // Answers that it has drawn nothing itself, which leaves the caller to take the pixels from
    // BackBitmap.
    bool BackDrawArea(TCanvas*, const gdi::TRect&, const gdi::TPoint&, uint16_t) override { return false; }
    bool isTransparentSet() override { return false; }
    // Points are passed through unchanged, so the picture starts at the form's client corner.
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override { return Point; }
    gdi::HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }

private:
    TBitmap picture_;
};

TEST_F(CustomControlTest, APanelOnAFormTakesTheFormsBackgroundInsideItsBorder) {
    Show(R"(object F: TBasesForm
  object Edged: TTestBevelPanel
    Left = 7
    Top = 11
    Width = 30
    Height = 20
    Transparent = True
    Bevel.Mode = bmWindows
  end
end
)");
    // The form owns the provider and frees it. Nothing else links the two, so the panel has to
    // find it by way of the form.
    new TFakeProvider(form());
    auto* edged = Find<TTestBevelPanel>("Edged");
    // The panel was already painted when the form was shown, before there was a provider, so it
    // has to paint again.
    edged->Invalidate();
    app.pump();
    // The client area starts 2 pixels in (the client edge), and so does the picture it shows.
    const gdi::TRect r = InSurface(static_cast<TWinControl*>(edged));
    // The panel stands at 7, 11 and its client area begins 2 pixels further in, at 9, 13 of the
    // form. The second point lies 12 and 7 from the panel's corner, so at 19, 18.
    EXPECT_EQ(surface().GetPixel(r.Left + 2, r.Top + 2), gdi::RGB(3 * 9, 3 * 13, 0));
    EXPECT_EQ(surface().GetPixel(r.Left + 12, r.Top + 7), gdi::RGB(3 * 19, 3 * 18, 0));
}

TEST_F(CustomControlTest, SwitchingTransparencyReCreatesTheWindowOfAVisibleControlOnly) {
    Show(kBackground);
    auto* see = Find<TTestBevelPanel>("See");
    auto* solid = Find<TTestBevelPanel>("Solid");
    const wm::HWND before = solid->Handle();
    // The window is exchanged within the call: the new handle is compared before the queue runs.
    // Code that keeps a handle across a change of transparency would hold the old one.
    solid->SetTransparent(true);
    EXPECT_TRUE(solid->HandleAllocated());
    EXPECT_NE(solid->Handle(), before);
    EXPECT_FALSE(solid->ControlStyle().Contains(csOpaque));

    see->Hide();
    // Handle is read after hiding, so that a change caused by Hide itself does not count.
    const wm::HWND hidden = see->Handle();
    see->SetTransparent(false);
    EXPECT_EQ(see->Handle(), hidden);
    // The style still follows the property on the hidden control, although its window stays.
    EXPECT_TRUE(see->ControlStyle().Contains(csOpaque));
}

// Edge has the border of its window and Framed one drawn by the bevel, so the two ways of hiding
// it are both covered. Just Edge has mouse handlers. Other takes the focus away, and the point
// 250, 150 used by the tests lies outside all three.
constexpr const char* kFlat = R"(object F: TBasesForm
  Left = 50
  Top = 50
  Width = 300
  Height = 200
  object Edge: TTestBevelPanel
    Left = 10
    Top = 10
    Width = 60
    Height = 30
    Flat = True
    Bevel.Mode = bmWindows
    Color = clWhite
    OnMouseEnter = Entered
    OnMouseExit = Exited
  end
  object Framed: TTestBevelPanel
    Left = 100
    Top = 10
    Width = 60
    Height = 30
    Flat = True
    Bevel.StyleOuter = bvRaised
    Bevel.StyleInner = bvLowered
    Color = clWhite
  end
  object Other: TTestBevelPanel
    Left = 10
    Top = 100
    Width = 60
    Height = 30
  end
end
)";

// The top-left and bottom-right 3 x 3 corners of a rectangle of a surface.
std::string Corners(const gdi::Bitmap& s, const gdi::TRect& r, const Legend& legend) {
    // Right and Bottom lie one past the last pixel, so the second corner starts 3 before them. The
    // line "--" keeps the two corners apart in a failure message.
    return gdi::testing::RenderGrid(s, gdi::Bounds(r.Left, r.Top, 3, 3), legend) + "--\n" +
           gdi::testing::RenderGrid(s, gdi::Bounds(r.Right - 3, r.Bottom - 3, 3, 3), legend);
}

TEST_F(CustomControlTest, TheFlatLookShowsTheFullBorderOnlyUnderTheMouseOrWithTheFocus) {
    Show(kFlat);
    const Legend legend{{gdi::clBtnShadow, 's'}, {gdi::clWindowFrame, 'k'}, {gdi::clBtnFace, '.'}, {gdi::clWhite, 'w'}};
    auto* edge = Find<TTestBevelPanel>("Edge");
    auto* framed = Find<TTestBevelPanel>("Framed");
    // Reads the surface at the moment of the call; the control's place is worked out again each
    // time.
    auto look = [&](TWinControl* c) { return Corners(surface(), InSurface(c), legend); };
    struct Look {
        const char* flat;
        const char* full;
    };
    // bmWindows: the window's client edge, covered by two face-coloured frames while flat. A custom bevel of two
    // frames: wiped with the background (the bottom strip one row deeper) while flat.
    const Look windows{"...\n...\n..w\n--\nw..\n...\n...\n", "sss\nskk\nskw\n--\nw.w\n..w\nwww\n"};
    // The light edges of the frames are white like the background and read as w in both looks. It
    // is the shadow edges that tell them apart: the inner one at the top left and the outer one at
    // the bottom right.
    const Look custom{"www\nwww\nwww\n--\nwww\nwww\nwww\n", "www\nwss\nwsw\n--\nwws\nwws\nsss\n"};
    for (auto [control, expected] : {std::pair{edge, windows}, std::pair{framed, custom}}) {
        SCOPED_TRACE(control->Name());
        // Puts the mouse on empty ground first, so that the control starts without it.
        input.moveTo(ScreenOf(form(), {250, 150}));
        EXPECT_EQ(look(control), expected.flat);
        input.moveTo(ScreenOf(control, {20, 10}));
        EXPECT_EQ(look(control), expected.full) << "under the mouse";
        input.moveTo(ScreenOf(form(), {250, 150}));
        EXPECT_EQ(look(control), expected.flat) << "the mouse left";

        control->SetFocus();
        app.pump();
        // Enters and leaves once more with the focus in place. The leaving is what would bring
        // back the flat look if the focus were not considered.
        input.moveTo(ScreenOf(control, {20, 10}));
        input.moveTo(ScreenOf(form(), {250, 150}));
        EXPECT_EQ(look(control), expected.full) << "focused: the mouse leaving keeps the full border";
        Find<TTestBevelPanel>("Other")->SetFocus();
        app.pump();
        EXPECT_EQ(look(control), expected.flat) << "the focus left";
    }
    // Two visits, one without and one with the focus, give two pairs. The events come in either
    // state, and Framed adds nothing since it has no handlers.
    EXPECT_EQ(Log(), (Lines{"mouse-enter Edge", "mouse-exit Edge", "mouse-enter Edge", "mouse-exit Edge"}));
    gdi::testing::SaveTestPng(surface(), "lmd_flat_panels");
}

TEST_F(CustomControlTest, MouseEnterFiresAlsoOnADisabledWindowedControl) {
    Show(kFlat);
    auto* edge = Find<TTestBevelPanel>("Edge");
    edge->SetEnabled(false);
    Log().clear();
    // The messages are sent straight to the control, so the result depends on its own handling and
    // not on whether mouse input reaches a disabled window.
    edge->Perform(CM_MOUSEENTER, 0, 0);
    edge->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Log(), (Lines{"mouse-enter Edge", "mouse-exit Edge"}));
}

TEST_F(CustomControlTest, AfterEnterAndAfterExitRunOnALaterTurnOfTheLoop) {
    Show(R"(object F: TBasesForm
  object A: TTestBevelPanel
    OnAfterEnter = AfterEnter
    OnAfterExit = AfterExit
  end
  object B: TTestBevelPanel
    Top = 50
  end
end
)");
    Log().clear();
    Find<TTestBevelPanel>("A")->SetFocus();
    // Still empty right after the focus has moved: the event is queued and not called from within
    // the change of focus, so a handler may move the focus again.
    EXPECT_EQ(Log(), Lines{});
    app.pump();
    EXPECT_EQ(Log(), (Lines{"after-enter A"}));
    Find<TTestBevelPanel>("B")->SetFocus();
    // The exit waits in the same way; the log gains its line after the next pump.
    EXPECT_EQ(Log(), (Lines{"after-enter A"}));
    app.pump();
    EXPECT_EQ(Log(), (Lines{"after-enter A", "after-exit A"}));
}

// Mover can just be moved and Sizer just be sized, so each shows one ability alone. Bar has both
// but is aligned, which is the case where the two answers differ.
constexpr const char* kMovable = R"(object F: TBasesForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Mover: TTestBevelPanel
    Left = 20
    Top = 20
    Width = 100
    Height = 50
    AllowMoving = True
    OnMove = Moved
  end
  object Sizer: TTestBevelPanel
    Left = 200
    Top = 20
    Width = 100
    Height = 50
    AllowSizing = True
    SizeGrip = True
    Bevel.Mode = bmStandard
  end
  object Bar: TTestBevelPanel
    Align = alBottom
    Height = 40
    AllowMoving = True
    AllowSizing = True
  end
end
)";

TEST_F(CustomControlTest, AControlMovesByItsCaptionHitAndSizesByItsGrip) {
    Show(kMovable);
    auto* mover = Find<TTestBevelPanel>("Mover");
    // The drag goes 30 to the right and 15 down, so the corner moves from 20, 20 to 50, 35 and the
    // size stays.
    input.drag(ScreenOf(mover, {30, 20}), ScreenOf(mover, {60, 35}), 3);
    EXPECT_EQ(mover->BoundsRect(), gdi::Bounds(50, 35, 100, 50));
    EXPECT_EQ(Log(), (Lines{"move Mover"})) << "the move ends in OnMove";

    Log().clear();
    mover->SetControlLocked(true);
    // The same drag from the new place. A locked control neither moves nor sends OnMove.
    input.drag(ScreenOf(mover, {30, 20}), ScreenOf(mover, {60, 35}), 3);
    EXPECT_EQ(mover->BoundsRect(), gdi::Bounds(50, 35, 100, 50)) << "locked";
    EXPECT_EQ(Log(), Lines{});

    auto* sizer = Find<TTestBevelPanel>("Sizer");
    const gdi::TRect grip = sizer->GetSizeRect();
    // The panel is 100 by 50. From the right edge 100 - 1 = 99 and the lower edge 50 - 1 = 49, a
    // square of 16 reaches back to 83 and 33.
    EXPECT_EQ(grip, (gdi::TRect{83, 33, 99, 49})) << "a scroll-bar arrow square inside the bevel of 1";
    // Grabs the grip two pixels inside its corner and pulls 30 across and 10 down: 100 by 50
    // becomes 130 by 60, with the top-left corner fixed.
    input.drag(ScreenOf(sizer, {grip.Left + 2, grip.Top + 2}), ScreenOf(sizer, {grip.Left + 32, grip.Top + 12}), 2);
    EXPECT_EQ(sizer->BoundsRect(), gdi::Bounds(200, 20, 130, 60));
    input.drag(ScreenOf(sizer, {40, 20}), ScreenOf(sizer, {80, 40}), 2);
    EXPECT_EQ(sizer->BoundsRect(), gdi::Bounds(200, 20, 130, 60)) << "no moving, and no sizing away from the grip";

    // An aligned control is never moved, though it can be sized.
    auto* bar = Find<TTestBevelPanel>("Bar");
    const gdi::TRect was = bar->BoundsRect();
    input.drag(ScreenOf(bar, {50, 20}), ScreenOf(bar, {80, 10}), 2);
    EXPECT_EQ(bar->BoundsRect(), was);
    const wm::TPoint top = ScreenOf(bar, {50, 1});
    // The message takes screen coordinates. One pixel below the upper edge the control still
    // answers as a sizing border.
    EXPECT_EQ(wm::SendMessage(bar->Handle(), wm::WM_NCHITTEST, 0, wm::MAKELPARAM(top.X, top.Y)), wm::HTTOP);
    gdi::testing::SaveTestPng(surface(), "lmd_moved_and_sized");
}

TEST_F(CustomControlTest, TheSizingZoneAnswersTheEdgesAndCornersOfTheClientArea) {
    Show(kMovable);
    auto* bar = Find<TTestBevelPanel>("Bar");
    // The alignment has to go first; while aligned, the layout decides the place and would
    // override the bounds set next.
    bar->SetAlign(alNone);
    bar->SetBounds(20, 150, 100, 50);
    // With moving allowed the inside would answer as a caption; without it the inside is plain
    // client area and the edges stand out.
    bar->SetAllowMoving(false);
    struct Case {
        wm::TPoint at;
        wm::LRESULT hit;
    };
    // The points probe a zone three pixels deep in a client area of 100 by 50: x 2 is still left
    // and x 97 already right, y 47 is already bottom, while 96, 46 is just inside. Where two edges
    // meet the corner answers.
    const Case cases[] = {
        {{97, 25}, wm::HTRIGHT}, {{97, 48}, wm::HTBOTTOMRIGHT}, {{96, 46}, wm::HTCLIENT}, {{2, 25}, wm::HTLEFT},
        {{50, 1}, wm::HTTOP},    {{1, 1}, wm::HTTOPLEFT},       {{50, 47}, wm::HTBOTTOM}, {{50, 25}, wm::HTCLIENT},
    };
    for (const Case& c : cases) {
        const wm::TPoint screen = ScreenOf(bar, c.at);
        EXPECT_EQ(wm::SendMessage(bar->Handle(), wm::WM_NCHITTEST, 0, wm::MAKELPARAM(screen.X, screen.Y)), c.hit)
            << c.at.X << "," << c.at.Y;
    }
    bar->SetControlLocked(true);
    const wm::TPoint edge = ScreenOf(bar, {97, 25});
    // Locking switches the zone off too: the point that was the right edge is client area now.
    EXPECT_EQ(wm::SendMessage(bar->Handle(), wm::WM_NCHITTEST, 0, wm::MAKELPARAM(edge.X, edge.Y)), wm::HTCLIENT);
}

TEST_F(CustomControlTest, AnUnbalancedEndUpdateRepaintsOnceAndLeavesTheCounterAtNothing) {
    Show(kFlat);
    auto* other = Find<TTestBevelPanel>("Other");
    gdi::TRect update;
    // Nothing may be waiting to be painted yet, or the area found after EndUpdate would prove
    // nothing.
    ASSERT_FALSE(wm::GetUpdateRect(other->Handle(), &update, false));
    other->EndUpdate(true);
    EXPECT_TRUE(wm::GetUpdateRect(other->Handle(), &update, false)) << "invalidated";
    EXPECT_FALSE(other->IsUpdating());
    other->BeginUpdate();
    // This also shows that the counter did not fall below zero before: from -1, BeginUpdate would
    // have brought it to 0 and the control would not count as updating.
    EXPECT_TRUE(other->IsUpdating());
    other->EndUpdate(false);
    EXPECT_FALSE(other->IsUpdating());
}

TEST_F(CustomControlTest, AFaceControllerSuppliesTheBevelAndItsHotFaceReCreatesTheWindow) {
    Show(kFlat);
    auto* controller = new TFakeFaceController(form());
    // The controller holds just the address of this bevel. That works because the controller is
    // freed further down, before the bevel goes out of scope.
    TLMDBevel faceBevel;
    faceBevel.SetMode(bmStandard);
    faceBevel.SetStyle(lsRaised);
    controller->Bevel = &faceBevel;
    auto* other = Find<TTestBevelPanel>("Other");
    other->SetFaceController(controller);
    EXPECT_EQ(controller->ControlCount(), 1);
    // GetBevel gives the bevel in force, the controller's while there is one, and Bevel the
    // control's own.
    EXPECT_EQ(other->GetBevel(), &faceBevel);
    EXPECT_EQ(other->GetBackColor(), other->Color()) << "no colour of its own: the control's";
    app.pump();
    const Legend legend{{gdi::clBtnHighlight, 'h'}, {gdi::cl3DLight, 'l'}, {gdi::clBtnFace, '.'}};
    const gdi::TRect corner{0, 0, 2, 2};
    // The outer line is the highlight and the inner one the lighter face colour, so the fourth
    // pixel is the first of the second line.
    EXPECT_EQ(Grid(other, legend, &corner), "hh\nhl\n") << "the controller's raised frame";

    const wm::HWND before = other->Handle();
    input.moveTo(ScreenOf(other, {20, 10}));
    // Read before the mouse leaves again, because the leaving exchanges the window a second time.
    const wm::HWND hot = other->Handle();
    EXPECT_NE(hot, before) << "the hot face re-creates the window";
    input.moveTo(ScreenOf(form(), {250, 150}));
    EXPECT_NE(other->Handle(), hot) << "and leaving it again";

    Free(controller);
    EXPECT_EQ(other->FaceController(), nullptr) << "a controller that goes is unlinked";
    // With the controller gone the control falls back to its own bevel and no longer uses the
    // address of the other one.
    EXPECT_EQ(other->GetBevel(), other->Bevel());
}

TEST(FaceController, ListsItsClientsAsRegisteredAndAnswersWithTheControlsOwnValues) {
    // Declared first and so destroyed last: it outlives the controller and the panels.
    wm::testing::HeadlessApp app;
    TFakeFaceController controller(nullptr);
    TTestBevelPanel a(nullptr), b(nullptr), c(nullptr);
    controller.RegisterControl(&a);
    controller.RegisterControl(&b);
    // The list now reads a, b, a. Unregistering a removes its first entry and leaves b, a, which
    // the order checked below shows.
    controller.RegisterControl(&a);
    controller.UnregisterControl(&a);
    // An assertion, since the two lines after it read the entries by index.
    ASSERT_EQ(controller.ControlCount(), 2);
    EXPECT_EQ(controller.Controls(0), &b);
    EXPECT_EQ(controller.Controls(1), &a);
    controller.UnregisterControl(&c);
    EXPECT_EQ(controller.ControlCount(), 2) << "not listed: nothing";

    a.SetColor(gdi::clTeal);
    a.SetTransparent(true);
    a.SetCtlXP(false);
    a.SetCtl3D(false);
    // The panel is not registered with this controller: its answers come from the control passed
    // in, so the values set on the panel must come back.
    TLMDFaceController plain(nullptr);
    EXPECT_EQ(plain.GetBackColor(&a), gdi::clTeal);
    EXPECT_TRUE(plain.GetTransparent(&a));
    EXPECT_FALSE(plain.GetBackCtlXP(&a));
    EXPECT_FALSE(plain.GetBorderCtl3D(&a));
    // There is no bevel to offer, and null tells the caller to use the control's own.
    EXPECT_EQ(plain.GetBevel(&a), nullptr);
    // With no interface to ask, the controller answers with fixed values: the background colour
    // and not transparent.
    TTestGraphic graphic(nullptr); // offers no face-controller interface
    EXPECT_EQ(plain.GetBackColor(&graphic), gdi::clBackground);
    EXPECT_FALSE(plain.GetTransparent(&graphic));
}

TEST_F(CustomControlTest, ATransparentControlErasesThroughTheThemeWhereThereIsOneAndFillsWhenItFails) {
    Show(R"(object F: TBasesForm
  Color = clWhite
  object Glass: TTestBevelPanel
    Left = 10
    Top = 10
    Transparent = True
    Color = clTeal
  end
end
)");
    auto* glass = Find<TTestBevelPanel>("Glass");
    const Legend legend{{gdi::clTeal, 't'}, {gdi::clRed, 'r'}};
    const gdi::TRect corner{0, 0, 2, 1};
    EXPECT_EQ(Grid(glass, legend, &corner), "tt\n") << "no themes, no picture behind it: its own colour";

    // Made after the first check, which needs a system without themes. From here on the erasing
    // can go to the theme.
    FakeThemes themes;
    // What the theme would have drawn stays; here the surface is painted red first to see it kept.
    const gdi::TRect r = InSurface(glass);
    // The fake theme draws nothing, so red that is still there after the painting proves that the
    // control did not fill over it.
    for (int x = r.Left; x < r.Left + 2; ++x) surface().SetPixel(x, r.Top, gdi::ColorToRGB(gdi::clRed));
    glass->Invalidate();
    app.pump();
    // One call for one painting, and for the window of the control itself.
    EXPECT_EQ(FakeThemes::ParentBackgroundCalls(), (std::vector<wm::HWND>{glass->Handle()}));
    EXPECT_EQ(Grid(glass, legend, &corner), "rr\n") << "the theme drew the parent's background";

    // A negative result is a failure in the manner of the Windows API. The control must then not
    // count on the background having been drawn.
    FakeThemes::Result() = -1;
    glass->Invalidate();
    app.pump();
    EXPECT_EQ(Grid(glass, legend, &corner), "tt\n") << "the theme failed: the control fills with its colour";
}

} // namespace
} // namespace bases_test
