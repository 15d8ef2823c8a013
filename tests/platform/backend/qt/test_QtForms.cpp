// Forms of the framework shown through Qt (offscreen): the MDI frame taking clicks sent through Qt into its children
// by the layer's hit test, a modal form whose loop runs inside Qt's, keys resolved by the forms' own key path and
// never by Qt, PNGs of forms equal to their surfaces, the desktop's frames for the forms' border styles, and popups
// over forms at the places the layer gives them.
#include "QtFormSupport.h"

#include "app/CommandLine.h"
#include "tests/support/TestSupport.h"

namespace qt_test {
namespace {

using namespace vcl;
using ctltest::Lines;
using ctltest::Log;

// What the forms and their controls logged, without the paints.
Lines Events() {
    Lines out;
    for (const std::string& line : Log())
        if (line.rfind("paint ", 0) != 0) out.push_back(line);
    return out;
}

TEST_F(QtFormTest, AClickThroughQtActivatesTheMdiChildTheLayersHitTestFindsAndReachesItsButton) {
    makeMdiForm();
    ASSERT_EQ(frame->ActiveMDIChild(), two);
    const gdi::COLORREF active = gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION);
    const gdi::COLORREF inactive = gdi::GetSysColor(gdi::COLOR_INACTIVECAPTION);
    EXPECT_EQ(FramePixel(frame, two, CaptionPoint(two)), active);
    EXPECT_EQ(FramePixel(frame, one, CaptionPoint(one)), inactive);

    // A click on the inactive child's button: the child becomes the active one and the button hears the click.
    qt::Click(ScreenPointOf(find<TTestButton>(one, "OneButton"), {10, 10}));
    pump();
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    EXPECT_EQ(Events(), (Lines{"deactivate Two", "activate One", "click OneButton"}));
    EXPECT_EQ(FramePixel(frame, one, CaptionPoint(one)), active);
    EXPECT_EQ(FramePixel(frame, two, CaptionPoint(two)), inactive);
    EXPECT_TRUE(GetFocus() == one->Handle() || IsChild(one->Handle(), GetFocus())) << "the focus went into the child";

    // A click on the other child's caption (its non-client area, inside the frame's client area) activates it.
    Log().clear();
    const TRect caption = WindowRectOf(two->Handle());
    const TPoint onCaption = CaptionPoint(two);
    qt::Click({caption.Left + onCaption.X + 40, caption.Top + onCaption.Y});
    pump();
    EXPECT_EQ(frame->ActiveMDIChild(), two);
    EXPECT_EQ(Events(), (Lines{"deactivate One", "activate Two"}));

    // The keys that go round the children, through Qt (which would take Ctrl+Tab for its own focus chain).
    qt::KeyClick(frame->Handle(), "Tab", qt::Control);
    pump();
    EXPECT_EQ(frame->ActiveMDIChild(), one) << "Ctrl+Tab";
    qt::KeyClick(frame->Handle(), "F6", qt::Control);
    pump();
    EXPECT_EQ(frame->ActiveMDIChild(), two) << "Ctrl+F6";

    // The display shows what the surface has: the client area of the frame, both captions in their colours.
    const TPoint origin = ScreenPoint(frame->Handle(), {0, 0});
    const TRect window = WindowRectOf(frame->Handle()), client = ClientRectOf(frame->Handle());
    const TRect inSurface = gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, client.Width(), client.Height());
    EXPECT_EQ(FirstDifference(qt::GrabWindow(frame->Handle()), Crop(*qt::Surface(frame->Handle()), inSurface)), "");
}

