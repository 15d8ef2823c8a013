// The window helpers on a screen of 800 x 600 with a work area of 800 x 560: centring, the nine places in a
// rectangle, the reference rectangles, and the control tree.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/NamedLock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gdi::TRect;

// Only the bottom of the work area differs from the screen, 560 against 600, which is enough for a
// test to tell which of the two rectangles a helper used.
backend::NullBackend::Options SmallScreen() {
    backend::NullBackend::Options options;
    options.Screen = {0, 0, 800, 600};
    options.WorkArea = {0, 0, 800, 560};
    return options;
}

// A child of W x H centred on a parent, and where it ends up.
struct CenteringCase {
    const char* name;
    TRect parent;
    // The size of the child, which starts at (0,0), so its final place comes from the centring
    // alone.
    int w, h;
    TRect expected;
};

// Every fifth pixel of the 800 x 600 screen, as a screen DC shows it.
std::vector<gdi::TColor> ScreenPixels() {
    // A null window asks for the DC of the whole screen; it has to be released again below, once
    // the samples are taken.
    gdi::HDC dc = wm::GetDC(nullptr);
    std::vector<gdi::TColor> pixels;
    // Rows come first and each holds 800 / 5 = 160 samples, so the pixel (x, y) with both
    // divisible by five is at index (y / 5) * 160 + x / 5. A change that falls between the samples
    // goes unseen.
    for (int y = 0; y < 600; y += 5)
        for (int x = 0; x < 800; x += 5) pixels.push_back(gdi::GetPixel(dc, x, y));
    wm::ReleaseDC(nullptr, dc);
    return pixels;
}

// The member app is constructed before the constructor's body runs, so the window system is
// already there when the class "Placed" is registered. Window() depends on that registration.
struct WindowHelperTest : ::testing::Test {
    WindowHelperTest() {
        wm::WNDCLASS wc;
        wc.lpfnWndProc = wm::DefWindowProc;
        wc.lpszClassName = "Placed";
        wm::RegisterClass(wc);
    }
    // Makes an unowned popup, so its coordinates are screen coordinates. It lacks the visible
    // style and stays hidden until a test calls ShowWindow.
    wm::HWND Window(const TRect& r) {
        return wm::CreateWindowEx(0, "Placed", "", wm::WS_POPUP, r.Left, r.Top, r.Width(), r.Height(), nullptr, nullptr,
                                  nullptr, nullptr);
    }
    static TRect Rect(wm::HWND w) {
        TRect r;
        wm::GetWindowRect(w, &r);
        return r;
    }
    wm::testing::HeadlessApp app{SmallScreen()};
};

TEST_F(WindowHelperTest, CenterWindowKeepsTheWindowOnTheScreen) {
    struct Case {
        int w, h;
        // When set, a third of the free height goes above the window instead of half: (600 - 100)
        // / 3 = 166.
        bool upperThird;
        TRect expected;
    };
    // Centring uses the full 600 rows, not the work area: (600 - 100) / 2 = 250. Odd remainders
    // are cut, so 201 x 101 lands at 299 and 249, and a window larger than the screen is held at 0
    // instead of going to -100 and -50.
    const Case cases[] = {
        {200, 100, false, {300, 250, 500, 350}}, {200, 100, true, {300, 166, 500, 266}},
        {201, 101, false, {299, 249, 500, 350}}, {1000, 700, false, {0, 0, 1000, 700}},
        {1000, 100, true, {0, 166, 1000, 266}},
    };
    for (const Case& c : cases) {
        wm::HWND w = Window({40, 40, 40 + c.w, 40 + c.h});
        LMDCenterWindow(w, c.upperThird);
        EXPECT_EQ(Rect(w), c.expected) << c.w << " x " << c.h << (c.upperThird ? " upper third" : "");
    }
}

