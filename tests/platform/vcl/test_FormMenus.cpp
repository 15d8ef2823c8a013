// A form's main menu: the bar below the caption (a client size from the description counts without it), shortcut keys
// through the application's loop from the form's controls and from its MDI children (context menus of the focused
// control first), the program's Copy whose handler injects Ctrl+C, the keyboard and mouse into the bar, the item
// hints in the application's Hint, and a picture of a main window with its bar, a drop-down menu and a child.
#include "FormTestSupport.h"
#include "MenuTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusPrivate.h"

namespace formtest {
namespace {

constexpr std::string_view kFrame = R"(object Main: TTestForm
  Left = 20
  Top = 10
  Width = 480
  Caption = 'Morvenna'
  FormStyle = fsMDIForm
  Color = clAppWorkSpace
  ClientHeight = 300
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object N1: TMenuItem
      Caption = 'System'
      OnClick = ButtonClick
      object LotteryN: TMenuItem
        Caption = 'Select Lottery(&L) '
        Hint = 'Select a Lottery'
        ShortCut = 16460
        OnClick = ButtonClick
      end
      object N2: TMenuItem
        Caption = 'Exit(&E)'
        Hint = 'Quit|Ends the program'
        ShortCut = 16465
        OnClick = ButtonClick
      end
    end
    object EditE1: TMenuItem
      Caption = 'Edit'
      OnClick = ButtonClick
      object Copy1: TMenuItem
        Caption = 'Copy(C)'
        ShortCut = 16451
        OnClick = ButtonClick
      end
    end
    object BuildTicketT1: TMenuItem
      Caption = 'Tickets'
      Visible = False
      OnClick = ButtonClick
      object FullWheel1: TMenuItem
        Caption = 'Tickets Generater'
        ShortCut = 116
        OnClick = ButtonClick
      end
    end
  end
end
)";

class FormMenuTest : public FormTest {
protected:
    FormMenuTest() {
        RegisterClasses<TMainMenu, TMenuItem, TPopupMenu>();
        TTestForm::SetNextDescription(kFrame);
        application->CreateForm(main);
        main->Show();
        app.pump();
        Log().clear();
    }
    TMenuItem* Item(const std::string& name) { return dynamic_cast<TMenuItem*>(main->FindComponent(name)); }

    // A child window with an edit that logs its keys.
    TTestForm* Child() {
        return TTestForm::Make(main, R"(object Child: TTestForm
  Width = 240
  Height = 160
  Caption = 'Tickets'
  FormStyle = fsMDIChild
  Visible = True
  ActiveControl = Edit1
  object Edit1: TTestEdit
    Left = 10
    Top = 10
    OnKeyDown = FormKeyDown
  end
end
)");
    }

    static void Stroke(std::initializer_list<wm::BYTE> keys) {
        for (wm::BYTE k : keys) wm::keybd_event(k, 0, 0, 0);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) wm::keybd_event(*it, 0, wm::KEYEVENTF_KEYUP, 0);
    }

    TTestForm* main = nullptr;
};

TEST_F(FormMenuTest, TheBarLiesBelowTheCaptionAndTheClientSizeIsTheDescriptions) {
    TRect bar;
    ASSERT_TRUE(wm::GetMenuBarRect(main->Handle(), &bar));
    EXPECT_EQ(bar.Height(), gdi::GetSystemMetrics(gdi::SM_CYMENU));
    EXPECT_EQ(main->ClientSize().Y, 300) << "the bar is not taken from the client height the description gave";
    EXPECT_EQ(main->Menu()->WindowHandle(), main->Handle());
    // The window made again keeps its bar.
    main->RecreateWnd();
    app.pump();
    EXPECT_EQ(wm::GetMenu(main->Handle()), main->Menu()->Handle());
    EXPECT_EQ(main->ClientSize().Y, 300);
    // Without its menu the form has the room again.
    main->SetMenu(nullptr);
    EXPECT_EQ(wm::GetMenu(main->Handle()), nullptr);
    EXPECT_EQ(main->ClientSize().Y, 300 + bar.Height());
}