// Another form takes the activation: the frame's active child shows the inactive caption. The desktop activating the
// frame again, or a click into a child of the inactive frame, comes back to the children as the layer's activation.
TEST_F(QtFormTest, TheFramesActivationThroughTheDesktopReachesItsMdiChildren) {
    makeMdiForm();
    TTestForm* editor = showForm("Editor", 500, 420, 200, 100, "bsSingle");
    const gdi::COLORREF active = gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION);
    const gdi::COLORREF inactive = gdi::GetSysColor(gdi::COLOR_INACTIVECAPTION);
    ASSERT_EQ(GetActiveWindow(), editor->Handle());
    EXPECT_EQ(FramePixel(frame, two, CaptionPoint(two)), inactive) << "the frame is inactive";

    qt::ActivateFromDesktop(frame->Handle());
    pump();
    EXPECT_EQ(GetActiveWindow(), frame->Handle());
    EXPECT_EQ(frame->ActiveMDIChild(), two);
    EXPECT_EQ(FramePixel(frame, two, CaptionPoint(two)), active);
    EXPECT_EQ(FramePixel(frame, one, CaptionPoint(one)), inactive);
    EXPECT_TRUE(GetFocus() == two->Handle() || IsChild(two->Handle(), GetFocus()))
        << "the focus is in the active child";

    qt::ActivateFromDesktop(editor->Handle());
    pump();
    ASSERT_EQ(GetActiveWindow(), editor->Handle());
    Log().clear();
    qt::Click(ScreenPointOf(find<TTestButton>(one, "OneButton"), {10, 10}));
    pump();
    EXPECT_EQ(GetActiveWindow(), frame->Handle());
    EXPECT_TRUE(qt::ActiveOnDesktop(frame->Handle()));
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    EXPECT_EQ(Events(), (Lines{"deactivate Two", "activate One", "click OneButton"}));
    EXPECT_EQ(FramePixel(frame, one, CaptionPoint(one)), active);
    EXPECT_EQ(FramePixel(frame, two, CaptionPoint(two)), inactive);
}

// The program opens its document windows maximised: the desktop's title of the frame names the child, and the child
// fills the MDI client on the display.
TEST_F(QtFormTest, AMaximisedChildNamesItselfInTheFramesTitleOnTheDesktop) {
    makeMdiForm();
    EXPECT_EQ(qt::DesktopTitle(frame->Handle()), "Morvenna");
    two->SetWindowState(wsMaximized);
    pump();
    EXPECT_EQ(qt::DesktopTitle(frame->Handle()), "Morvenna - [Tickets]");
    const TRect area = ClientRectOf(frame->ClientHandle());
    EXPECT_EQ(ClientRectOf(two->Handle()), area);
    const gdi::Bitmap shown = qt::GrabWindow(frame->Handle());
    const TPoint note = ScreenPointOf(find<TWinControl>(two, "TwoNote"), {100, 30});
    const TPoint origin = ScreenPoint(frame->Handle(), {0, 0});
    EXPECT_EQ(shown.GetPixel(note.X - origin.X, note.Y - origin.Y), gdi::GetSysColor(gdi::COLOR_WINDOW));
    two->SetWindowState(wsNormal);
    pump();
    EXPECT_EQ(qt::DesktopTitle(frame->Handle()), "Morvenna");

    // A double click on a child's caption maximises it, as the user does it.
    const TRect outer = WindowRectOf(one->Handle());
    const TPoint caption = CaptionPoint(one);
    qt::DoubleClick({outer.Left + caption.X + 40, outer.Top + caption.Y});
    pump();
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    EXPECT_EQ(one->WindowState(), wsMaximized);
    EXPECT_EQ(qt::DesktopTitle(frame->Handle()), "Morvenna - [Draws]");
}

// The desktop's close button of the main form asks its children first; once they agree, the program's loop ends.
TEST_F(QtFormTest, TheDesktopsCloseButtonOfTheMainFormAsksItsChildrenAndEndsTheProgramsLoop) {
    makeMdiForm();
    one->CanClose = false;
    qt::CloseFromDesktop(frame->Handle());
    pump();
    EXPECT_EQ(Events(), (Lines{"close-query Two", "close-query One"}));
    EXPECT_FALSE(application->Terminated());
    EXPECT_TRUE(qt::IsShown(frame->Handle()));

    one->CanClose = true;
    Log().clear();
    qt::CloseFromDesktop(frame->Handle());
    EXPECT_TRUE(runUntil([&] { return application->Terminated(); }));
    EXPECT_EQ(Events(), (Lines{"close-query Two", "close-query One"}));
}