TEST_F(WindowHelperTest, CenterChildWindowCentresOnTheParentWithinTheScreensRightAndBottom) {
    // The second child would start at (700, 475) and end at (900, 675), so it is moved back to end
    // at (800, 600). The third would start at -100 + (100 - 300) / 2 = -200 and is held at row 0.
    // The last keeps its left of -150, because that side is not limited.
    const CenteringCase cases[] = {
        {"inside", {100, 100, 500, 400}, 200, 100, {200, 200, 400, 300}},
        {"past the bottom right", {700, 500, 900, 650}, 200, 200, {600, 400, 800, 600}},
        {"above the top", {0, -100, 200, 0}, 100, 300, {50, 0, 150, 300}},
        {"left of the screen stays there", {-100, 0, 0, 100}, 200, 50, {-150, 25, 50, 75}},
    };
    for (const CenteringCase& c : cases) {
        wm::HWND parent = Window(c.parent);
        wm::HWND child = Window({0, 0, c.w, c.h});
        LMDCenterChildWindow(parent, child, true);
        EXPECT_EQ(Rect(child), c.expected) << c.name;
    }
}

TEST_F(WindowHelperTest, PositionWindowTakesNinePlacesInARectangle) {
    struct Case {
        TLMDDlgPosition position;
        int x, y;
    };
    const TRect target{100, 100, 500, 400};
    // The 100 x 50 window leaves 300 columns and 250 rows free in the target, so the middle places
    // add 150 and 125 and the far ones 300 and 250. bpCustom gives the same place as bpTopLeft.
    const Case cases[] = {
        {bpCustom, 100, 100},       {bpTopLeft, 100, 100},     {bpTopCenter, 250, 100},   {bpTopRight, 400, 100},
        {bpCenterLeft, 100, 225},   {bpCenter, 250, 225},      {bpCenterRight, 400, 225}, {bpBottomLeft, 100, 350},
        {bpBottomCenter, 250, 350}, {bpBottomRight, 400, 350},
    };
    // One window serves all the cases, so each position must come from the target and not from
    // where the previous case left the window.
    wm::HWND w = Window({0, 0, 100, 50});
    for (const Case& c : cases) {
        LMDPositionWindow(w, target, c.position, false);
        EXPECT_EQ(Rect(w), (TRect{c.x, c.y, c.x + 100, c.y + 50})) << c.position;
    }
    // Past the screen's right edge the window is put at the rectangle's right; nothing goes above or left of the
    // screen.
    wm::HWND wide = Window({0, 0, 250, 100});
    // From 600 the window would end at 850, beyond 800, so its left becomes 900 - 250 = 650. The
    // limit tested is the screen's, but the new place is taken from the target.
    LMDPositionWindow(wide, {600, 0, 900, 300}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{650, 0, 900, 100}));
    LMDPositionWindow(wide, {-300, -300, -100, -100}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{0, 0, 250, 100}));
    // The same rule downwards: 550 + 100 = 650 is beyond 600, so the top becomes 700 - 100 = 600.
    LMDPositionWindow(wide, {0, 550, 300, 700}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{0, 600, 250, 700})) << "past the bottom: at the rectangle's bottom";
}

// This fixture creates no forms, so the two references that need one fall back to the whole
// screen, not to the work area.
TEST_F(WindowHelperTest, TargetRectanglesOfTheScreen) {
    EXPECT_EQ(LMDDlgGetTargetRect(brScreen), (TRect{0, 0, 800, 600}));
    EXPECT_EQ(LMDDlgGetTargetRect(brScreenWorkArea), (TRect{0, 0, 800, 560}));
    EXPECT_EQ(LMDDlgGetTargetRect(brMainForm), (TRect{0, 0, 800, 600})) << "no main form";
    EXPECT_EQ(LMDDlgGetTargetRect(brActiveWindow), (TRect{0, 0, 800, 600})) << "no active form";
}