// A window too narrow for its bar: the items wrap onto further rows, each row taken from the client area, and every
// item stays where a click opens it. The rows follow the window's width and the items shown.
TEST_F(FormMenuTest, TheBarWrapsOntoRowsWhenTheWindowIsTooNarrowAndEveryItemStaysReachable) {
    const int row = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    // Captions long enough that the narrowest window the frame allows is narrower than the bar.
    Item("N1")->SetCaption("System of the lottery games");
    Item("EditE1")->SetCaption("Edit the tickets and drawings");
    Item("BuildTicketT1")->SetCaption("Tickets of every kind for the game");
    app.pump();
    TRect bar, window;
    ASSERT_TRUE(wm::GetMenuBarRect(main->Handle(), &bar));
    EXPECT_EQ(bar.Height(), row);
    wm::GetWindowRect(main->Handle(), &window);
    const auto wide = detail::LayoutBar(main->Menu()->Items(), bar);
    ASSERT_EQ(wide.size(), 2u);
    const int frame = bar.Left; // the frame on each side of the bar
    const int height = window.Height();
    auto narrowTo = [&](int barWidth) {
        wm::SetWindowPos(main->Handle(), nullptr, 0, 0, barWidth + 2 * frame, height,
                         wm::SWP_NOMOVE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
        app.pump();
        EXPECT_TRUE(wm::GetMenuBarRect(main->Handle(), &bar));
    };

    // "Edit" no longer fits beside "System": a second row, the client area one row lower.
    narrowTo(wide[0].Rect.Width() + wide[1].Rect.Width() - 1);
    EXPECT_EQ(bar.Height(), 2 * row);
    EXPECT_EQ(main->ClientSize().Y, 300 - row);
    TPoint client{0, 0};
    wm::ClientToScreen(main->Handle(), &client);
    wm::GetWindowRect(main->Handle(), &window);
    EXPECT_EQ(client.Y, window.Top + bar.Bottom) << "the client area begins below the last row";
    const auto rows = detail::LayoutBar(main->Menu()->Items(), bar);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Rect, gdi::Bounds(bar.Left, bar.Top + row, wide[1].Rect.Width(), row));
    // A click on the second row opens its menu.
    ctltest::LoopScript script(app);
    bool opened = false;
    script.then([&] {
        opened = !ctltest::DropDownWindows().empty();
        wm::keybd_event(wm::VK_ESCAPE, 0, 0, 0);
        wm::keybd_event(wm::VK_ESCAPE, 0, wm::KEYEVENTF_KEYUP, 0);
        wm::keybd_event(wm::VK_ESCAPE, 0, 0, 0);
        wm::keybd_event(wm::VK_ESCAPE, 0, wm::KEYEVENTF_KEYUP, 0);
    });
    ctltest::QueueClick(ctltest::BarItemPoint(main->Menu(), Item("EditE1")));
    application->ProcessMessages();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Log(), (Lines{"click EditE1"}));

    // An item shown again needs a third row at this width; hidden, the room comes back.
    Item("BuildTicketT1")->SetVisible(true);
    app.pump();
    ASSERT_TRUE(wm::GetMenuBarRect(main->Handle(), &bar));
    EXPECT_EQ(bar.Height(), 3 * row);
    EXPECT_EQ(main->ClientSize().Y, 300 - 2 * row);
    Item("BuildTicketT1")->SetVisible(false);
    app.pump();
    ASSERT_TRUE(wm::GetMenuBarRect(main->Handle(), &bar));
    EXPECT_EQ(bar.Height(), 2 * row);

    // Wide enough again: one row and the whole client area.
    narrowTo(wide[0].Rect.Width() + wide[1].Rect.Width());
    EXPECT_EQ(bar.Height(), row);
    EXPECT_EQ(main->ClientSize().Y, 300);
}

TEST_F(FormMenuTest, ShortCutsReachTheMainMenuFromTheFormAndFromItsChildren) {
    Stroke({wm::VK_F5});
    application->ProcessMessages();
    EXPECT_EQ(Log(), (Lines{"click BuildTicketT1", "click FullWheel1"})) << "from the frame itself";

    TTestForm* child = Child();
    dynamic_cast<TWinControl*>(child->FindComponent("Edit1"))->SetFocus();
    app.pump();
    Log().clear();
    Stroke({wm::VK_F5});
    Stroke({'A'});
    application->ProcessMessages();
    EXPECT_EQ(Log(), (Lines{"click BuildTicketT1", "click FullWheel1", "key 65 Edit1"}))
        << "a child's key that is the frame menu's shortcut runs the item; others go to the control";

    // The focused control's context menu comes first.
    auto* popup = new TPopupMenu(child);
    auto* mine = new TMenuItem(child);
    mine->SetName("Mine");
    mine->SetShortCut(wm::VK_F5);
    mine->OnClick = [](TObject*) { Log().push_back("click Mine"); };
    popup->Items()->Add(mine);
    dynamic_cast<TControl*>(child->FindComponent("Edit1"))->SetPopupMenu(popup);
    Log().clear();
    Stroke({wm::VK_F5});
    application->ProcessMessages();
    EXPECT_EQ(Log(), (Lines{"click Mine"}));

    // While a modal dialog is up the main window is disabled and takes no shortcut: the dialog's control gets it.
    TTestForm* dialog = TTestForm::Make(main, R"(object Dialog: TTestForm
  ActiveControl = Edit1
  object Edit1: TTestEdit
    OnKeyDown = FormKeyDown
  end
end
)");
    ctltest::LoopScript script(app);
    script.then([] { Stroke({wm::VK_F5}); }).then([dialog] {
        dialog->SetModalResult(mrOk);
        wm::PostMessage(nullptr, wm::WM_NULL, 0, 0);
    });
    Log().clear();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Log(), (Lines{"key 116 Edit1"}));
}

