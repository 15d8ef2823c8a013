// The cell editor's button strip: the column's edit buttons beside the default button of the edit style, their
// widths, placement (left in right-to-left mode), presses, clicks and shortcuts, and the buttons a column shows in
// its cells. The grid is shown on a form of the headless window layer in the built-in test font.
#include "GridTestSupport.h"

#include "grid/DBGridEhInplace.h"
#include "controls/LMDMemo.h"
#include "grid/DBLookupGridsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using gdi::TRect;
using gridtest::GridTest;

class GridEditButtons : public gridtest::GridAppTest {
protected:
    void SetUp() override {
        GridAppTest::SetUp();
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 140);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 280, 100);
        grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
        input = std::make_unique<wm::testing::InputInjector>(*app);
    }
    void TearDown() override {
        input.reset();
        grid.reset();
        vcl::Free(form);
        GridAppTest::TearDown();
    }

    // A table of names and numbers; the grid shows it with the name column 150 pixels wide.
    void ShowNames() {
        OpenTable("ldData", "Names", "Name char(12), N1 smallint", {{"Alpha", "5"}, {"Beta", "8"}, {"Gamma", "11"}});
        Name()->SetWidth(150);
        form->Show();
        app->pump();
    }
    TColumnEh* Name() { return grid->Columns()->GetColumn(0); }
    TEditButtonEh* AddButton(TColumnEh* Column, TEditButtonStyleEh Style, int Width = 0) {
        TEditButtonEh* button = Column->EditButtons()->Add();
        button->SetStyle(Style);
        button->SetWidth(Width);
        return button;
    }

    gdi::Bitmap& Surface() { return *app->surface(form->Handle()); }
    // A rectangle of the grid's client area in the form's surface.
    TRect InSurface(const TRect& R) {
        const gdi::TPoint screen = grid->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        return gdi::Bounds(screen.X - window.Left + R.Left, screen.Y - window.Top + R.Top, R.Width(), R.Height());
    }
    std::string Pixels(const TRect& R) {
        static const gdi::testing::Legend kLegend{{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'},
                                                  {gdi::clWhite, 'w'},   {gdi::clBtnShadow, 's'},
                                                  {gdi::clSilver, ':'},  {gdi::RGB(64, 64, 64), 'D'}};
        return gdi::testing::RenderGrid(Surface(), InSurface(R), kLegend);
    }
    void SavePng(std::string_view Name) {
        const TRect r = InSurface({0, 0, grid->Width(), grid->Height()});
        gdi::Bitmap part(r.Width() * 2, r.Height() * 2, 32);
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                part.SetPixel(x, y, Surface().GetPixel(r.Left + x / 2, r.Top + y / 2));
        gdi::testing::SaveTestPng(part, Name);
    }

    // The editor of the current cell, opened with F2.
    TDBGridInplaceEdit* OpenEditor() {
        grid->SetFocus();
        app->pump();
        input->tap(wm::VK_F2);
        app->pump();
        return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    }
    TDBGridInplaceEdit* Editor() { return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor()); }
    TEditButtonControlEh* Control(size_t I) { return Editor()->EditButtonControls().at(I).EditButtonControl; }
    vcl::TShape* Line(size_t I) { return Editor()->EditButtonControls().at(I).ButtonLine; }
    gdi::TPoint Middle(vcl::TControl* C) {
        const TRect r = C->BoundsRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void ClickButton(size_t I) {
        input->click(Editor()->Handle(), Middle(Control(I)));
        app->pump();
    }

    vcl::TForm* form = nullptr;
    std::unique_ptr<wm::testing::InputInjector> input;
};

} // namespace

// ---- the column's strip width ---------------------------------------------------------------------------------------