TEST(LMDExplodeSteps, CornersMoveByFloatingStepsCutTowardZero) {
    using Steps = std::vector<TRect>;
    // Step i has its corner at i/4 of the way from the start to the window and i/4 of the window's
    // size. Step 1 is at (25, 12.5), cut to (25, 12), and is 50 x 25, which gives (25, 12, 75,
    // 37).
    EXPECT_EQ(LMDExplodeSteps({100, 50, 300, 150}, 0, 0, 4),
              (Steps{{25, 12, 75, 37}, {50, 25, 150, 75}, {75, 37, 225, 112}, {100, 50, 300, 150}}));
    // Starting at 301 the left edge moves by -50.25 a step: 250.75, 200.5 and 150.25 are cut to
    // 250, 200 and 150. The width grows by 50 a step meanwhile, so the right edge stays at 300.
    EXPECT_EQ(LMDExplodeSteps({100, 50, 300, 150}, 301, 0, 4),
              (Steps{{250, 12, 300, 37}, {200, 25, 300, 75}, {150, 37, 300, 112}, {100, 50, 300, 150}}));
    // Right and bottom are measured from the left and top already cut to whole pixels; left of the screen the
    // cut goes toward zero.
    EXPECT_EQ(LMDExplodeSteps({-50, 10, 50, 30}, -101, 0, 4).front(), (TRect{-88, 2, -63, 7}));
    EXPECT_TRUE(LMDExplodeSteps({0, 0, 10, 10}, 0, 0, 0).empty());
}

TEST(LMDExplodeSteps, TheSecondAnimationFliesHalfWayThenGrowsIntoTheWindow) {
    using Steps = std::vector<TRect>;
    // The count of 2 applies to each phase, so four rectangles result. A 20 x 10 box first flies
    // to (50, 150); from there both corner and size move to the window's, and half way the box is
    // 110 x 55 at (75, 100).
    EXPECT_EQ(LMDExplodeSteps2({100, 50, 300, 150}, 0, 0, 2, 20, 10, true),
              (Steps{{25, 75, 45, 85}, {50, 150, 70, 160}, {75, 100, 185, 155}, {100, 50, 300, 150}}));
    // Without the flight the growth still begins at (50, 150) with 20 x 10, so these are the last
    // two rectangles of the list above.
    EXPECT_EQ(LMDExplodeSteps2({100, 50, 300, 150}, 0, 0, 2, 20, 10, false),
              (Steps{{75, 100, 185, 155}, {100, 50, 300, 150}}));
}

TEST(LMDExplodeSteps, PictureOfBothAnimations) {
    // One pass of each, drawn as plain rectangles for a person to look at: from the top-left corner into a window
    // on the left, and flying from there into a window on the right.
    controls_test::Paper sheet(420, 220, gdi::clWhite);
    // With a clear brush the rectangles are outlines only; a filled one would cover the smaller
    // steps drawn before it.
    sheet.c()->Brush()->SetStyle(vcl::bsClear);
    sheet.c()->Pen()->SetColor(gdi::clNavy);
    for (const TRect& r : LMDExplodeSteps({60, 80, 180, 200}, 5, 5, 8)) sheet.c()->Rectangle(r);
    sheet.c()->Pen()->SetColor(gdi::clMaroon);
    for (const TRect& r : LMDExplodeSteps2({260, 60, 400, 170}, 200, 5, 8, 20, 10, true)) sheet.c()->Rectangle(r);
    gdi::testing::SaveTestPng(sheet.pixels(), "explode_steps");
    EXPECT_EQ(sheet.at(60, 80), gdi::clNavy) << "the last step is the window";
    // Right and bottom are exclusive, so the last outline's corner pixel is (399, 169) for a
    // window ending at (400, 170).
    EXPECT_EQ(sheet.at(399, 169), gdi::clMaroon);
}

