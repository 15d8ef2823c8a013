// The edit buttons: the row's layout (the main button nearest the text, separating lines of a flat edit, the square
// rule), enabled and hot states, presses and clicks of the drop-down protocol (the press that opened a drop-down does
// not close it, the next click does), the marker that keeps a closing click from reopening, shortcuts, the halves and
// auto-repeat of an up/down button, placing a drop-down on the work area, and the pixels of an edit with buttons.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using gdi::TRect;

// An edit that records its drop-down protocol.
class TRecordingDBEditEh : public TDBEditEh {
    VCL_CLASS(TRecordingDBEditEh, TDBEditEh)
public:
    using TDBEditEh::TDBEditEh;
    std::vector<std::string> Log;
    void DropDown() override {
        TDBEditEh::DropDown();
        droppedDown_ = true;
        Log.push_back("drop");
    }
    void CloseUp(bool Accept) override {
        droppedDown_ = false;
        TDBEditEh::CloseUp(Accept);
        Log.push_back(Accept ? "close accept" : "close");
    }
};

// A button's menu that notes where it is popped up instead of running.
class TPlacedMenu : public vcl::TPopupMenu {
    VCL_CLASS(TPlacedMenu, vcl::TPopupMenu)
public:
    using vcl::TPopupMenu::TPopupMenu;
    std::vector<gdi::TPoint> At;
    void Popup(int X, int Y) override { At.push_back({X, Y}); }
};

class DBEditButtonsTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        form->SetBounds(0, 0, 300, 120);
        edit = new TRecordingDBEditEh(form);
        edit->SetParent(form);
        edit->Font()->SetName(gdi::kTestFontName);
        edit->Font()->SetHeight(-13);
        edit->SetBounds(8, 8, 200, 24);
    }
    TEditButtonControlEh* Control(size_t Index) { return edit->EditButtonControls().at(Index).EditButtonControl; }
    void ClickControl(TEditButtonControlEh* C, int Y = -1) {
        injector->click(edit->Handle(), {C->Left() + C->Width() / 2, Y < 0 ? C->Height() / 2 : Y});
    }

    TRecordingDBEditEh* edit = nullptr;
};

TEST_F(DBEditButtonsTest, InvisibleButtonsTakeNoRoom) {
    ShowForm();
    EXPECT_EQ(edit->ButtonWidth(), 0);
    EXPECT_EQ(edit->EditRect().Right, edit->ClientWidth() - 1);
    ASSERT_EQ(edit->EditButtonControls().size(), 1u);
    EXPECT_FALSE(Control(0)->Visible());
}

TEST_F(DBEditButtonsTest, TheMainButtonSitsNextToTheTextAndExtraButtonsOutside) {
    edit->EditButton()->SetVisible(true);
    for (int i = 0; i < 3; ++i) edit->EditButtons()->Add()->SetWidth(10 + i);
    ShowForm();
    const int w = edit->ClientWidth();
    const int sb = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    ASSERT_EQ(edit->EditButtonControls().size(), 4u);
    // Outer edge: the last extra button; then the others; the main button nearest the text.
    EXPECT_EQ(Control(3)->Left(), w - 12);
    EXPECT_EQ(Control(2)->Left(), w - 12 - 11);
    EXPECT_EQ(Control(1)->Left(), w - 12 - 11 - 10);
    EXPECT_EQ(Control(0)->Left(), w - 33 - sb);
    EXPECT_EQ(edit->ButtonWidth(), 33 + sb);
    EXPECT_EQ(edit->EditRect().Right, w - 33 - sb - 1);
    // Buttons narrower than two thirds of the height stay square.
    EXPECT_EQ(Control(0)->Height(), 10);
    // Removing buttons frees their controls.
    edit->EditButtons()->Delete(2);
    edit->EditButtons()->Delete(1);
    app->pump();
    EXPECT_EQ(edit->EditButtonControls().size(), 2u);
    EXPECT_EQ(edit->ButtonWidth(), 10 + sb);
}

TEST_F(DBEditButtonsTest, AFlatEditSeparatesItsButtonsWithLinesInTheBorderColours) {
    edit->SetFlat(true);
    edit->EditButton()->SetVisible(true);
    auto* other = new TDBEditEh(form);
    other->SetParent(form);
    other->SetBounds(8, 60, 100, 24);
    ShowForm();
    const TEditButtonControlLineRec& rec = edit->EditButtonControls().at(0);
    EXPECT_TRUE(rec.ButtonLine->Visible());
    EXPECT_EQ(rec.ButtonLine->Width(), 1);
    EXPECT_EQ(rec.ButtonLine->Left() + 1, rec.EditButtonControl->Left());
    EXPECT_EQ(edit->ButtonWidth(), FlatButtonWidth + 1);
    EXPECT_EQ(rec.ButtonLine->Pen()->Color(), gdi::clBtnFace) << "the form gave its first control the focus";
    other->SetFocus();
    app->pump();
    EXPECT_EQ(rec.ButtonLine->Pen()->Color(), edit->Color()) << "border inactive";
    edit->SetAlwaysShowBorder(true);
    EXPECT_EQ(rec.ButtonLine->Pen()->Color(), gdi::clBtnFace);
    EXPECT_TRUE(rec.EditButtonControl->Active());
}

