// Menus through Qt (offscreen): the bar of a framed window shown above its client area, a click on it dropping its
// menu down as a popup window of its own at the bar item, and a click on a row choosing the item after the menu has
// closed; the keyboard's way in (Alt with an access key) from Qt's keys.
#include "QtTestSupport.h"

#include "tests/platform/vcl/MenuTestSupport.h"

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

} // namespace
} // namespace qt_test