TEST_F(WindowHelperTest, TheAnimationLeavesTheScreenAsItWas) {
    wm::HWND w = Window({100, 100, 300, 200});
    wm::ShowWindow(w, wm::SW_SHOW);
    // Taken after the window is shown, so that its appearance is part of both pictures and only
    // traces of the animation can differ.
    const auto before = ScreenPixels();
    // The last step is the window itself, whose left and top of 100 fall on sampled columns and
    // rows, so an outline left behind there would be noticed.
    LMDExplodeDraw(LMDExplodeSteps({100, 100, 300, 200}, 0, 0, 8), 1);
    EXPECT_EQ(ScreenPixels(), before);
}

TEST_F(WindowHelperTest, APictureOfTheDesktopShowsTheWindowsOnIt) {
    wm::HWND w = Window({100, 100, 140, 120});
    wm::ShowWindow(w, wm::SW_SHOW);
    gdi::HDC dc = wm::GetDC(w);
    // The DC belongs to the window, so these are client coordinates; (0,0) is the screen's (100,
    // 100).
    gdi::TRect all{0, 0, 40, 20};
    gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::ColorToRGB(gdi::clRed));
    gdi::FillRect(dc, all, red);
    gdi::DeleteObject(red);
    wm::ReleaseDC(w, dc);

    // Half on the window, half off it: (90, 95) .. (110, 105).
    vcl::TBitmap picture;
    LMDBmpFromDesktop(&picture, {90, 95, 110, 105});
    ASSERT_EQ(picture.Width(), 20);
    ASSERT_EQ(picture.Height(), 10);
    // Pixel (15, 8) of the picture is (90 + 15, 95 + 8) = (105, 103) on the screen, inside the
    // window.
    EXPECT_EQ(picture.Handle()->GetPixel(15, 8), gdi::ColorToRGB(gdi::clRed)) << "on the window";
    EXPECT_EQ(picture.Handle()->GetPixel(19, 9), gdi::ColorToRGB(gdi::clRed));
    const std::vector<gdi::TColor> screen = ScreenPixels();
    // The picture's origin (90, 95) was chosen on the five-pixel grid, so it has a sample of its
    // own: 19 * 160 + 18 = 3058.
    EXPECT_EQ(picture.Handle()->GetPixel(0, 0), screen[(95 / 5) * 160 + 90 / 5]) << "off it: the desktop as it shows";
    EXPECT_NE(picture.Handle()->GetPixel(0, 0), gdi::ColorToRGB(gdi::clRed));
}

TEST(LMDIsChild, TheControlItselfAndItsParentsAreAncestors) {
    vcl::TWinControl root(nullptr);
    auto* panel = new vcl::TWinControl(&root);
    panel->SetParent(&root);
    // The leaf is owned by root but has the panel as its parent. The checks below therefore show
    // that the search follows parents, not owners.
    auto* leaf = new vcl::TWinControl(&root);
    leaf->SetParent(panel);
    vcl::TWinControl stranger(nullptr);
    EXPECT_TRUE(LMDIsChild(leaf, leaf));
    EXPECT_TRUE(LMDIsChild(leaf, panel));
    EXPECT_TRUE(LMDIsChild(leaf, &root));
    EXPECT_FALSE(LMDIsChild(panel, leaf));
    EXPECT_FALSE(LMDIsChild(leaf, &stranger));
    // A null control has no ancestors, so the answer is false.
    EXPECT_FALSE(LMDIsChild(nullptr, &root));
}

// ---- forms ---------------------------------------------------------------------------------------------------------

inline constexpr wm::UINT WM_FINISH = wm::WM_APP + 9;

// A form that ends its modal run with mrOk as soon as its loop runs, and counts how many of its kind were freed.
class TQuickForm : public vcl::TForm {
    VCL_CLASS(TQuickForm, vcl::TForm)
public:
    explicit TQuickForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) { SetBounds(0, 0, 200, 100); }
    ~TQuickForm() override { ++freed; }
    // The count is shared by all forms of this class and outlives a test, so a test that reads it
    // has to set it to zero first.
    static inline int freed = 0;