TEST_F(DBEditButtonsTest, ThePressOpensTheDropDownAndTheNextClickClosesIt) {
    edit->EditButton()->SetVisible(true);
    ShowForm();
    ClickControl(Control(0));
    EXPECT_EQ(edit->Log, (std::vector<std::string>{"drop"}));
    EXPECT_TRUE(edit->DroppedDown());
    EXPECT_TRUE(Control(0)->Down()); // held down while open
    ClickControl(Control(0));
    EXPECT_EQ(edit->Log, (std::vector<std::string>{"drop", "close"}));
    EXPECT_FALSE(Control(0)->Down());
    // The marker of a click that closed the drop-down keeps the press from opening it again.
    wm::PostMessage(edit->Handle(), CM_IGNOREEDITDOWN, reinterpret_cast<wm::WPARAM>(Control(0)), 0);
    bool autoRepeat = false, handled = false;
    edit->Log.clear();
    wm::MSG msg;
    // Without pumping: the marker is still waiting in the queue when the press comes.
    Control(0)->OnDown(Control(0), true, autoRepeat, handled);
    EXPECT_TRUE(edit->Log.empty());
    EXPECT_FALSE(wm::PeekMessage(&msg, edit->Handle(), CM_IGNOREEDITDOWN, CM_IGNOREEDITDOWN, wm::PM_NOREMOVE));
}

TEST_F(DBEditButtonsTest, ButtonEventsAndShortcutsReachTheirHandlers) {
    edit->EditButton()->SetVisible(true);
    edit->EditButton()->ShortCut = vcl::scAlt | wm::VK_DOWN; // a plain edit's main button has no shortcut of its own
    TEditButtonEh* extra = edit->EditButtons()->Add();
    extra->ShortCut = vcl::scCtrl | 'E';
    std::vector<std::string> heard;
    edit->OnButtonDown = [&](vcl::TObject*, bool top, bool&, bool& handled) {
        heard.push_back(top ? "main down top" : "main down");
        handled = true; // no drop-down
    };
    edit->OnButtonClick = [&](vcl::TObject*, bool&) { heard.push_back("main click"); };
    extra->OnDown = [&](vcl::TObject*, bool, bool&, bool&) { heard.push_back("extra down"); };
    extra->OnClick = [&](vcl::TObject*, bool&) { heard.push_back("extra click"); };
    ShowForm();
    edit->SetFocus();
    app->pump();
    ClickControl(Control(1));
    injector->chord({wm::VK_MENU, wm::VK_DOWN}); // Alt+Down: the main button's shortcut
    injector->chord({wm::VK_CONTROL, 'E'});
    EXPECT_EQ(heard, (std::vector<std::string>{"extra down", "extra click", "main down", "main click", "extra down",
                                               "extra click"}));
    EXPECT_TRUE(edit->Log.empty());
}

// A button's drop-down menu pops up under the button: at its bottom-left corner, or at its bottom-right one when the
// menu is right-aligned (the menu then ends there); the main button's and an extra button's alike.
TEST_F(DBEditButtonsTest, AButtonsMenuPopsUpUnderItAsItsAlignmentSays) {
    edit->EditButton()->SetVisible(true);
    auto* menu = new TPlacedMenu(form);
    menu->Items()->Add(vcl::New<vcl::TMenuItem>(form));
    edit->EditButton()->SetDropdownMenu(menu);
    edit->EditButtons()->Add()->SetDropdownMenu(menu);
    ShowForm();
    edit->SetFocus();
    app->pump();
    for (vcl::TPopupAlignment alignment : {vcl::paLeft, vcl::paRight})
        for (size_t i : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << alignment << " button " << i);
            menu->Alignment = alignment;
            menu->At.clear();
            ClickControl(Control(i));
            app->pump();
            const TRect button = Control(i)->BoundsRect();
            const gdi::TPoint corner =
                edit->ClientToScreen({alignment == vcl::paRight ? button.Right : button.Left, button.Bottom});
            EXPECT_EQ(menu->At, std::vector<gdi::TPoint>{corner});
            EXPECT_FALSE(Control(i)->Down()) << "released once the menu is gone";
        }
    EXPECT_TRUE(edit->Log.empty()) << "a button with a menu drops nothing down";
}