TEST_F(GridEditButtons, TheStripWidthCountsTheDefaultButtonAndEveryVisibleEditButton) {
    ShowNames();
    const int scroll = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    struct Case {
        const char* what;
        TColumnButtonStyleEh style;
        bool flat;
        std::vector<std::pair<int, bool>> buttons; // width, visible
        int expected;
    };
    const Case cases[] = {
        {"a plain column without buttons", cbsNone, false, {}, 0},
        {"the default button alone", cbsEllipsis, false, {}, scroll},
        {"no default button, two edit buttons", cbsNone, false, {{0, true}, {20, true}}, scroll + 20},
        {"the default button and two edit buttons", cbsDropDown, false, {{0, true}, {20, true}}, 2 * scroll + 20},
        {"a hidden edit button takes no room", cbsUpDown, false, {{0, true}, {30, false}}, 2 * scroll},
        {"a negative width takes the default", cbsNone, false, {{-5, true}}, scroll},
        {"flat: every button with its separator",
         cbsEllipsis,
         true,
         {{0, true}, {12, true}},
         2 * (FlatButtonWidth + 1) + 13},
        {"flat without a default button", cbsNone, true, {{0, true}}, FlatButtonWidth + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetFlat(c.flat);
        Name()->SetButtonStyle(c.style);
        Name()->EditButtons()->Clear();
        for (const auto& [width, visible] : c.buttons) AddButton(Name(), ebsGlyphEh, width)->SetVisible(visible);
        EXPECT_EQ(Name()->EditButtonsWidth(), c.expected);
    }
}

TEST_F(GridEditButtons, AColumnCopyTakesTheEditButtonsAndTheirEvents) {
    ShowNames();
    TColumnEh* copy = grid->Columns()->Add();
    TColumnEh* plain = grid->Columns()->Add();
    TEditButtonEh* plus = AddButton(Name(), ebsPlusEh, 14);
    plus->ShortCut = vcl::scCtrl | 'P';
    plus->SetHint("More");
    int clicks = 0;
    Name()->OnEditButtonClick = [&](vcl::TObject*, bool&) { ++clicks; };
    copy->Assign(Name());
    ASSERT_EQ(copy->EditButtonCount(), 1);
    TEditButtonEh* copied = copy->EditButtons()->GetEditButton(0);
    EXPECT_EQ(copied->Style(), ebsPlusEh);
    EXPECT_EQ(copied->Width(), 14);
    EXPECT_EQ(copied->ShortCut, vcl::scCtrl | 'P');
    EXPECT_EQ(copied->Hint(), "More");
    EXPECT_TRUE(copied->Visible()) << "an item of EditButtons starts visible";
    bool handled = false;
    copy->OnEditButtonClick(copy, handled);
    EXPECT_EQ(clicks, 1);
    // A column without edit buttons copied over one with them clears them.
    copy->Assign(plain);
    EXPECT_EQ(copy->EditButtonCount(), 0);
}

// ---- the buttons a column shows in its cells ------------------------------------------------------------------------

TEST_F(GridEditButtons, ACellShowsTheDefaultButtonThenTheEditButtonsAtItsRightEnd) {
    ShowNames();
    Name()->SetButtonStyle(cbsEllipsis);
    Name()->SetAlwaysShowEditButton(true);
    AddButton(Name(), ebsPlusEh, 13);
    grid->Invalidate();
    app->pump();
    SavePng("grid_cell_edit_buttons");
    const TRect cell = grid->CellRect(1, grid->TopDataOffset() + 1);
    const int scroll = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    ASSERT_EQ(Name()->EditButtonsWidth(), scroll + 13);
    // The ellipsis next to the text, the plus at the cell's edge.
    EXPECT_EQ(Pixels({cell.Right - scroll - 13, cell.Top, cell.Right, cell.Bottom}), "...............D............D\n"
                                                                                     ".wwwwwwwwwwwwwsD.wwwwwwwwwwsD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w....#....sD\n"
                                                                                     ".w.##..##..##.sD.w....#....sD\n"
                                                                                     ".w.##..##..##.sD.w..#####..sD\n"
                                                                                     ".w............sD.w....#....sD\n"
                                                                                     ".w............sD.w....#....sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".w............sD.w.........sD\n"
                                                                                     ".ssssssssssssssD.sssssssssssD\n"
                                                                                     "DDDDDDDDDDDDDDDDDDDDDDDDDDDDD\n");
}

TEST_F(GridEditButtons, TheEditorShowsItsStripOverTheCell) {
    ShowNames();
    grid->SetFlat(true);
    Name()->SetButtonStyle(cbsUpDown);
    AddButton(Name(), ebsEllipsisEh);
    AddButton(Name(), ebsMinusEh, 11);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    app->pump();
    SavePng("grid_editor_edit_buttons");
    const TRect edit = editor->BoundsRect();
    // The flat strip: square buttons as high as they are wide, the up/down pair next to the text, the one-pixel
    // separators in the button face's colour, the cell's white under them.
    EXPECT_EQ(Pixels({edit.Right - editor->ButtonsWidth() - 2, edit.Top, edit.Right, edit.Bottom}),
              "ww.wwwwwwwws.wwwwwwwws.wwwwwwwwwws\n"
              "ww.w...#...s.w.......s.w.........s\n"
              "ww.w..###..s.w.......s.w.........s\n"
              "ww.sssssssss.w#.##.##s.w.........s\n"
              "ww.wwwwwwwww.w#.##.##s.w..#####..s\n"
              "ww.wwwwwwwws.w.......s.w.........s\n"
              "ww.w..###..s.w.......s.w.........s\n"
              "ww.w...#...s.w.......s.w.........s\n"
              "ww.sssssssss.sssssssss.sssssssssss\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n");
}

// ---- the editor's strip ---------------------------------------------------------------------------------------------

TEST_F(GridEditButtons, TheEditorLaysItsStripOutFromTheOuterEdgeToTheDefaultButtonBesideTheText) {
    ShowNames();
    const int scroll = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    struct Case {
        const char* what;
        bool flat;
        bool rightToLeft;
        TColumnButtonStyleEh style;
        std::vector<std::pair<int, bool>> buttons; // width, visible
        std::vector<int> widths;                   // of the controls, default button first
        int line;                                  // separator width beside a visible button
    };
    const int fw = FlatButtonWidth;
    const Case cases[] = {
        {"flat drop-down and two edit buttons", true, false, cbsDropDown, {{0, true}, {0, true}}, {fw, fw, fw}, 1},
        {"ellipsis, a wide and a hidden button",
         false,
         false,
         cbsEllipsis,
         {{20, true}, {30, false}},
         {scroll, 20, 0},
         0},
        {"no default button", false, false, cbsNone, {{0, true}, {15, true}}, {0, scroll, 15}, 0},
        {"right to left", false, true, cbsUpDown, {{0, true}, {15, true}}, {scroll, scroll, 15}, 0},
        {"flat, right to left", true, true, cbsEllipsis, {{12, true}}, {fw, 12}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->HideEditor();
        grid->SetFlat(c.flat);
        grid->SetUseRightToLeftAlignment(c.rightToLeft);
        Name()->SetButtonStyle(c.style);
        Name()->EditButtons()->Clear();
        for (const auto& [width, visible] : c.buttons) AddButton(Name(), ebsGlyphEh, width)->SetVisible(visible);
        TDBGridInplaceEdit* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->EditButtonControls().size(), c.buttons.size() + 1);
        int total = 0;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Control(i)->Width(), c.widths[i]);
            EXPECT_EQ(Control(i)->Visible(), c.widths[i] > 0);
            const int line = c.widths[i] > 0 ? c.line : 0;
            EXPECT_EQ(Line(i)->Width(), line);
            EXPECT_EQ(Line(i)->Visible(), line > 0);
            total += c.widths[i] + line;
        }
        EXPECT_EQ(editor->ButtonsWidth(), total);
        EXPECT_EQ(Name()->EditButtonsWidth(), total) << "the cell's strip is as wide as the editor's";
        // Neighbours: the default button next to the text, the last edit button at the outer edge, each separator
        // between a button and the one inside it.
        const int last = static_cast<int>(c.widths.size()) - 1;
        if (!c.rightToLeft) {
            EXPECT_EQ(Control(last)->BoundsRect().Right, editor->Width());
            for (int i = last; i > 0; --i) EXPECT_EQ(Control(i - 1)->BoundsRect().Right, Line(i)->Left()) << i;
            EXPECT_EQ(Line(0)->Left(), editor->Width() - total);
        } else {
            EXPECT_EQ(Control(last)->Left(), 0);
            for (int i = last; i > 0; --i) EXPECT_EQ(Control(i - 1)->Left(), Line(i)->BoundsRect().Right) << i;
            EXPECT_EQ(Line(0)->BoundsRect().Right, total);
        }
    }
}

// A column button's drop-down menu pops up under the button, ending at its right edge when right-aligned.
TEST_F(GridEditButtons, AColumnButtonsMenuPopsUpUnderItAsItsAlignmentSays) {
    struct TPlacedMenu : vcl::TPopupMenu {
        using vcl::TPopupMenu::TPopupMenu;
        std::vector<gdi::TPoint> At;
        void Popup(int X, int Y) override { At.push_back({X, Y}); }
    };
    ShowNames();
    auto* menu = new TPlacedMenu(form);
    AddButton(Name(), ebsEllipsisEh)->SetDropdownMenu(menu);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    for (vcl::TPopupAlignment alignment : {vcl::paLeft, vcl::paRight}) {
        SCOPED_TRACE(alignment);
        menu->Alignment = alignment;
        menu->At.clear();
        ClickButton(1);
        const TRect button = Control(1)->BoundsRect();
        EXPECT_EQ(menu->At, std::vector<gdi::TPoint>{editor->ClientToScreen(
                                {alignment == vcl::paRight ? button.Right : button.Left, button.Bottom})});
    }
}