protected:
    void DoShow() override {
        vcl::TForm::DoShow();
        // The message is posted, not sent, so it waits in the queue until a message loop fetches
        // it. The form is thus already shown when WndProc sets the modal result.
        wm::PostMessage(Handle(), WM_FINISH, 0, 0);
    }
    // WM_FINISH ends here, while other messages go on to the base class, which the form needs to
    // work as a window.
    void WndProc(vcl::TMessage& Message) override {
        if (Message.Msg == WM_FINISH)
            SetModalResult(vcl::mrOk);
        else
            vcl::TForm::WndProc(Message);
    }
};

struct FormHelperTest : ::testing::Test {
    // The application owns the form, so the tests do not delete it. SetBounds takes a width and a
    // height, not the right and bottom edges.
    vcl::TForm* NewForm(const TRect& bounds) {
        auto* form = vcl::New<vcl::TForm>(framework.application);
        form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return form;
    }
    static std::vector<wm::UINT> Menu(wm::HWND window) {
        std::vector<wm::UINT> ids;
        wm::HMENU menu = wm::GetSystemMenu(window, false);
        // A separator is reported with the id 0, which is why zeros appear in the expected lists.
        for (int i = 0; i < wm::GetMenuItemCount(menu); ++i) ids.push_back(wm::GetMenuItemID(menu, i));
        return ids;
    }
    controls_test::FrameworkApp framework{SmallScreen()};
    controls_test::TempAppDir app;
};

TEST_F(FormHelperTest, CenterChildCentresOnTheParentAndKeepsTheChildOnTheScreen) {
    // Unlike LMDCenterChildWindow, this helper limits the left side too: the last child would
    // start at -300 + (200 - 100) / 2 = -250 and is put at column 0.
    const CenteringCase cases[] = {
        {"inside", {100, 100, 500, 400}, 200, 100, {200, 200, 400, 300}},
        {"past the bottom right", {700, 500, 900, 650}, 200, 200, {600, 400, 800, 600}},
        {"above and left of the screen", {-300, -300, -100, -100}, 100, 50, {0, 0, 100, 50}},
    };
    for (const CenteringCase& c : cases) {
        vcl::TForm* parent = NewForm(c.parent);
        vcl::TForm* child = NewForm({0, 0, c.w, c.h});
        // The result is 0 when the child is not run modally; in the modal case below it is the
        // form's modal result.
        EXPECT_EQ(LMDCenterChild(parent, child, false), 0);
        EXPECT_EQ(child->BoundsRect(), c.expected) << c.name;
        EXPECT_EQ(child->Position(), vcl::poDefault);
    }
    // This form ends its own modal run; a plain one would wait here for a user. It is still there
    // after the call, as the next check reads its bounds.
    auto* modal = vcl::New<TQuickForm>(framework.application);
    EXPECT_EQ(LMDCenterChild(NewForm({100, 100, 500, 400}), modal, true), vcl::mrOk);
    EXPECT_EQ(modal->BoundsRect(), (TRect{200, 200, 400, 300})) << "placed before it was shown";
}

TEST_F(FormHelperTest, CenterFormCentresOnTheScreen) {
    vcl::TForm* form = NewForm({5, 5, 205, 105});
    LMDCenterForm(form);
    EXPECT_EQ(form->BoundsRect(), (TRect{300, 250, 500, 350}));
    LMDCenterForm(nullptr);
}

TEST_F(FormHelperTest, ShowModalMakesRunsAndFreesTheForm) {
    TQuickForm::freed = 0;
    // An unchanged count afterwards shows that the freed form has also left its owner's list.
    const int before = framework.application->ComponentCount();
    EXPECT_EQ(LMDShowModal<TQuickForm>(framework.application), vcl::mrOk);
    EXPECT_EQ(TQuickForm::freed, 1);
    EXPECT_EQ(framework.application->ComponentCount(), before);
    // TWinControl is no form class, so it is refused with an exception.
    EXPECT_THROW(LMDShowModal(vcl::ClassOf<vcl::TWinControl>(), nullptr), rtl::EInvalidOperation);
}

