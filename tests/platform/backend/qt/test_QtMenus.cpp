// Menus through Qt (offscreen): the bar of a framed window shown above its client area, a click on it dropping its
// menu down as a popup window of its own at the bar item, and a click on a row choosing the item after the menu has
// closed; the keyboard's way in (Alt with an access key) from Qt's keys; a form's main menu taking Alt+letter,
// Escape and its shortcuts (a hidden menu's too) by the layer's own key path, with nothing registered with Qt.
#include "QtFormSupport.h"
#include "QtTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "tests/platform/vcl/MenuTestSupport.h"

#include <algorithm>

namespace qt_test {
namespace {

using namespace vcl;

class QtMenuTest : public QtTest {
protected:
    QtMenuTest() {
        form = New<ctltest::TMenuForm>(nullptr);
        form->SetBounds(120, 100, 360, 220);
        form->SetCaption("Morvenna");
        menu = new TMainMenu(form);
        auto add = [&](TMenuItem* parent, const char* name, const char* caption) {
            auto* item = new TMenuItem(form);
            item->SetName(name);
            item->SetCaption(caption);
            item->OnClick = [this, name](TObject*) { clicks.push_back(name); };
            parent->Add(item);
            return item;
        };
        TMenuItem* file = add(menu->Items(), "File1", "&File");
        add(file, "Open1", "&Open...");
        add(file, "Exit1", "E&xit");
        TMenuItem* edit = add(menu->Items(), "Edit1", "&Edit");
        add(edit, "Copy1", "&Copy");
        form->SetMenu(menu);
        form->Show();
        form->SetFocus();
        EXPECT_TRUE(qt::WaitShown(form->Handle()));
        qt::Pump();
    }
    ~QtMenuTest() override { Free(form); }
    TMenuItem* Item(const char* name) { return dynamic_cast<TMenuItem*>(form->FindComponent(name)); }