TEST_F(GridEditButtons, EachButtonClicksAndPressesItsOwnHandlers) {
    ShowNames();
    Name()->SetButtonStyle(cbsEllipsis);
    std::vector<std::string> log;
    auto down = [&](const char* Who) {
        return [&log, Who](vcl::TObject* Sender, bool TopButton, bool&, bool&) {
            log.push_back(std::string(Who) + " down" + (TopButton ? "" : " lower") +
                          (dynamic_cast<TEditButtonControlEh*>(Sender) ? "" : " (no control)"));
        };
    };
    auto click = [&](const char* Who) {
        return [&log, Who](vcl::TObject*, bool&) { log.push_back(std::string(Who) + " click"); };
    };
    for (const char* who : {"first", "second"}) {
        TEditButtonEh* button = AddButton(Name(), ebsPlusEh);
        button->OnDown = down(who);
        button->OnClick = click(who);
    }
    Name()->EditButtons()->GetEditButton(0)->ShortCut = vcl::scCtrl | wm::VK_F5;
    Name()->EditButtons()->GetEditButton(1)->ShortCut = vcl::scCtrl | wm::VK_F6;
    Name()->OnEditButtonDown = [&](vcl::TObject* Sender, bool, bool&, bool&) {
        log.push_back(Sender == Control(0) ? "column down" : "column down from elsewhere");
    };
    Name()->OnEditButtonClick = [&](vcl::TObject*, bool&) { log.push_back("column click"); };
    grid->OnEditButtonClick = [&](vcl::TObject*) { log.push_back("grid click"); };
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const std::string text = editor->Text();

    ClickButton(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first down", "first click"}));
    log.clear();
    ClickButton(2);
    EXPECT_EQ(log, (std::vector<std::string>{"second down", "second click"}));
    log.clear();
    // The ellipsis: the grid's click first, then the column's.
    ClickButton(0);
    EXPECT_EQ(log, (std::vector<std::string>{"column down", "grid click", "column click"}));
    log.clear();

    // The shortcuts press and click their own button and go no further.
    input->chord({wm::VK_CONTROL, wm::VK_F6});
    app->pump();
    EXPECT_EQ(log, (std::vector<std::string>{"second down", "second click"}));
    log.clear();
    input->chord({wm::VK_CONTROL, wm::VK_F5});
    app->pump();
    EXPECT_EQ(log, (std::vector<std::string>{"first down", "first click"}));
    EXPECT_EQ(editor->Text(), text);
    EXPECT_TRUE(grid->EditorMode());

    // A button shows pressed while held and released after.
    log.clear();
    input->moveTo(editor->Handle(), Middle(Control(2)));
    input->press();
    app->pump();
    EXPECT_EQ(Control(2)->EditState(), vcl::TButtonState::bsDown);
    EXPECT_EQ(Control(2)->ButtonNum(), 1);
    EXPECT_EQ(Control(1)->EditState(), vcl::TButtonState::bsUp);
    EXPECT_EQ(log, (std::vector<std::string>{"second down"})) << "the press, the click comes with the release";
    input->release();
    app->pump();
    EXPECT_EQ(Control(2)->EditState(), vcl::TButtonState::bsUp);
    EXPECT_EQ(log, (std::vector<std::string>{"second down", "second click"}));
}

// ---- the wheel over a dropped-down list -----------------------------------------------------------------------------

// While the editor's pick list or month calendar is dropped down, the wheel turned over the grid's rows beside it
// turns it (three notches: the list three rows on, the calendar's day three days on) and the grid's record stays;
// turned over the library memo beside the grid it turns it too, and the memo stays; closed, a notch moves the record
// again.
TEST_F(GridEditButtons, TheWheelTurnsTheDroppedDownPickListOrCalendarFirst) {
    OpenTable("ldData", "Days", "Game char(12), Dates date",
              {{"Keno", "3/7/2024"}, {"Pick 3", "3/8/2024"}, {"Pick 4", "3/9/2024"}});
    for (int i = 1; i <= 12; ++i) grid->Columns()->GetColumn(0)->PickList()->Add("Game " + std::to_string(i));
    form->SetBounds(0, 0, 440, 140);
    auto* memo = new TLMDMemo(form);
    memo->SetParent(form);
    memo->SetBounds(300, 0, 120, 60);
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    form->Show();
    app->pump();
    struct Case {
        const char* name;
        int column;
        std::function<int(TDBGridInplaceEdit*)> position;
    };
    const Case cases[] = {
        {"pick list", 0, [](TDBGridInplaceEdit* e) { return e->PickList()->TopIndex(); }},
        {"month calendar", 1,
         [](TDBGridInplaceEdit* e) {
             wm::SYSTEMTIME st{};
             wm::SendMessage(e->Calendar()->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
             return static_cast<int>(rtl::EncodeDate(st.wYear, st.wMonth, st.wDay));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetEditorMode(false);
        query->First();
        grid->SetSelectedIndex(c.column);
        TDBGridInplaceEdit* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->DropDown();
        app->pump();
        ASSERT_TRUE(editor->ListVisible());
        const int before = c.position(editor);
        // The current record's other cell, beside the editor and away from its drop-down.
        const TRect beside = grid->CellRect(c.column == 0 ? 2 : 1, grid->Row());
        input->moveTo(grid->Handle(), {(beside.Left + beside.Right) / 2, (beside.Top + beside.Bottom) / 2});
        for (int notch = 0; notch < 3; ++notch) input->wheel(-wm::WHEEL_DELTA);
        app->pump();
        EXPECT_EQ(c.position(editor) - before, 3);
        EXPECT_TRUE(editor->ListVisible());
        EXPECT_EQ(query->RecNo(), 1) << "the record stays";
        // The grid's own wheel message, too, is the drop-down's first.
        grid->Perform(vcl::CM_MOUSEWHEEL, wm::MAKEWPARAM(0, -wm::WHEEL_DELTA), 0);
        app->pump();
        EXPECT_EQ(c.position(editor) - before, 4);
        EXPECT_EQ(query->RecNo(), 1) << "the record stays";
        input->moveTo(memo->Handle(), {20, 20});
        input->wheel(-wm::WHEEL_DELTA);
        app->pump();
        EXPECT_EQ(c.position(editor) - before, 5);
        EXPECT_EQ(memo->TopRow(), 1) << "the memo stays";
        editor->CloseUp(false);
        app->pump();
        input->moveTo(grid->Handle(), {(beside.Left + beside.Right) / 2, (beside.Top + beside.Bottom) / 2});
        input->wheel(-wm::WHEEL_DELTA);
        app->pump();
        EXPECT_EQ(query->RecNo(), 2) << "closed, the wheel moves the record";
    }
}

// A finer wheel or a touch pad turns by less than a notch (WHEEL_DELTA): its turns add up before the editor's open
// pick list, its open month calendar and the library memo move a row, a day, a row a notch, and before an open combo
// box list moves a line (three a notch, as a list box scrolls); a turn the other way starts afresh. Nothing of it
// reaches the grid's record.
TEST_F(GridEditButtons, FineTurnsOfTheWheelAddUpInOpenListsTheCalendarAndTheMemo) {
    OpenTable("ldData", "Days", "Game char(12), Dates date",
              {{"Keno", "3/7/2024"}, {"Pick 3", "3/8/2024"}, {"Pick 4", "3/9/2024"}});
    for (int i = 1; i <= 12; ++i) grid->Columns()->GetColumn(0)->PickList()->Add("Game " + std::to_string(i));
    form->SetBounds(0, 0, 300, 260);
    auto* memo = new TLMDMemo(form);
    memo->SetParent(form);
    memo->SetBounds(0, 110, 120, 60);
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    auto* combo = new vcl::TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(150, 110, 100, 21);
    combo->SetStyle(vcl::csDropDownList);
    for (int i = 1; i <= 40; ++i) combo->Items()->Add("Item " + std::to_string(i));
    form->Show();
    app->pump();
    auto calendarDay = [](TDBGridInplaceEdit* e) {
        wm::SYSTEMTIME st{};
        wm::SendMessage(e->Calendar()->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
        return static_cast<int>(rtl::EncodeDate(st.wYear, st.wMonth, st.wDay));
    };
    // Opens the control and answers how far it stands (rows, days or lines on from the start).
    auto editorList = [&](int column, std::function<int(TDBGridInplaceEdit*)> position) {
        return [&, column, position]() -> std::function<int()> {
            grid->SetEditorMode(false);
            query->First();
            grid->SetSelectedIndex(column);
            TDBGridInplaceEdit* editor = OpenEditor();
            editor->DropDown();
            app->pump();
            EXPECT_TRUE(editor->ListVisible());
            input->moveTo(grid->Handle(), {5, 5}); // over the grid, away from the drop-down
            return [editor, position] { return position(editor); };
        };
    };
    struct Case {
        const char* name;
        std::function<std::function<int()>()> open;
        bool threeANotch;
    };
    const Case cases[] = {
        {"pick list", editorList(0, [](TDBGridInplaceEdit* e) { return e->PickList()->TopIndex(); }), false},
        {"month calendar", editorList(1, calendarDay), false},
        {"memo",
         [&]() -> std::function<int()> {
             memo->SetFocus();
             app->pump();
             input->moveTo(memo->Handle(), {20, 20});
             return [memo] { return memo->TopRow(); };
         },
         false},
        {"combo box list",
         [&]() -> std::function<int()> {
             combo->SetFocus();
             combo->SetDroppedDown(true);
             app->pump();
             EXPECT_TRUE(combo->DroppedDown());
             // The open list holds the capture: it takes the turns over the memo, where the pointer still is.
             return
                 [combo] { return static_cast<int>(wm::SendMessage(combo->ListHandle(), wm::LB_GETTOPINDEX, 0, 0)); };
         },
         true},
    };
    // Turns of the wheel (positive: away from the user) and the steps towards the user they make, at one step and at
    // three steps a notch.
    struct Turns {
        std::vector<int> deltas;
        int oneANotch, threeANotch;
    };
    const Turns turns[] = {
        {{-40, -40, -40}, 1, 3}, {{40, 40, 40}, -1, -3}, {{40, -40}, 0, 0},
        {{-20, -20}, 0, 1},      {{90, -120}, 1, 1}, // the 90 waits (at three a notch: two lines and a part), the turn
                                                     // back drops what waited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::function<int()> position = c.open();
        const int record = query->RecNo();
        input->wheel(-2 * wm::WHEEL_DELTA); // away from the start: room to turn back
        app->pump();
        for (const Turns& t : turns) {
            const int before = position();
            for (int delta : t.deltas) input->wheel(delta);
            app->pump();
            EXPECT_EQ(position() - before, c.threeANotch ? t.threeANotch : t.oneANotch)
                << t.deltas.size() << " turns from " << t.deltas[0];
        }
        EXPECT_EQ(query->RecNo(), record) << "the record stays";
    }
}

// ---- keys of a lookup cell ------------------------------------------------------------------------------------------

namespace {

// Records that point at a names table by key, shown by their names.
class GridLookupKeys : public GridEditButtons {
protected:
    void ShowRefs() {
        OpenRefsWithNames(names, {{"1", "one"}, {"2", "two"}}, {{"2"}, {"1"}}, 10);
        form->Show();
        app->pump();
        grid->SetSelectedIndex(1);
    }
    void TearDown() override {
        grid->SetDataSource(nullptr);
        if (query) query->Close();
        names.Close();
        GridEditButtons::TearDown();
    }
    TColumnEh* Shown() { return grid->Columns()->GetColumn(1); }
    db::TField* Ref() { return query->FieldByName("Ref"); }
    // The cell's text and selection, and the text and key the grid keeps for it (Key -1: no key).
    void ExpectCell(const std::string& Text, int SelStart, int SelLength, int Key) {
        TDBGridInplaceEdit* editor = Editor();
        EXPECT_EQ(editor->Text(), Text);
        EXPECT_EQ(editor->SelStart(), SelStart);
        EXPECT_EQ(editor->SelLength(), SelLength);
        EXPECT_EQ(grid->EditText, Text);
        ExpectKey(Key);
    }
    // The key the grid keeps for the cell (-1: none).
    void ExpectKey(int Key) {
        if (Key < 0)
            EXPECT_TRUE(grid->EditKeyValue.IsNull());
        else
            EXPECT_EQ(grid->EditKeyValue.AsInteger(), Key);
    }

    db::TQuery names;
};

} // namespace

// The wheel over a dropped-down lookup list scrolls the list's names, not the grid's records.
TEST_F(GridLookupKeys, TheWheelScrollsTheDroppedDownLookupList) {
    dbtest::Rows many;
    for (int i = 1; i <= 20; ++i) many.push_back({std::to_string(i), "name " + std::to_string(i)});
    OpenRefsWithNames(names, many, {{"1"}, {"2"}}, 10);
    form->Show();
    app->pump();
    grid->SetSelectedIndex(1);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->DropDown();
    app->pump();
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_LT(editor->LookupList()->ListRowCount(), 20);
    const int before = names.RecNo();
    input->moveTo(grid->Handle(), {5, 5}); // over the grid's corner, away from the list
    for (int notch = 0; notch < 3; ++notch) input->wheel(-wm::WHEEL_DELTA);
    app->pump();
    EXPECT_GT(names.RecNo(), before) << "the list scrolled down";
    EXPECT_TRUE(editor->ListVisible());
    EXPECT_EQ(query->RecNo(), 1) << "the record stays";
    editor->CloseUp(false);
    app->pump();
}

TEST_F(GridLookupKeys, DeleteOnTheWholeTextClearsTheKeyAndAPartOfItStaysUntouched) {
    ShowRefs();
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    ASSERT_EQ(editor->Text(), "two");
    // Part of the text: the key is not a text to cut, nothing changes.
    editor->SetSelStart(1);
    editor->SetSelLength(1);
    input->tap(wm::VK_DELETE);
    app->pump();
    EXPECT_EQ(editor->Text(), "two");
    // Backspace moves the caret as Left does and deletes nothing.
    editor->SetSelStart(2);
    editor->SetSelLength(0);
    input->tap(wm::VK_BACK);
    app->pump();
    EXPECT_EQ(editor->Text(), "two");
    EXPECT_EQ(editor->SelStart(), 1);
    // The whole text: the key goes.
    editor->SelectAll();
    input->tap(wm::VK_DELETE);
    app->pump();
    EXPECT_EQ(editor->Text(), "");
    EXPECT_TRUE(grid->EditKeyValue.IsNull());
    EXPECT_EQ(query->State(), db::dsEdit);
    // Leaving the row writes the cleared key.
    input->tap(wm::VK_DOWN);
    app->pump();
    query->First();
    EXPECT_TRUE(Ref()->IsNull());
    EXPECT_EQ(Shown()->DisplayText(), "");
}

TEST_F(GridLookupKeys, TextsOutsideTheListAreEditedWhenTheColumnTakesThem) {
    ShowRefs();
    std::vector<std::string> unknown;
    Shown()->OnNotInList = [&](vcl::TObject*, const std::string& Text, bool&) { unknown.push_back(Text); };
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetSelStart(3);
    editor->SetSelLength(0);
    input->tap(wm::VK_BACK);
    app->pump();
    EXPECT_EQ(editor->Text(), "tw");
    EXPECT_EQ(editor->SelStart(), 2);
    EXPECT_EQ(grid->EditText, "tw");
    EXPECT_TRUE(grid->EditKeyValue.IsNull()) << "no name is tw";
    // Back to a name: its key again.
    editor->SetText("one");
    editor->SetSelStart(3);
    input->tap(wm::VK_BACK);
    app->pump();
    EXPECT_EQ(editor->Text(), "on");
    editor->SetText("one ");
    editor->SetSelStart(4);
    input->tap(wm::VK_BACK);
    app->pump();
    EXPECT_EQ(editor->Text(), "one");
    EXPECT_EQ(grid->EditKeyValue.AsInteger(), 1);
    // Delete takes the selection alone, or else the one character after the caret.
    editor->SetText("twos");
    editor->SetSelStart(1);
    editor->SetSelLength(2);
    input->tap(wm::VK_DELETE);
    app->pump();
    EXPECT_EQ(editor->Text(), "ts");
    EXPECT_EQ(editor->SelStart(), 1);
    editor->SetText("twoo");
    editor->SetSelStart(3);
    editor->SetSelLength(0);
    input->tap(wm::VK_DELETE);
    app->pump();
    EXPECT_EQ(editor->Text(), "two");
    EXPECT_EQ(grid->EditText, "two");
    EXPECT_EQ(grid->EditKeyValue.AsInteger(), 2);
}

TEST_F(GridLookupKeys, TheSpecialRowsShortcutChoosesTheSpecialRow) {
    ShowRefs();
    TSpecRowEh* spec = Shown()->DropDownSpecRow();
    spec->SetCellsText("(none)");
    spec->SetVisible(true);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    input->chord({wm::VK_MENU, wm::VK_DELETE});
    app->pump();
    EXPECT_EQ(editor->Text(), "(none)");
    EXPECT_EQ(grid->EditText, "(none)");
    EXPECT_TRUE(grid->EditKeyValue.IsNull());
    EXPECT_EQ(editor->SelLength(), 6);
    input->tap(wm::VK_DOWN);
    app->pump();
    query->First();
    EXPECT_TRUE(Ref()->IsNull());
}

// A lookup list with fewer names than its drop-down rows is exactly as tall as its names, whatever shows above them
// (titles, the special row), however many fields it shows and however wide it is made (the editor's width, or fitted
// to its columns), dropped down one layout after another: both names painted, no blank row below the last, no
// horizontal scroll bar. Fitted, the list is as wide as its columns' own widths, the widths a list that never
// dropped down gives them: a drop-down at the editor's width before does not leave them narrow, nor the fields.
TEST_F(GridLookupKeys, TheLookupListIsAsTallAsItsRecordsInEveryLayout) {
    OpenRefsWithNames(names, {{"1", "one"}, {"2", "two"}}, {{"2"}, {"1"}}, 40);
    form->Show();
    app->pump();
    grid->SetSelectedIndex(1);
    Shown()->SetWidth(50); // narrower than a name beside its key
    db::TField* label = names.FieldByName("Label");
    db::TField* id = names.FieldByName("Id");
    const int labelChars = label->DisplayWidth(), idChars = id->DisplayWidth();
    // The columns' own widths, in the editor's font, from a lookup grid of the names that never fits them.
    std::map<std::string, int> own;
    {
        db::TDataSource namesSource(nullptr);
        namesSource.SetDataSet(&names);
        TDBLookupGridEh plain(nullptr);
        plain.SetParent(form);
        plain.Font()->Assign(Shown()->Font());
        plain.SetListSource(&namesSource);
        plain.SetKeyField("Id");
        plain.SetListField("Label;Id");
        plain.HandleNeeded();
        ASSERT_EQ(plain.Columns()->Count(), 2);
        for (int i = 0; i < 2; ++i)
            own[plain.Columns()->GetColumn(i)->FieldName()] = plain.Columns()->GetColumn(i)->Width();
    }
    ASSERT_GT(own["Label"], 200) << "forty characters";
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    for (bool titles : {false, true})
        for (bool spec : {false, true})
            for (const char* fields : {"Label", "Label;Id"})
                for (int width : {0, -1}) {
                    SCOPED_TRACE(testing::Message() << (titles ? "titles, " : "") << (spec ? "special row, " : "")
                                                    << fields << ", width " << width);
                    Shown()->SetDropDownShowTitles(titles);
                    Shown()->DropDownSpecRow()->SetVisible(spec);
                    Shown()->SetLookupDisplayFields(fields);
                    Shown()->SetDropDownWidth(width);
                    // Dropped down again as it was: the list starts from the size the last drop-down left.
                    for (int time : {1, 2}) {
                        SCOPED_TRACE(time == 1 ? "dropped down" : "dropped down again");
                        editor->DropDown();
                        app->pump();
                        ASSERT_TRUE(editor->ListVisible());
                        TPopupDataGridEh* list = editor->LookupList();
                        EXPECT_EQ(list->ListRowCount(), 2);
                        const TRect records = list->DataRect();
                        const int row = list->GetDataRowHeight();
                        EXPECT_EQ(records.Height(), 2 * row) << "both names whole";
                        const int below = list->ClientHeight() - records.Bottom;
                        EXPECT_LT(below, row) << "no room for another row below them";
                        EXPECT_GE(below, 0);
                        const auto style = wm::GetWindowLong(list->Handle(), wm::GWL_STYLE);
                        EXPECT_FALSE(style & wm::WS_HSCROLL) << "no horizontal scroll bar";
                        EXPECT_FALSE(style & wm::WS_VSCROLL) << "every name shows";
                        // The columns fill the list side by side; fitted, at their own widths.
                        int shown = 0, ownSum = 0;
                        for (TColumnEh* column : list->VisibleColumns()) {
                            shown += column->Width() + list->GridLineWidth();
                            ownSum += own[column->FieldName()] + list->GridLineWidth();
                        }
                        EXPECT_EQ(shown, list->ClientWidth());
                        if (width == -1) {
                            EXPECT_EQ(list->ClientWidth(), ownSum) << "fitted to the columns' own widths";
                        }
                        // What shows: the names' text in their two rows (light on the highlighted one), and the last of
                        // it less than a row above the list's bottom edge.
                        gdi::Bitmap* surface = app->surface(list->Handle());
                        ASSERT_NE(surface, nullptr);
                        const gdi::TPoint client = list->ClientToScreen({0, 0});
                        wm::TRect window{};
                        wm::GetWindowRect(list->Handle(), &window);
                        const int dx = client.X - window.Left, dy = client.Y - window.Top;
                        auto text = [&](int top, int bottom) {
                            int count = 0;
                            for (int y = top; y < bottom; ++y) {
                                const bool highlighted =
                                    surface->GetPixel(dx + 1, dy + y) == gdi::ColorToRGB(gdi::clHighlight);
                                const gdi::COLORREF ink =
                                    gdi::ColorToRGB(highlighted ? gdi::clHighlightText : gdi::clWindowText);
                                for (int x = 2; x < list->ClientWidth() - 2; ++x)
                                    count += surface->GetPixel(dx + x, dy + y) == ink;
                            }
                            return count;
                        };
                        int lastText = -1;
                        for (int y = 0; y < list->ClientHeight(); ++y)
                            if (text(y, y + 1) > 0) lastText = y;
                        EXPECT_GT(text(records.Top, records.Top + row), 3) << "the first name painted";
                        EXPECT_GT(text(records.Top + row, records.Bottom), 3) << "the second name painted";
                        EXPECT_LT(list->ClientHeight() - lastText, row) << "no blank row below the names";
                        if (titles && spec && width == -1 && time == 2 && std::string(fields) == "Label;Id")
                            gdi::testing::SaveTestPng(*surface, "grid_lookup_list_fitted_two_fields");
                        editor->CloseUp(false);
                        app->pump();
                    }
                }
    EXPECT_EQ(label->DisplayWidth(), labelChars) << "the lookup table's fields keep their widths";
    EXPECT_EQ(id->DisplayWidth(), idChars);
}

// More names than the drop-down's rows: the fitted list is as wide as its columns beside the record bar and inside
// its edge, and the bar stays when the list fits its columns to that width (the horizontal bar going does not take it
// along). The columns keep their own widths; so does the next drop-down.
TEST_F(GridLookupKeys, AFittedLookupListMakesRoomForItsRecordBar) {
    OpenRefsWithNames(names, {{"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}, {"5", "five"}}, {{"2"}}, 12);
    form->Show();
    app->pump();
    grid->SetSelectedIndex(1);
    Shown()->SetLookupDisplayFields("Label;Id");
    Shown()->SetDropDownWidth(-1);
    Shown()->SetDropDownShowTitles(true);
    Shown()->DropDownRows = 3;
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    const int bar = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    std::vector<int> own;
    for (bool fit : {false, true})
        for (int time : {1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << (fit ? "columns fitted" : "columns as they are") << ", drop-down " << time);
            Shown()->DropDownBox()->AutoFitColWidths = fit;
            editor->DropDown();
            app->pump();
            ASSERT_TRUE(editor->ListVisible());
            TPopupDataGridEh* list = editor->LookupList();
            EXPECT_EQ(list->ListRowCount(), 3);
            const auto style = wm::GetWindowLong(list->Handle(), wm::GWL_STYLE);
            EXPECT_TRUE(style & wm::WS_VSCROLL) << "the record bar";
            EXPECT_FALSE(style & wm::WS_HSCROLL);
            std::vector<int> widths;
            int shown = 0;
            for (TColumnEh* column : list->VisibleColumns()) {
                widths.push_back(column->Width());
                shown += column->Width() + list->GridLineWidth();
            }
            if (own.empty()) own = widths;
            EXPECT_EQ(widths, own) << "the columns at their own widths";
            EXPECT_EQ(list->ClientWidth(), shown);
            EXPECT_EQ(list->Width(), shown + bar + 2) << "the columns, the bar and the one-pixel edge on either side";
            editor->CloseUp(false);
            app->pump();
        }
}

// A lookup column's drop-down box: its options, multi-level titles, columns and column defaults reach the drop-down
// list when it drops down, and the next column's box puts its own in place.
TEST_F(GridLookupKeys, TheDropDownBoxSettingsReachTheLookupList) {
    ShowRefs();
    grid->ColumnDefValues()->DropDownShowTitles = true;
    TColumnDropDownBoxEh* box = Shown()->DropDownBox();
    box->SetOptions({dlgRowLinesEh, dlgAutoSortMarkingEh});
    box->UseMultiTitle = true;
    box->ColumnDefValues()->SetEndEllipsis(true);
    TColumnEh* label = box->Columns()->Add();
    label->SetFieldName("Label");
    label->Title()->SetCaption("Names|Label");
    TColumnEh* id = box->Columns()->Add();
    id->SetFieldName("Id");
    id->Title()->SetCaption("Names|Id");
    ASSERT_TRUE(box->IsColumnsStored());
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    editor->DropDown();
    app->pump();
    ASSERT_TRUE(editor->ListVisible());
    TPopupDataGridEh* list = editor->LookupList();
    EXPECT_EQ(list, Shown()->GetDataList()) << "the drop-down is the column's own data list";
    EXPECT_EQ(list->Columns(), box->Columns());
    EXPECT_EQ(list->LookupOptions(), (TDBLookupGridEhOptions{dlgRowLinesEh, dlgAutoSortMarkingEh}));
    EXPECT_TRUE(list->UseMultiTitle());
    EXPECT_TRUE(list->ColumnDefValues()->EndEllipsis());
    ASSERT_EQ(list->Columns()->Count(), 2);
    EXPECT_EQ(list->Columns()->GetColumn(0)->FieldName(), "Label");
    EXPECT_EQ(list->Columns()->GetColumn(1)->FieldName(), "Id");
    ASSERT_EQ(list->LeafFieldArr().size(), 2u);
    ASSERT_NE(list->LeafFieldArr()[0]->Host, nullptr);
    EXPECT_EQ(list->LeafFieldArr()[0]->Host->Text, "Names") << "the two titles share one group caption";
    editor->CloseUp(false);
    app->pump();

    // A box whose columns were never customised: the list shows its list field again.
    // A box without a column behind it has no columns and no options.
    TColumnDropDownBoxEh plain(nullptr);
    box->Assign(&plain);
    EXPECT_FALSE(box->IsColumnsStored()) << "an uncustomised source clears the columns";
    editor->DropDown();
    app->pump();
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_TRUE(list->LookupOptions().Empty());
    EXPECT_FALSE(list->UseMultiTitle());
    ASSERT_EQ(list->Columns()->Count(), 1);
    EXPECT_EQ(list->Columns()->GetColumn(0)->FieldName(), "Label");
    editor->CloseUp(false);
}

// Columns the user moves in the dropped-down list take their special-row texts along: the column keeps the texts in
// that order when the list closes, taken or not, and the next drop-down shows them under the same fields.
TEST_F(GridLookupKeys, TheSpecialRowKeepsItsTextsInTheOrderOfTheMovedListColumns) {
    ShowRefs();
    Shown()->SetLookupDisplayFields("Label;Id");
    TSpecRowEh* spec = Shown()->DropDownSpecRow();
    spec->SetCellsText("(none);0");
    spec->SetVisible(true);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    struct Case {
        const char* what;
        bool move, accept;
        const char* cells;
    };
    const Case cases[] = {
        {"no move", false, false, "(none);0"},
        {"moved, closed without taking", true, false, "0;(none)"},
        {"moved back, taken", true, true, "(none);0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->DropDown();
        app->pump();
        TPopupDataGridEh* list = editor->LookupList();
        ASSERT_TRUE(editor->ListVisible());
        ASSERT_EQ(list->Columns()->Count(), 2);
        // The list shows the texts under the fields they were written for.
        EXPECT_EQ(list->SpecRow()->GetCellText(0),
                  list->Columns()->GetColumn(0)->FieldName() == "Label" ? "(none)" : "0");
        if (c.move) list->MoveColumn(list->IndicatorOffset(), list->IndicatorOffset() + 1);
        if (c.move && !c.accept) {
            app->pump();
            SaveDropDownPicture(form->Handle(), wm::GetAncestor(list->Handle(), wm::GA_ROOT),
                                "grid_lookup_list_columns_moved");
        }
        editor->CloseUp(c.accept);
        app->pump();
        EXPECT_EQ(spec->GetCellText(0) + ";" + spec->GetCellText(1), c.cells);
    }
    editor->DropDown();
    app->pump();
    EXPECT_EQ(editor->LookupList()->Columns()->GetColumn(0)->FieldName(), "Label");
    editor->CloseUp(false);
}

// While the lookup list shows, the cell shows the name the arrows move the list to (the special row's text on the
// special row); Escape gives the cell's text and key of before back, Enter takes the name.
TEST_F(GridLookupKeys, TheCellFollowsTheOpenLookupListAndEscapeGivesItsTextBack) {
    ShowRefs();
    TSpecRowEh* spec = Shown()->DropDownSpecRow();
    spec->SetCellsText("(none)");
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    struct Case {
        bool specRow;
        std::vector<wm::BYTE> moves;
        const char* shown; // while the list shows
        wm::BYTE close;
        const char* text; // after it closed
        int key;          // -1: none
    };
    const Case cases[] = {
        {false, {wm::VK_UP}, "one", wm::VK_ESCAPE, "two", 2},
        {false, {wm::VK_UP}, "one", wm::VK_RETURN, "one", 1},
        {false, {wm::VK_DOWN}, "two", wm::VK_RETURN, "two", 2},
        {true, {wm::VK_UP, wm::VK_UP}, "(none)", wm::VK_ESCAPE, "two", 2},
        {true, {wm::VK_UP, wm::VK_UP}, "(none)", wm::VK_RETURN, "(none)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.close == wm::VK_ESCAPE ? ", Escape" : ", Enter"));
        spec->SetVisible(c.specRow);
        if (!grid->EditorMode()) { // Enter's character closed it after the list
            ASSERT_EQ(OpenEditor(), editor);
        }
        const std::string before = editor->Text();
        input->chord({wm::VK_MENU, wm::VK_DOWN});
        app->pump();
        ASSERT_TRUE(editor->ListVisible());
        for (wm::BYTE key : c.moves) input->tap(key);
        app->pump();
        EXPECT_EQ(editor->Text(), c.shown);
        EXPECT_EQ(grid->EditText, before) << "the record's text stays until the list closes";
        input->tap(c.close);
        app->pump();
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_EQ(editor->Text(), c.text);
        EXPECT_EQ(grid->EditText, c.text);
        ExpectKey(c.key);
    }
}

// A choice the record refuses (here the dataset fails as it enters edit mode) is not half taken: the exception
// reaches the caller, and the cell shows the record's own text with its key, nothing of the refused choice.
TEST_F(GridLookupKeys, AChoiceTheRecordRefusesLeavesTheCellShowingTheRecord) {
    ShowRefs();
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    ASSERT_EQ(query->State(), db::dsBrowse);
    editor->DropDown();
    app->pump();
    // The list stands on another name, and the cell shows it.
    editor->LookupList()->SetKeyValue(rtl::Variant(1));
    editor->SetText("one");
    ASSERT_EQ(query->State(), db::dsBrowse);
    query->AfterEdit = [](db::TDataSet*) { throw db::EDatabaseError("record locked"); };
    EXPECT_THROW(editor->CloseUp(true), db::EDatabaseError);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), "two");
    EXPECT_EQ(grid->EditText, "two");
    EXPECT_EQ(grid->EditKeyValue.AsInteger(), 2);
    query->AfterEdit = {};
    if (query->State() == db::dsEdit) query->Cancel();
    EXPECT_EQ(Ref()->AsInteger(), 2) << "the record keeps its key";
}

// The cell stands on the special row for its own value and, with ShowIfNotInKeyList, for a key outside the list the
// column drops down, which may be narrower than the field's lookup dataset (the field then still finds a text).
// Writing a key back leaves the lookup field showing the text of the key written.
TEST_F(GridLookupKeys, TheSpecialRowStandsForAKeyOutsideTheColumnsOwnList) {
    ShowRefs();
    db::TQuery firstOnly;
    firstOnly.DatabaseName = "ldData";
    firstOnly.SQL().Add("select * from Names where Id = 1");
    firstOnly.Open();
    db::TDataSource firstSource(nullptr);
    firstSource.SetDataSet(&firstOnly);
    TSpecRowEh* spec = Shown()->DropDownSpecRow();
    spec->SetCellsText("(other)");
    spec->SetVisible(true);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char* what;
        bool narrowList, showIfNotInList;
        int ref;
        const char* text;
        int key; // -1: the special row's Null
    };
    const Case cases[] = {
        {"in both lists", true, true, 1, "one", 1},
        {"only in the field's lookup dataset", true, true, 2, "(other)", -1},
        {"outside the list, the row not asked to stand for it", true, false, 2, "two", 2},
        {"the full list holds it", false, true, 2, "two", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown()->DropDownBox()->SetListSource(c.narrowList ? &firstSource : nullptr);
        spec->SetShowIfNotInKeyList(c.showIfNotInList);
        query->First();
        query->Edit();
        Ref()->SetAsInteger(c.ref);
        query->Post();
        ASSERT_FALSE(Shown()->Field()->IsNull());
        grid->InvalidateEditor();
        EXPECT_EQ(editor->Text(), c.text);
        EXPECT_EQ(grid->EditText, c.text);
        ExpectKey(c.key);
    }
    Shown()->DropDownBox()->SetListSource(nullptr);

    // A key written through the cell: the lookup field follows it.
    query->First();
    grid->EditText = "one";
    grid->EditKeyValue = rtl::Variant(1);
    grid->UpdateData();
    EXPECT_EQ(Ref()->AsInteger(), 1);
    EXPECT_EQ(Shown()->Field()->Text(), "one");
    query->Cancel();
    firstOnly.Close();
}

// Typing in a lookup cell completes to the first name that begins with the text before the caret, the rest selected;
// a name that begins with nothing typed is refused, unless the column takes texts outside its list.
TEST_F(GridLookupKeys, TypingCompletesToTheFirstNameThatBeginsWithTheTypedText) {
    ShowRefs();
    AppendRows(names, {{"3", "three"}, {"4", "Tier"}});
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    editor->SelectAll();
    struct Step {
        const char* typed;
        const char* text;
        int selStart, selLength, key;
    };
    const Step steps[] = {
        {"T", "two", 1, 2, 2},   // the first name in the list's order, whatever the letter case
        {"h", "three", 2, 3, 3}, // the text before the caret and the letter: th
        {"x", "three", 2, 3, 3}, // no name begins with thx: refused, nothing changes
        {"I", "Tier", 2, 2, 4},  // the caret stands after th: tI
    };
    for (const Step& step : steps) {
        if (std::string(step.typed) == "I") {
            editor->SetSelStart(1);
            editor->SetSelLength(0);
        }
        input->type(step.typed);
        app->pump();
        SCOPED_TRACE(step.typed);
        ExpectCell(step.text, step.selStart, step.selLength, step.key);
    }
    EXPECT_EQ(query->State(), db::dsEdit);
    // Leaving the row writes the key of the name shown.
    input->tap(wm::VK_DOWN);
    app->pump();
    query->First();
    EXPECT_EQ(Ref()->AsInteger(), 4);
    EXPECT_EQ(Shown()->DisplayText(), "Tier");
}

// Typing finds the names ignoring the case of letters of every script ("é" completes to "Élan"), with as many of the
// name's own characters before the selected rest as were typed; Backspace in a cell that takes texts outside the list
// gives the text the key of the name it is in another case.
TEST_F(GridLookupKeys, TypingAndBackspaceFindNamesIgnoringTheCaseOfEveryScript) {
    ShowRefs();
    const std::vector<std::string>& lines = gridtest::kFoldedLines;
    dbtest::Rows rows;
    for (size_t i = 0; i < lines.size(); ++i) rows.push_back({std::to_string(i + 3), lines[i]});
    AppendRows(names, rows);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    for (const gridtest::FoldedTyping& c : gridtest::kFoldedTypings) {
        const std::string& line = lines[c.line];
        SCOPED_TRACE(line);
        editor->SelectAll();
        for (char32_t ch : c.typed) wm::SendMessage(editor->Handle(), wm::WM_CHAR, ch, 0);
        const int start = static_cast<int>(rtl::Utf8Prefix(line, c.typed.size()).size());
        ExpectCell(line, start, static_cast<int>(line.size()) - start, static_cast<int>(c.line) + 3);
    }
    Shown()->OnNotInList = [](vcl::TObject*, const std::string&, bool&) {};
    const std::string elan = "\xC3\xA9lan"; // élan
    editor->SetText(elan + "x");
    editor->SetSelStart(static_cast<int>(elan.size()) + 1);
    input->tap(wm::VK_BACK);
    app->pump();
    ExpectCell(elan, static_cast<int>(elan.size()), 0, 4);
}

TEST_F(GridLookupKeys, TypedTextOutsideTheListStaysWithoutAKeyWhenTheColumnTakesIt) {
    ShowRefs();
    Shown()->OnNotInList = [](vcl::TObject*, const std::string&, bool&) {};
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetSelStart(2);
    editor->SetSelLength(1);
    input->type("z");
    app->pump();
    ExpectCell("twz", 3, 0, -1);
}

// A paste puts the clipboard's text between the texts before and after the selection and takes the result as typed:
// completed to a name, or refused. Ctrl+V and Shift+Insert paste alike.
TEST_F(GridLookupKeys, APasteIsCompletedToANameOrRefused) {
    ShowRefs();
    AppendRows(names, {{"3", "three"}});
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    vcl::TClipboard* clipboard = vcl::Clipboard();

    clipboard->SetAsText("TH");
    editor->SelectAll();
    input->chord({wm::VK_CONTROL, 'V'});
    app->pump();
    ExpectCell("three", 2, 3, 3);
    EXPECT_EQ(query->State(), db::dsEdit);

    // Around the selection: o + "n" + e makes one.
    editor->SetText("oxe");
    editor->SetSelStart(1);
    editor->SetSelLength(1);
    clipboard->SetAsText("n");
    input->chord({wm::VK_SHIFT, wm::VK_INSERT});
    app->pump();
    ExpectCell("one", 3, 0, 1);

    // No name begins with it: nothing changes.
    editor->SelectAll();
    clipboard->SetAsText("zz");
    input->chord({wm::VK_CONTROL, 'V'});
    app->pump();
    EXPECT_EQ(editor->Text(), "one");
    EXPECT_EQ(grid->EditKeyValue.AsInteger(), 1);

    // A column that takes other texts keeps it, without a key, the caret after the pasted text.
    Shown()->OnNotInList = [](vcl::TObject*, const std::string&, bool&) {};
    editor->SetSelStart(1);
    editor->SetSelLength(0);
    input->chord({wm::VK_CONTROL, 'V'});
    app->pump();
    ExpectCell("ozzne", 3, 0, -1);
}

TEST_F(GridEditButtons, APasteIntoAPlainCellPastesTheClipboardsText) {
    ShowNames();
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    vcl::Clipboard()->SetAsText("Omega");
    editor->SelectAll();
    input->chord({wm::VK_CONTROL, 'V'});
    app->pump();
    EXPECT_EQ(editor->Text(), "Omega");
    input->tap(wm::VK_DOWN);
    app->pump();
    query->First();
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Omega");
}

// The lookup list never has the focus: a sort marked there with Ctrl held ends when Ctrl is released in the cell.
TEST_F(GridLookupKeys, TheReleaseOfCtrlGoesOnToTheOpenLookupList) {
    ShowRefs();
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    std::vector<uint16_t> released;
    editor->LookupList()->OnKeyUp = [&](vcl::TObject*, uint16_t& Key, vcl::TShiftState) { released.push_back(Key); };
    input->tap(wm::VK_CONTROL);
    app->pump();
    EXPECT_TRUE(released.empty()) << "the list is closed";
    input->chord({wm::VK_MENU, wm::VK_DOWN});
    app->pump();
    ASSERT_TRUE(editor->ListVisible());
    input->tap(wm::VK_SHIFT);
    input->tap(wm::VK_CONTROL);
    app->pump();
    EXPECT_EQ(released, std::vector<uint16_t>{wm::VK_CONTROL});
}

// The grid paints its selection as focused while its editor has the focus, also when the focus comes to the editor
// from another control or leaves it for one.
TEST_F(GridEditButtons, TheGridHearsWhenItsEditorGainsOrLosesTheFocus) {
    ShowNames();
    auto* other = vcl::New<vcl::TEdit>(form);
    other->SetParent(form);
    other->SetBounds(0, 110, 80, 20);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid->SelectionActive());
    other->SetFocus();
    app->pump();
    EXPECT_FALSE(grid->SelectionActive());
    input->click(editor->Handle(), {5, 5});
    app->pump();
    ASSERT_EQ(wm::GetFocus(), editor->Handle());
    EXPECT_TRUE(grid->SelectionActive());
}

TEST_F(GridEditButtons, TheDropDownButtonOpensWithOneClickAndClosesWithTheNext) {
    ShowNames();
    Name()->PickList()->Add("Alpha");
    Name()->PickList()->Add("Delta");
    AddButton(Name(), ebsPlusEh);
    TDBGridInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esPickListBox);
    ClickButton(0);
    EXPECT_TRUE(editor->ListVisible()) << "the release of the opening click leaves the list open";
    EXPECT_TRUE(Control(0)->Down()) << "the button stays pressed while its list shows";
    input->tap(wm::VK_DOWN);
    app->pump();
    ClickButton(0);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_FALSE(Control(0)->Down());
    EXPECT_EQ(editor->Text(), "Alpha") << "closed by the button, the list gives no value";
    // A column button leaves the list alone.
    ClickButton(0);
    ASSERT_TRUE(editor->ListVisible());
    ClickButton(1);
    EXPECT_TRUE(editor->ListVisible());
}