TEST_F(FormHelperTest, SystemMenusOfAFormAndOfTheApplicationAreTrimmed) {
    vcl::TForm* form = NewForm({0, 0, 100, 100});
    // With only Close kept, the separator goes as well.
    LMDCheckFormSysMenu(form, {smClose});
    EXPECT_EQ(Menu(form->Handle()), (std::vector<wm::UINT>{wm::SC_CLOSE}));
    // A new form is needed, because the first one's menu has already lost its other items. Here
    // only Maximize is left out, and the separator before Close stays.
    vcl::TForm* other = NewForm({0, 0, 100, 100});
    LMDCheckFormSysMenu(other, {smRestore, smMove, smSize, smMinimize, smClose});
    EXPECT_EQ(Menu(other->Handle()),
              (std::vector<wm::UINT>{wm::SC_RESTORE, wm::SC_MOVE, wm::SC_SIZE, wm::SC_MINIMIZE, 0, wm::SC_CLOSE}));
    LMDCheckFormSysMenu(nullptr, {});

    const wm::HWND application = framework.application->Handle();
    EXPECT_EQ(Menu(application), (std::vector<wm::UINT>{wm::SC_RESTORE, wm::SC_MINIMIZE, 0, wm::SC_CLOSE}));
    // Only Minimize is missing from the list given, so the separator remains between Restore and
    // Close.
    LMDCheckApplicationSysMenu({smRestore, smClose});
    EXPECT_EQ(Menu(application), (std::vector<wm::UINT>{wm::SC_RESTORE, 0, wm::SC_CLOSE}));
}

TEST_F(FormHelperTest, TargetRectanglesOfTheMainAndTheActiveForm) {
    vcl::TForm* main = nullptr;
    // The first form made through CreateForm becomes the application's main form; those from
    // NewForm do not.
    framework.application->CreateForm(main);
    main->SetBounds(10, 20, 310, 220);
    EXPECT_EQ(LMDDlgGetTargetRect(brMainForm), (TRect{10, 20, 320, 240}));
    vcl::TForm* active = NewForm({50, 60, 150, 160});
    active->Show();
    // The messages caused by Show have to be handled before the active form is checked.
    framework.wm.pump();
    ASSERT_EQ(vcl::Screen->ActiveForm(), active);
    EXPECT_EQ(LMDDlgGetTargetRect(brActiveWindow), (TRect{50, 60, 150, 160}));
}

TEST_F(FormHelperTest, TheExplodeAnimationsLeaveTheScreenAsItWas) {
    vcl::TForm* form = NewForm({100, 100, 300, 200});
    form->Show();
    framework.wm.pump();
    const auto before = ScreenPixels();
    // The calls vary the starting point, from the corner to a point right of and below the form,
    // and the number of steps. One comparison at the end covers them all, and a null form is
    // accepted.
    LMDExplodeForm(form);
    LMDExplodeForm2(form);
    LMDExplodeFormExt(form, 700, 500, 2, 0);
    LMDExplodeFormExt2(form, 0, 0, 5, 10, 10, 1, false);
    LMDExplodeForm(nullptr);
    LMDExplodeForm2(nullptr);
    EXPECT_EQ(ScreenPixels(), before);
}