    ctltest::TMenuForm* form = nullptr;
    TMainMenu* menu = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(QtMenuTest, AClickOnTheBarDropsTheMenuDownWhereTheBarItemIsAndARowChoosesItsItem) {
    const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    ASSERT_EQ(shown.Height(), form->ClientHeight() + bar) << "the bar shows above the client area";
    EXPECT_EQ(shown.GetPixel(1, 1), gdi::GetSysColor(gdi::COLOR_MENU));

    bool dropped = false;
    gdi::COLORREF rowPixel = 0, dropDownPixel = 0;
    qt::When([] { return !ctltest::DropDownWindows().empty(); },
             [&] {
                 const std::vector<HWND> downs = ctltest::DropDownWindows();
                 dropped = downs.size() == 1;
                 if (!dropped) return;
                 ASSERT_TRUE(qt::WaitShown(downs[0]));
                 // The drop-down menu lies below the bar item, and the display shows its pixels there.
                 TRect r;
                 GetWindowRect(downs[0], &r);
                 const gdi::Bitmap screen = qt::GrabWindow(downs[0]);
                 dropDownPixel = screen.GetPixel(r.Width() / 2, 1);
                 rowPixel = qt::Surface(downs[0])->GetPixel(r.Width() / 2, 1);
                 qt::Click(ctltest::RowPoint(downs[0], Item("Exit1")));
             });
    ctltest::MenuGuard guard;
    qt::Click(ctltest::BarItemPoint(menu, Item("File1")));
    qt::Pump();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(dropDownPixel, rowPixel);
    EXPECT_EQ(clicks, (std::vector<std::string>{"File1", "Exit1"}));
    EXPECT_TRUE(ctltest::DropDownWindows().empty());
}

TEST_F(QtMenuTest, AltWithAnAccessKeyOpensItsMenuAndAKeyChoosesARow) {
    qt::When([] { return !ctltest::DropDownWindows().empty(); }, [&] { qt::KeyClick(form->Handle(), "C"); });
    ctltest::MenuGuard guard;
    qt::KeyClick(form->Handle(), "E", qt::Alt);
    qt::Pump();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Edit1", "Copy1"}));
}

// What the display shows of a top-level window and the popups over it, each where the desktop has it, on white.
gdi::Bitmap DisplayPicture(const std::vector<HWND>& windows) {
    TRect area = qt::DesktopGeometry(windows.front()).Client;
    for (HWND h : windows) gdi::UnionRect(area, area, qt::DesktopGeometry(h).Client);
    gdi::Bitmap out(area.Width(), area.Height(), 32);
    out.Fill(0xFFFFFF);
    for (HWND h : windows) {
        const TRect at = qt::DesktopGeometry(h).Client;
        const gdi::Bitmap shown = qt::GrabWindow(h);
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                out.SetPixel(at.Left - area.Left + x, at.Top - area.Top + y, shown.GetPixel(x, y));
    }
    return out;
}

// A form's main menu from its description, with the focus in an edit field: Alt+F drops the File menu down (its
// item clicked as it opens), Escape closes it with the bar still held, a second Escape leaves the menu; Ctrl+O runs
// Open and F5 the item of a hidden menu, each once and without reaching the edit field. Qt has no shortcut or
// action on the windows, and shortcuts registered with Qt elsewhere in the program never fire.
TEST_F(QtFormTest, AltLetterAndMenuShortcutsAreResolvedByTheFormsOwnKeyPathAndNeverByQt) {
    RegisterClasses<TMainMenu, TMenuItem>();
    TTestForm* form = showForm("Editor", 100, 80, 320, 160, "bsSizeable", R"(  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      OnClick = ButtonClick
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = ButtonClick
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = ButtonClick
      end
    end
    object Tools1: TMenuItem
      Caption = '&Tools'
      Visible = False
      OnClick = ButtonClick
      object Refresh1: TMenuItem
        Caption = '&Refresh'
        ShortCut = 116
        OnClick = ButtonClick
      end
    end
  end
  object Notes: TTestEdit
    Left = 10
    Top = 10
    OnKeyDown = FormKeyDown
  end)");
    find<ctltest::TTestEdit>(form, "Notes")->SetFocus();
    pump();
    qt::ShortcutProbe altF("Alt+F"), ctrlO("Ctrl+O"), f5("F5"), escape("Escape");
    // What the handlers logged, without the modifiers' own presses reaching the edit field.
    auto events = [] {
        Lines out;
        for (const std::string& line : ctltest::Log())
            if (line.rfind("paint ", 0) != 0 && line != "key 16 Notes" && line != "key 17 Notes" &&
                line != "key 18 Notes")
                out.push_back(line);
        return out;
    };

    // Alt+F runs the menu's own loop; these steps run inside it, from Qt's loop.
    size_t dropDowns = 0;
    bool dropDownShown = false, closedWithTheBarHeld = false;
    std::string dropDownDifference = "not looked at";
    Lines dropDownBindings{"not looked at"};
    qt::When([] { return !ctltest::DropDownWindows().empty(); },
             [&] {
                 const std::vector<HWND> downs = ctltest::DropDownWindows();
                 dropDowns = downs.size();
                 dropDownShown = qt::WaitShown(downs.front());
                 dropDownDifference = FirstDifference(qt::GrabWindow(downs.front()), *qt::Surface(downs.front()));
                 dropDownBindings = qt::QtKeyBindings(downs.front());
                 gdi::testing::SaveTestPng(DisplayPicture({form->Handle(), downs.front()}),
                                           "qt_form_menu_file_dropped_down");
                 qt::KeyClick(form->Handle(), "Escape");
                 qt::When([] { return ctltest::DropDownWindows().empty(); },
                          [&] {
                              closedWithTheBarHeld = GetCapture() == form->Handle();
                              qt::KeyClick(form->Handle(), "Escape");
                          });
             });
    ctltest::Log().clear();
    {
        ctltest::MenuGuard guard;
        qt::KeyClick(form->Handle(), "F", qt::Alt);
        pump();
    }
    EXPECT_EQ(dropDowns, 1u);
    EXPECT_TRUE(dropDownShown);
    EXPECT_EQ(dropDownDifference, "") << "the display shows the drop-down menu as the layer drew it";
    EXPECT_EQ(dropDownBindings, Lines{});
    EXPECT_TRUE(closedWithTheBarHeld) << "the first Escape closes the drop-down menu only";
    // The edit field hears the system key (as every focused control does) before its character enters the bar.
    EXPECT_EQ(events(), (Lines{"key 70 Notes", "click File1"})) << "the File menu opened, nothing was chosen";
    EXPECT_TRUE(ctltest::DropDownWindows().empty());
    EXPECT_EQ(GetCapture(), nullptr) << "the second Escape left the menu";
    EXPECT_TRUE(runUntil([] { return !qt::AnswerPending(); }));

    struct Case {
        const char* key;
        int modifiers;
        Lines log;
    };
    const Case cases[] = {
        {"O", qt::Control, {"click File1", "click Open1"}},
        {"F5", qt::None, {"click Tools1", "click Refresh1"}},
        {"A", qt::None, {"key 65 Notes"}},
    };
    for (const Case& c : cases) {
        ctltest::Log().clear();
        qt::KeyClick(form->Handle(), c.key, c.modifiers);
        pump();
        EXPECT_EQ(events(), c.log) << c.key;
    }

    EXPECT_EQ(qt::QtKeyBindings(form->Handle()), Lines{});
    EXPECT_EQ(altF.Activations() + ctrlO.Activations() + f5.Activations() + escape.Activations(), 0);
    EXPECT_FALSE(GetKeyState(VK_MENU) < 0) << "no modifier is left down";
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0);
}

} // namespace
} // namespace qt_test