// The modal form's loop waits in Qt's: the user's click or key comes through Qt while the handler that opened the
// form still runs, and the main form takes no input meanwhile.
TEST_F(QtFormTest, AModalFormOverTheMainFormRunsItsLoopInsideQtsAndReturnsItsModalResult) {
    makeMdiForm();
    TTestForm* dialog = makeForm(R"(object Dialog: TTestForm
  Left = 200
  Top = 150
  ClientWidth = 260
  ClientHeight = 90
  BorderStyle = bsDialog
  Caption = 'Check the tickets'
  object Ok: TTestButton
    Left = 90
    Top = 50
    Caption = 'OK'
    ModalResult = 1
    OnClick = ButtonClick
  end
  object Cancel: TTestButton
    Left = 175
    Top = 50
    Caption = 'Cancel'
    ModalResult = 2
    Cancel = True
    OnClick = ButtonClick
  end
end
)");
    TTestButton* open = find<TTestButton>(frame, "Open");
    struct Case {
        const char* how;
        std::function<void()> act;
        TModalResult expected;
        const char* clicked;
    };
    const Case cases[] = {
        {"a click on OK",
         [&] {
             qt::Click(ScreenPointOf(find<TTestButton>(dialog, "Ok"), {20, 10}));
         },
         mrOk, "click Ok"},
        {"Escape", [&] { qt::KeyClick(dialog->Handle(), "Escape"); }, mrCancel, "click Cancel"},
        {"the desktop's close button", [&] { qt::CloseFromDesktop(dialog->Handle()); }, mrCancel, nullptr},
    };
    for (const Case& c : cases) {
        // Each case's clicks elsewhere on the button than the last case's, which would make a double click of them.
        const TPoint onOpen{8 + 16 * static_cast<int>(&c - cases), 10};
        int result = -1;
        bool mainEnabled = true, modalWhenUp = false;
        frame->OnButton = [&](TObject* sender) {
            if (sender == open) result = dialog->ShowModal();
        };
        qt::When([&] { return dialog->Visible() && qt::IsShown(dialog->Handle()); },
                 [&] {
                     modalWhenUp = dialog->Modal();
                     mainEnabled = IsWindowEnabled(frame->Handle());
                     // A click on the main form meanwhile goes nowhere.
                     qt::Click(ScreenPointOf(open, onOpen));
                     c.act();
                 });
        endModalAfter(dialog);
        Log().clear();
        qt::Click(ScreenPointOf(open, onOpen));
        EXPECT_TRUE(runUntil([&] { return result != -1; })) << c.how;
        EXPECT_EQ(result, c.expected) << c.how;
        EXPECT_TRUE(modalWhenUp) << c.how << ": the user acted while ShowModal ran";
        EXPECT_FALSE(mainEnabled) << c.how;
        Lines clicks{"click Open"};
        if (c.clicked) clicks.push_back(c.clicked);
        EXPECT_EQ(Events(), clicks) << c.how;
        EXPECT_FALSE(dialog->Visible()) << c.how;
        EXPECT_TRUE(IsWindowEnabled(frame->Handle())) << c.how;
        EXPECT_FALSE(qt::IsShown(dialog->Handle())) << c.how;
        EXPECT_TRUE(runUntil([] { return !qt::AnswerPending(); }));
    }
}