TEST_F(FormHelperTest, WaitHandlesMessagesUntilTheTimeHasPassed) {
    int handled = 0;
    const wm::HWND window = wm::AllocateHWnd([&](wm::TMessage& m) {
        if (m.Msg == WM_FINISH) ++handled;
    });
    wm::PostMessage(window, WM_FINISH, 0, 0);
    const int64_t start = framework.wm.clock().Now();
    LMDWait(250);
    // Nothing else fetches messages between the post and this check, so the one counted was
    // handled inside LMDWait.
    EXPECT_EQ(handled, 1);
    EXPECT_GE(framework.wm.clock().Now() - start, 250);
    EXPECT_LT(framework.wm.clock().Now() - start, 260) << "no longer than asked";

    // An ending application does not wait.
    framework.application->Terminate();
    const int64_t ending = framework.wm.clock().Now();
    // The clock must not move at all, so the wait has to notice the ending before any time passes.
    LMDWait(1000);
    EXPECT_EQ(framework.wm.clock().Now(), ending);
    // The handler refers to the local counter, so the window has to go before the test returns.
    wm::DeallocateHWnd(window);
}

TEST(LMDActivatePrevInstance, LooksForTheOtherInstanceOnlyWhenOneRuns) {
    controls_test::FrameworkApp framework;
    controls_test::TempAppDir app;
    const wm::HWND window = framework.application->Handle();
    wm::SetWindowText(window, "Lotto");
    LMDActivatePrevInstance();
    EXPECT_EQ(wm::GetWindowText(window), "Lotto") << "no other instance";

    // The reset comes before the lock is taken, so the question of another instance is answered
    // anew with the lock already held.
    LMDApplication.Reset();
    // Holding a lock named after the executable, in upper case and without its folder, is what
    // makes this process see another instance.
    rtl::NamedLock other(rtl::ExtractFileName(rtl::UpperCase(rtl::ExecutablePath())));
    ASSERT_TRUE(LMDApplication->IsPrevRunning());
    LMDActivatePrevInstance();
    EXPECT_EQ(wm::GetWindowText(window), "") << "this instance's title goes while the other one is looked for";
}

TEST(LMDActivatePrevInstance, TheOtherInstancesWindowIsRestoredOrBroughtForward) {
    controls_test::FrameworkApp framework;
    controls_test::TempAppDir app;
    rtl::NamedLock other(rtl::ExtractFileName(rtl::UpperCase(rtl::ExecutablePath())));
    ASSERT_TRUE(LMDApplication->IsPrevRunning());
    // The other instance's application window, as the search sees it.
    wm::WNDCLASS wc;
    wc.lpfnWndProc = wm::DefWindowProc;
    // Both windows below have this class, and only their titles differ. Since "Lotto" must be
    // found and not "Draws", the title decides.
    wc.lpszClassName = "TApplication";
    wm::RegisterClass(wc);
    const wm::HWND elsewhere = wm::CreateWindowEx(0, "TApplication", "Lotto", wm::WS_POPUP | wm::WS_VISIBLE, 0, 0, 50,
                                                  20, nullptr, nullptr, nullptr, nullptr);
    const wm::HWND focusThief = wm::CreateWindowEx(0, "TApplication", "Draws", wm::WS_POPUP | wm::WS_VISIBLE, 0, 0, 50,
                                                   20, nullptr, nullptr, nullptr, nullptr);
    // The minimized pass comes first and leaves the window restored, as the second pass needs it.
    for (bool minimized : {true, false}) {
        if (minimized) wm::ShowWindow(elsewhere, wm::SW_MINIMIZE);
        // Puts the other window in front, so that "elsewhere" can only be the foreground window
        // afterwards if the call brought it there.
        wm::SetForegroundWindow(focusThief);
        // The title has to be set again in each pass, because the call empties it, and it must
        // equal that of the window to be found.
        wm::SetWindowText(framework.application->Handle(), "Lotto");
        LMDActivatePrevInstance();
        if (minimized) {
            EXPECT_FALSE(wm::IsIconic(elsewhere)) << "a minimized instance is restored";
        } else {
            EXPECT_EQ(wm::GetForegroundWindow(), elsewhere) << "another is brought forward";
        }
    }
}

} // namespace