// The program's Copy: its handler injects Ctrl+C, which must reach the focused control, once.
TEST_F(FormMenuTest, CopyInjectsCtrlCForTheFocusedControlOnce) {
    dynamic_cast<TWinControl*>(Child()->FindComponent("Edit1"))->SetFocus();
    app.pump();
    main->OnButton = [](TObject* Sender) {
        if (static_cast<TComponent*>(Sender)->Name() != "Copy1") return;
        wm::keybd_event(wm::VK_CONTROL, 0, 0, 0);
        wm::keybd_event('C', 0, 0, 0);
        wm::keybd_event(wm::VK_CONTROL, 0, wm::KEYEVENTF_KEYUP, 0);
        wm::keybd_event('C', 0, wm::KEYEVENTF_KEYUP, 0);
    };
    Log().clear();
    Stroke({wm::VK_CONTROL, 'C'});
    application->ProcessMessages();
    EXPECT_EQ(Log(), (Lines{"key 17 Edit1", "click EditE1", "click Copy1", "key 17 Edit1", "key 67 Edit1"}));
    EXPECT_EQ(wm::PendingInput(), 0);
}

TEST_F(FormMenuTest, TheBarRunsFromTheKeyboardAndItsItemsHintsBecomeTheApplicationsHint) {
    Lines hints;
    application->OnHint = [&](TObject*) { hints.push_back(application->Hint()); };
    ctltest::LoopScript script(app);
    script.then([] { ctltest::QueueKey(wm::VK_DOWN); }).then([] { ctltest::QueueKey(wm::VK_DOWN); }).then([] {
        ctltest::QueueKey(wm::VK_RETURN);
    });
    Stroke({wm::VK_MENU});
    application->ProcessMessages();
    EXPECT_EQ(script.left(), 0u);
    EXPECT_EQ(Log(), (Lines{"click N1", "click N2"}));
    EXPECT_EQ(hints, (Lines{"Select a Lottery", "Ends the program", ""}))
        << "each row's long hint, none once the menu closed";
}

TEST_F(FormMenuTest, AClickOnTheBarOfAFrameWithAChildRunsTheMenuAndShowMessageTellsTheTitle) {
    TTestForm* child = Child();
    app.pump();
    main->OnButton = [](TObject* Sender) {
        if (static_cast<TComponent*>(Sender)->Name() == "LotteryN") ShowMessage("Chosen");
    };
    std::unique_ptr<gdi::Bitmap> picture;
    ctltest::LoopScript script(app);
    script.then([&] {
        TRect area;
        wm::GetWindowRect(main->Handle(), &area);
        std::vector<HWND> windows{main->Handle()};
        for (HWND h : ctltest::DropDownWindows()) windows.push_back(h);
        picture = std::make_unique<gdi::Bitmap>(ctltest::ScreenPicture(app, windows, area));
        ctltest::QueueClick(ctltest::RowPoint(ctltest::DropDownWindows().back(), Item("LotteryN")));
    });
    app.backend().ExpectMessageBox(wm::IDOK, "Chosen");
    application->SetTitle("Morvenna");
    ctltest::QueueClick(ctltest::BarItemPoint(main->Menu(), Item("N1")));
    application->ProcessMessages();
    EXPECT_EQ(script.left(), 0u);
    EXPECT_EQ(Log(), (Lines{"click N1", "click LotteryN"}));
    EXPECT_EQ(boxes(), (Lines{"Morvenna: Chosen"}));
    EXPECT_EQ(app.backend().Shown().back().Type, static_cast<wm::UINT>(wm::MB_OK));
    ASSERT_TRUE(picture);
    gdi::testing::SaveTestPng(ctltest::Enlarged(*picture, 2), "form_menu_bar_with_child_and_drop_down");
    EXPECT_TRUE(child->Visible());
}

} // namespace
} // namespace formtest