// Shortcuts and Alt+letter go to the form first (OnShortCut), other keys to the form's preview (KeyPreview), Tab
// and Shift+Tab move the focus among its controls (the form's dialog keys); a Qt shortcut never fires.
TEST_F(QtFormTest, KeysAreResolvedByTheFormsOwnKeyPathAndNeverByQt) {
    TTestForm* form = showForm("Editor", 100, 80, 300, 120, "bsSizeable", R"(  KeyPreview = True
  OnKeyDown = FormKeyDown
  object First: TTestEdit
    Left = 10
    Top = 10
    TabOrder = 0
  end
  object Second: TTestEdit
    Left = 10
    Top = 40
    TabOrder = 1
  end)");
    form->OnShortCut = [](TMessage& m, bool& handled) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if ((m.Msg == WM_KEYDOWN && ctrl && m.WParam == 'S') || (m.Msg == WM_SYSKEYDOWN && m.WParam == 'F')) {
            Log().push_back(std::string(m.Msg == WM_SYSKEYDOWN ? "alt+" : "ctrl+") + static_cast<char>(m.WParam));
            handled = true;
        }
    };
    auto* first = find<ctltest::TTestEdit>(form, "First");
    auto* second = find<ctltest::TTestEdit>(form, "Second");
    first->SetFocus();
    pump();
    qt::ShortcutProbe altF("Alt+F"), ctrlS("Ctrl+S"), tab("Tab"), f5("F5");
    struct Case {
        const char* key;
        int modifiers;
        Lines log;
        TWinControl* focusAfter;
    };
    const Case cases[] = {
        {"S", qt::Control, {"ctrl+S"}, first},
        {"F", qt::Alt, {"alt+F"}, first},
        {"F5", qt::None, {"key 116 Editor"}, first},
        {"Tab", qt::None, {}, second},
        {"Tab", qt::Shift, {}, first},
    };
    for (const Case& c : cases) {
        Log().clear();
        qt::KeyClick(form->Handle(), c.key, c.modifiers);
        pump();
        // The form previews the modifiers' own presses too: they are left out here.
        Lines got;
        for (const std::string& line : Events())
            if (line != "key 16 Editor" && line != "key 17 Editor" && line != "key 18 Editor") got.push_back(line);
        EXPECT_EQ(got, c.log) << c.key;
        EXPECT_EQ(form->ActiveControl(), c.focusAfter) << c.key;
    }
    EXPECT_EQ(altF.Activations() + ctrlS.Activations() + tab.Activations() + f5.Activations(), 0);
    EXPECT_FALSE(GetKeyState(VK_MENU) < 0) << "no modifier is left down";
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
}

TEST_F(QtFormTest, ThePngOfAFormEqualsItsSurfacePixelForPixel) {
    makeMdiForm();
    const testing_support::TempDir dir;
    gdi::Bitmap* surface = qt::Surface(frame->Handle());
    ASSERT_NE(surface, nullptr);
    const TRect outer = WindowRectOf(frame->Handle());
    // The frame as the program's --png switch saves it (by its caption), and a child.
    const std::string framePng = dir / "frame.png", childPng = dir / "child.png";
    std::string error;
    ASSERT_TRUE(app::SaveWindowPicture("Morvenna", framePng, &error)) << error;
    ASSERT_TRUE(SaveWindowPng(one->Handle(), childPng));
    const struct {
        std::string path;
        HWND hwnd;
    } shots[] = {{framePng, frame->Handle()}, {childPng, one->Handle()}};
    for (const auto& shot : shots) {
        std::unique_ptr<gdi::Bitmap> read = qt::ReadPicture(shot.path);
        ASSERT_NE(read, nullptr) << shot.path;
        TRect r = WindowRectOf(shot.hwnd);
        gdi::OffsetRect(r, -outer.Left, -outer.Top);
        EXPECT_EQ(FirstDifference(*read, Crop(*surface, r)), "") << shot.path;
    }
}