TEST_F(DBEditButtonsTest, AnUpDownButtonPressesHalvesAndRepeatsWhileHeld) {
    edit->EditButton()->SetVisible(true);
    edit->EditButton()->SetStyle(ebsUpDownEh);
    std::vector<bool> downs;
    int clicks = 0;
    edit->OnButtonDown = [&](vcl::TObject*, bool top, bool& autoRepeat, bool& handled) {
        downs.push_back(top);
        EXPECT_TRUE(autoRepeat);
        handled = true;
    };
    edit->OnButtonClick = [&](vcl::TObject*, bool&) { ++clicks; };
    ShowForm();
    TEditButtonControlEh* c = Control(0);
    const int h = c->Height();
    injector->moveTo(edit->Handle(), {c->Left() + 2, h - 2});
    injector->press();
    EXPECT_EQ(downs, (std::vector<bool>{false}));
    EXPECT_EQ(c->ButtonNum(), 2);
    app->advance(399);
    EXPECT_EQ(downs.size(), 1u);
    app->advance(1);
    EXPECT_EQ(downs.size(), 2u); // after 400 ms
    app->advance(300);
    EXPECT_EQ(downs.size(), 5u); // then every 100 ms
    injector->release();
    EXPECT_EQ(clicks, 1);
    app->advance(500);
    EXPECT_EQ(downs.size(), 5u); // stopped

    // Dragging off the pressed half releases it: no click.
    injector->moveTo(edit->Handle(), {c->Left() + 2, 2});
    injector->press();
    EXPECT_EQ(c->ButtonNum(), 1);
    injector->moveTo(edit->Handle(), {c->Left() + 2, h - 2});
    injector->release();
    EXPECT_EQ(clicks, 1);
}

TEST(AlignDropDownWindowRect, OpensBelowOrAboveAndStaysOnTheWorkArea) {
    wm::testing::HeadlessApp app;
    auto* application = new vcl::TApplication(nullptr);
    const TRect work = vcl::Screen->WorkAreaRect();
    auto* drop = new vcl::TPanel(nullptr);
    struct Case {
        TRect master;
        int width, height;
        TDropDownAlign align;
        gdi::TPoint at;
        int heightAfter, widthAfter;
    } cases[] = {
        {{100, 100, 200, 120}, 150, 80, daLeft, {100, 120}, 80, 150},  // below
        {{100, 100, 200, 120}, 150, 80, daRight, {50, 120}, 80, 150},  // right-aligned
        {{100, 100, 200, 120}, 150, 80, daCenter, {75, 120}, 80, 150}, // centred
        {{100, work.Bottom - 30, 200, work.Bottom - 10}, 150, 80, daLeft, {100, work.Bottom - 110}, 80, 150}, // above
        {{work.Right - 50, 100, work.Right - 10, 120}, 150, 80, daLeft, {work.Right - 150, 120}, 80, 150}, // pushed in
        {{100, 100, 200, 120}, 150, work.Height() * 2, daLeft, {100, 120}, work.Bottom - 120, 150},        // cut below
        {{100, 100, 200, 120}, work.Width() + 40, 80, daLeft, {work.Left, 120}, 80, work.Width()},         // narrowed
    };
    for (const Case& c : cases) {
        drop->SetBounds(0, 0, c.width, c.height);
        const gdi::TPoint p = AlignDropDownWindowRect(c.master, drop, c.align);
        EXPECT_EQ(p, c.at) << c.master.Left << "," << c.master.Top << " " << c.width << "x" << c.height;
        EXPECT_EQ(drop->Height(), c.heightAfter);
        EXPECT_EQ(drop->Width(), c.widthAfter);
    }
    vcl::Free(drop);
    vcl::Free(application);
}

TEST_F(DBEditButtonsTest, AnEditWithButtonsPaintsThemRightOfItsText) {
    edit->EditButton()->SetVisible(true);
    TEditButtonEh* extra = edit->EditButtons()->Add();
    extra->SetStyle(ebsEllipsisEh);
    TEditButtonEh* updown = edit->EditButtons()->Add();
    updown->SetStyle(ebsUpDownEh);
    edit->SetText("12345");
    ShowForm();
    gdi::Bitmap& surface = *app->surface(form->Handle());
    const gdi::TPoint origin = edit->ClientToScreen({0, 0});
    wm::TRect window{};
    wm::GetWindowRect(form->Handle(), &window);
    auto pixel = [&](int x, int y) { return surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y); };
    // The drop-down button's face is button face; its arrow black.
    TEditButtonControlEh* main = Control(0);
    EXPECT_EQ(pixel(main->Left() + 3, 3), gdi::ColorToRGB(gdi::clBtnFace));
    int black = 0;
    for (int y = 0; y < main->Height(); ++y)
        for (int x = main->Left(); x < main->Left() + main->Width(); ++x)
            black += pixel(x, y) == gdi::ColorToRGB(gdi::clBlack);
    EXPECT_GT(black, 3);
    gdi::Bitmap part(edit->Width() * 3, edit->Height() * 3, 32);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, pixel(x / 3 - 2, y / 3 - 2));
    gdi::testing::SaveTestPng(part, "dbedit_buttons");
}

} // namespace