// Each border style: the desktop's frame (or none) around a client area of the size the form's description gives.
TEST_F(QtFormTest, AFormsClientAreaOnTheDesktopHasItsClientSizeForEveryBorderStyle) {
    makeMdiForm();
    const char* styles[] = {"bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin", "bsNone"};
    for (const char* style : styles) {
        TTestForm* form =
            showForm("Styled", 120, 90, 300, 200, style, "  KeyPreview = True\n  OnKeyDown = FormKeyDown");
        const bool framed = std::string(style) != "bsNone";
        EXPECT_EQ(qt::HasDesktopFrame(form->Handle()), framed) << style;
        EXPECT_EQ(ClientRectOf(form->Handle()), gdi::Bounds(0, 0, 300, 200)) << style;
        const qt::Geometry g = qt::DesktopGeometry(form->Handle());
        EXPECT_EQ(g.Client.Width(), 300) << style;
        EXPECT_EQ(g.Client.Height(), 200) << style;
        EXPECT_EQ(g.Frame.Left, 120) << style;
        EXPECT_EQ(g.Frame.Top, 90) << style;
        // Every form is a window the user works in: it is activated and takes keys.
        EXPECT_EQ(GetActiveWindow(), form->Handle()) << style;
        EXPECT_TRUE(qt::ActiveOnDesktop(form->Handle())) << style;
        Log().clear();
        qt::KeyClick(form->Handle(), "F2");
        pump();
        EXPECT_EQ(Log(), Lines{"key 113 Styled"}) << style;
        Free(form);
        pump();
    }
}

// Popups over forms (the hint window, a drop-down owned by a form) are placed at the layer's screen points: they
// appear where those points are in the real client area of the form under them, whatever the desktop's frame is.
TEST_F(QtFormTest, PopupsOverFormsAppearAtTheirPointsOfTheFormsRealClientArea) {
    makeMdiForm();
    TTestForm* dialog = showForm("Dialog", 420, 300, 200, 100, "bsDialog");
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DropDown";
    ASSERT_NE(RegisterClass(wc), 0);
    auto* hint = New<THintWindow>(application);
    TTestButton* button = find<TTestButton>(one, "OneButton");
    struct Case {
        const char* name;
        TWinControl* under; // the control whose bottom-left corner the popup is placed at
        HWND owner;         // a drop-down's owner; none: the hint window
    };
    const Case cases[] = {
        {"the hint window over an MDI child's button", button, nullptr},
        {"a drop-down owned by the MDI child", button, one->Handle()},
        {"a drop-down owned by a dialog", dialog, dialog->Handle()},
    };
    for (const Case& c : cases) {
        const TPoint at = ScreenPointOf(c.under, {0, c.under->ClientHeight()});
        HWND popup = nullptr;
        if (c.owner) {
            popup = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "DropDown", "",
                                   WS_POPUP | WS_BORDER, at.X, at.Y, 120, 40, c.owner, nullptr, nullptr, nullptr);
            ShowWindow(popup, SW_SHOWNA);
        } else {
            hint->ActivateHint(gdi::Bounds(at.X, at.Y, 120, 20), "Opens the draws");
            popup = hint->Handle();
        }
        ASSERT_NE(popup, nullptr) << c.name;
        ASSERT_TRUE(qt::WaitShown(popup)) << c.name;
        pump();
        // Where the point really is: in the real client area of the top-level form, as far in as the layer has it.
        const HWND top = GetAncestor(c.under->Handle(), GA_ROOT);
        const TPoint layerOrigin = ScreenPoint(top, {0, 0});
        const TRect real = qt::DesktopGeometry(top).Client;
        const TRect shown = qt::DesktopGeometry(popup).Client;
        EXPECT_EQ(shown.Left, real.Left + at.X - layerOrigin.X) << c.name;
        EXPECT_EQ(shown.Top, real.Top + at.Y - layerOrigin.Y) << c.name;
        EXPECT_FALSE(qt::HasDesktopFrame(popup)) << c.name;
        EXPECT_NE(GetActiveWindow(), popup) << c.name;
        if (c.owner)
            DestroyWindow(popup);
        else
            hint->ReleaseHandle();
        pump();
    }
}

} // namespace
} // namespace qt_test
