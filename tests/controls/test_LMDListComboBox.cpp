// The list combo box and its drop-down protocol: opened by a click, Alt+Down and F4 without taking the activation
// from the form, placed under the edit or above it near the screen's bottom, sized by its items; a row chosen by keys
// and by the mouse; Escape, a press elsewhere and leaving the field cancel; the arrow toggles; the wheel and the arrow
// keys step a closed box; SetText runs OnChange; a press below the last row keeps the text; the picture of an open
// list and of a focused choice-only box.
#include "EditTestSupport.h"

#include "controls/LMDBoundLabel.h"
#include "controls/LMDListComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

class ListComboTest : public EditTest {
protected:
    ListComboTest() { RegisterClasses<TLMDListComboBox, TLMDLabeledListComboBox, TLMDEdit>(); }

    // A form with the box L (Extra lines go into it) holding Items, and an edit E beside it.
    void ShowBox(const std::string& Extra = "", const std::string& Items = "'2' '3' '4' '5' '6' '7' '8'",
                 int FormTop = 40) {
        std::string items;
        for (size_t i = 0; i < Items.size();) {
            const size_t end = Items.find(' ', i);
            items += "      " + Items.substr(i, end - i) + "\n";
            if (end == std::string::npos) break;
            i = end + 1;
        }
        Show("object F: TBasesForm\n  Left = 40\n  Top = " + std::to_string(FormTop) +
             "\n  Width = 300\n  Height = 120\n  Font.Name = 'Test Box'\n"
             "  object L: TLMDListComboBox\n    Left = 20\n    Top = 20\n    Width = 100\n    Height = 21\n"
             "    TabOrder = 0\n    Style = csDropDownList\n    DropDownCount = 20\n" +
             (Items.empty() ? std::string() : "    Items = (\n" + items + "    )\n") + Extra +
             "  end\n"
             "  object E: TLMDEdit\n    Left = 150\n    Top = 20\n    Width = 100\n    Height = 21\n"
             "    TabOrder = 1\n  end\n"
             "end\n");
        box = Find<TLMDListComboBox>("L");
        edit = Find<TLMDEdit>("E");
        box->OnChange = [this](TObject*) { changes.push_back(box->Text()); };
        Log().clear();
    }
    wm::HWND ListWindow() { return box->GetListBox()->Handle(); }
    bool ListShown() { return box->GetListBox()->HandleAllocated() && wm::IsWindowVisible(ListWindow()); }
    gdi::TRect ListScreenRect() {
        gdi::TRect r{};
        wm::GetWindowRect(ListWindow(), &r);
        return r;
    }
    gdi::TRect BoxScreenRect() {
        gdi::TRect r{};
        wm::GetWindowRect(box->Handle(), &r);
        return r;
    }
    // A client point of the list's row I.
    wm::TPoint Row(int I) { return {10, I * 13 + 6}; }
    void ClickList(wm::TPoint P) {
        input.click(ListWindow(), P);
        app.pump();
    }
    void SavePng(const gdi::Bitmap& Surface, const gdi::TRect& R, std::string_view Name, int Scale) {
        SaveAreaPng(Surface, R, Name, Scale);
    }

    TLMDListComboBox* box = nullptr;
    TLMDEdit* edit = nullptr;
    std::vector<std::string> changes;
};

TEST_F(ListComboTest, F4AltDownAndAClickOpenTheListWithoutTakingTheActivation) {
    ShowBox();
    Focus(box);
    const wm::HWND form = this->form()->Handle();
    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"F4", [&] { Tap(wm::VK_F4); }},
        {"Alt+Down",
         [&] {
             Chord({wm::VK_MENU, wm::VK_DOWN});
         }},
        {"Down", [&] { Tap(wm::VK_DOWN); }},
        {"click",
         [&] {
             input.click(box->Handle(), {10, 10});
             app.pump();
         }},
        {"arrow",
         [&] {
             TControl* arrow = box->CustomButtons()->GetItem(0)->Button();
             input.click(box->Handle(), {arrow->Left() + 4, arrow->Top() + 4});
             app.pump();
         }},
    };
    for (const Case& c : cases) {
        c.open();
        app.pump();
        EXPECT_TRUE(box->Dropped()) << c.how;
        EXPECT_TRUE(ListShown()) << c.how;
        EXPECT_EQ(wm::GetParent(ListWindow()), nullptr) << "a window of the desktop: " << c.how;
        EXPECT_TRUE(wm::GetWindowLong(ListWindow(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST) << c.how;
        EXPECT_EQ(wm::GetActiveWindow(), form) << c.how;
        EXPECT_EQ(wm::GetFocus(), box->Handle()) << c.how;
        // Under the edit: at the client point (0, height - 2), which is the bottom edge of the edit's frame.
        EXPECT_EQ(ListScreenRect().TopLeft(), box->ClientToScreen({0, box->Height() - 2})) << c.how;
        EXPECT_EQ(ListScreenRect().Top, BoxScreenRect().Bottom) << c.how;
        EXPECT_EQ(ListScreenRect().Width(), 100) << c.how;
        Tap(wm::VK_ESCAPE);
        EXPECT_FALSE(box->Dropped()) << c.how;
        EXPECT_FALSE(ListShown()) << c.how;
        app.advance(1000); // no double click with the next press
    }
    // A press on the arrow closes an open list; the press that closed it does not reopen it.
    TControl* arrow = box->CustomButtons()->GetItem(0)->Button();
    const wm::TPoint onArrow{arrow->Left() + 4, arrow->Top() + 4};
    input.click(box->Handle(), onArrow);
    app.pump();
    EXPECT_TRUE(box->Dropped());
    app.advance(1000);
    input.click(box->Handle(), onArrow);
    app.pump();
    EXPECT_FALSE(box->Dropped());
    app.advance(1000);
    input.click(box->Handle(), onArrow);
    app.pump();
    EXPECT_TRUE(box->Dropped()) << "the next press opens it again";
}

TEST_F(ListComboTest, TheListIsAsHighAsItsRowsAndOpensAboveTheEditNearTheScreensBottom) {
    struct Case {
        const char* items;
        int dropDownWidth;
        int height, width;
    };
    // 13-pixel rows of the test font, plus 4; an empty list gets one row plus 2, and the edit's width.
    const Case cases[] = {
        {"'2' '3' '4' '5' '6' '7' '8'", 0, 7 * 13 + 4, 100},
        {"'2' '3' '4' '5' '6' '7' '8'", 150, 7 * 13 + 4, 150},
        {"", 150, 13 + 2, 100},
    };
    for (const Case& c : cases) {
        ShowBox("    DropDownWidth = " + std::to_string(c.dropDownWidth) + "\n", c.items);
        Focus(box);
        Tap(wm::VK_F4);
        EXPECT_EQ(ListScreenRect().Height(), c.height) << c.items;
        EXPECT_EQ(ListScreenRect().Width(), c.width) << c.items;
        Tap(wm::VK_ESCAPE);
    }
    // Too little room below: the list ends exactly where the edit's client area begins.
    const int screen = gdi::GetSystemMetrics(gdi::SM_CYSCREEN);
    ShowBox("", "'2' '3' '4' '5' '6' '7' '8'", screen - 100);
    Focus(box);
    Tap(wm::VK_F4);
    EXPECT_EQ(ListScreenRect().Bottom, box->ClientToScreen({0, 0}).Y);
    EXPECT_LE(ListScreenRect().Bottom, BoxScreenRect().Top + 2);
}

TEST_F(ListComboTest, ARowIsChosenByKeysOrByTheMouseAndTheFocusStaysInTheBox) {
    ShowBox();
    Focus(box);
    box->SetText("4");
    changes.clear();
    // Keys: the list selects the shown item on opening; Down moves the selection; Enter accepts.
    Tap(wm::VK_F4);
    EXPECT_EQ(box->GetListBox()->ItemIndex(), 2);
    Tap(wm::VK_DOWN);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(box->Text(), "4") << "nothing is taken before Enter";
    Tap(wm::VK_RETURN);
    EXPECT_FALSE(box->Dropped());
    EXPECT_EQ(box->Text(), "6");
    EXPECT_EQ(box->AcceptedIndex(), 4);
    EXPECT_EQ(changes, (std::vector<std::string>{"6"}));
    // Mouse: the selection follows the pointer; a press on a row takes it.
    Tap(wm::VK_F4);
    input.moveTo(ListWindow(), Row(1));
    app.pump();
    EXPECT_EQ(box->GetListBox()->ItemIndex(), 1);
    ClickList(Row(5));
    EXPECT_FALSE(box->Dropped());
    EXPECT_EQ(box->Text(), "7");
    EXPECT_EQ(wm::GetFocus(), box->Handle());
    EXPECT_EQ(wm::GetActiveWindow(), form()->Handle());
    // Taking the item already shown changes nothing.
    changes.clear();
    Tap(wm::VK_F4);
    Tap(wm::VK_RETURN);
    EXPECT_EQ(box->Text(), "7");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ListComboTest, EscapeAPressElsewhereAndLeavingTheFieldPutTheTextBack) {
    ShowBox("", "'2' '3' '4' '5' '6' '7' '8'");
    Focus(box);
    box->SetText("none");
    struct Case {
        const char* how;
        std::function<void()> cancel;
        bool focusLeaves;
    };
    const Case cases[] = {
        {"Escape", [&] { Tap(wm::VK_ESCAPE); }, false},
        {"press on the form",
         [&] {
             input.click(form()->Handle(), {140, 60});
             app.pump();
         },
         false},
        {"press on another field",
         [&] {
             input.click(edit->Handle(), {5, 5});
             app.pump();
         },
         true},
        {"Tab", [&] { Tap(wm::VK_TAB); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The pointer away from where the list opens: a list that opens under it hears it there.
        input.moveTo(form()->Handle(), {280, 90});
        Focus(box);
        Tap(wm::VK_F4);
        EXPECT_EQ(box->GetListBox()->ItemIndex(), -1) << "the text is no item: no row selected";
        input.moveTo(ListWindow(), Row(3));
        app.pump();
        EXPECT_EQ(box->GetListBox()->ItemIndex(), 3);
        changes.clear();
        c.cancel();
        EXPECT_FALSE(box->Dropped()) << c.how;
        EXPECT_FALSE(ListShown()) << c.how;
        EXPECT_EQ(box->Text(), "none") << c.how;
        EXPECT_TRUE(changes.empty()) << c.how;
        // Leaving the field closes the list and the focus goes where it was sent, not back to the box.
        EXPECT_EQ(wm::GetFocus(), c.focusLeaves ? edit->Handle() : box->Handle()) << c.how;
        app.advance(1000);
    }
}

// A list closed by cancelling from elsewhere (the layer's cancel mode, as when a dialog comes up) keeps the mark that
// lets the arrow press which closes a list not reopen it. A cancel mode from another control (a press elsewhere on the
// form, a menu coming up) clears it whether the list is open or not, so the next arrow press opens the list.
TEST_F(ListComboTest, ACancelModeFromElsewhereAfterTheListClosedLetsTheNextArrowPressOpenIt) {
    ShowBox();
    TControl* arrow = box->CustomButtons()->GetItem(0)->Button();
    const wm::TPoint onArrow{arrow->Left() + 4, arrow->Top() + 4};
    struct Case {
        const char* how;
        std::function<void()> elsewhere;
    };
    const Case cases[] = {
        {"press on the form",
         [&] {
             input.click(form()->Handle(), {140, 60});
             app.pump();
         }},
        {"a menu coming up (no control)", [&] { box->Perform(CM_CANCELMODE, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Focus(box);
        Tap(wm::VK_F4);
        ASSERT_TRUE(box->Dropped());
        wm::SendMessage(box->Handle(), wm::WM_CANCELMODE, 0, 0);
        ASSERT_FALSE(box->Dropped());
        c.elsewhere();
        EXPECT_EQ(wm::GetFocus(), box->Handle()) << "the focus never left the box";
        app.advance(1000);
        input.click(box->Handle(), onArrow);
        app.pump();
        EXPECT_TRUE(box->Dropped());
        Tap(wm::VK_ESCAPE);
        app.advance(1000);
    }
}

TEST_F(ListComboTest, APressBelowTheLastRowKeepsTheText) {
    ShowBox();
    Focus(box);
    box->SetText("3");
    Tap(wm::VK_F4);
    changes.clear();
    ClickList({10, 7 * 13 + 1});
    EXPECT_FALSE(box->Dropped());
    EXPECT_EQ(box->Text(), "3");
    EXPECT_TRUE(changes.empty());
    // The press closed the list without leaving a mark: the next F4 opens it.
    Tap(wm::VK_F4);
    EXPECT_TRUE(box->Dropped());
}

TEST_F(ListComboTest, AClosedBoxStepsByWheelAndArrowKeysFromTheShownItemAndStopsAtTheEnds) {
    ShowBox();
    Focus(box);
    box->SetText("7");
    EXPECT_EQ(changes, (std::vector<std::string>{"7"})) << "SetText runs OnChange";
    changes.clear();
    input.moveTo(box->Handle(), {10, 10});
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(box->Text(), "8");
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(box->Text(), "8");
    EXPECT_EQ(changes, (std::vector<std::string>{"8"})) << "at the last item nothing is accepted";
    input.wheel(120);
    app.pump();
    Tap(wm::VK_UP);
    EXPECT_EQ(box->Text(), "6");
    // A touch pad's finer turns: a turn back drops what was left, and three of 40 make the one notch that steps.
    for (int delta : {-40, -40, 30, -40, -40, -40}) input.wheel(delta);
    app.pump();
    EXPECT_EQ(box->Text(), "7");
    box->SetText("2");
    changes.clear();
    Tap(wm::VK_UP);
    input.wheel(120);
    app.pump();
    EXPECT_EQ(box->Text(), "2");
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(box->Dropped());
    // Without the focus the box leaves the wheel turned over it to its parent.
    Focus(edit);
    input.moveTo(box->Handle(), {10, 10});
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(box->Text(), "2");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ListComboTest, PicturesOfAnOpenListAndOfAFocusedChoiceOnlyBox) {
    ShowBox();
    Focus(edit); // the form gave the box, its first control, the focus as it showed
    box->SetText("5");
    const Legend legend{{gdi::clWindow, '.'},
                        {gdi::RGB(192, 192, 192), 'v'},
                        {gdi::clBlack, '#'},
                        {gdi::clHighlight, 'h'},
                        {gdi::clHighlightText, 'w'}};
    // Unfocused: the text on the window colour. Focused: on silver, inside a focus rectangle.
    auto textRow = [&] {
        const gdi::TRect r = WindowInSurface(box);
        const gdi::TRect row{r.Left + 4, r.Top + 10, r.Left + 20, r.Top + 11};
        return AreaGrid(surface(), row, legend);
    };
    EXPECT_EQ(textRow().find('v'), std::string::npos) << textRow();
    Focus(box);
    EXPECT_NE(textRow().find('v'), std::string::npos) << textRow();
    SavePng(surface(), WindowInSurface(box), "list_combo_focused", 4);
    Tap(wm::VK_F4);
    app.pump();
    // The list's own surface: row 3 ("5") selected.
    gdi::Bitmap* list = app.surface(ListWindow());
    ASSERT_NE(list, nullptr);
    const gdi::TRect whole{0, 0, list->Width(), list->Height()};
    const std::string picture = AreaGrid(*list, whole, legend);
    EXPECT_NE(picture.find('h'), std::string::npos) << picture;
    SavePng(*list, whole, "list_combo_open_list", 4);
}

TEST_F(ListComboTest, AChoiceOnlyBoxTakesNoEditsFromItsMenuOrFromMessages) {
    ShowBox();
    box->SetText("5");
    Focus(box);
    box->SelectAll();
    Clipboard()->SetAsText("abc");
    changes.clear();
    std::unique_ptr<TPopupMenu> menu(box->MakeEditMenu());
    std::string states;
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        states += item->IsLine() ? '|' : item->Enabled() ? '+' : '-';
    }
    EXPECT_EQ(states, "-|-+--|+") << "Undo, -, Cut, Copy, Paste, Delete, -, Select all";
    for (unsigned msg : {wm::WM_CUT, wm::WM_PASTE, wm::WM_CLEAR}) {
        SCOPED_TRACE(msg);
        wm::SendMessage(box->Handle(), msg, 0, 0);
        EXPECT_EQ(box->Text(), "5");
    }
    EXPECT_EQ(changes, std::vector<std::string>{});
    EXPECT_EQ(Clipboard()->AsText(), "abc");

    box->SetDropDownStyle(lmd_list_combo::csDropDown);
    box->SelectAll();
    wm::SendMessage(box->Handle(), wm::WM_CLEAR, 0, 0);
    EXPECT_EQ(box->Text(), "") << "a box that takes typing takes the message";
}

TEST_F(ListComboTest, ABoxMadeInCodeShowsTheChosenItem) {
    ShowBox();
    auto* made = new TLMDListComboBox(form());
    made->SetParent(form());
    made->SetBounds(20, 60, 100, 21);
    made->SetDropDownStyle(lmd_list_combo::csDropDownList);
    for (const char* item : {"2", "3", "4"}) made->GetItems()->Add(item);
    made->SetItemIndex(1);
    EXPECT_EQ(made->Text(), "3");
    made->SelectItem("4");
    EXPECT_EQ(made->Text(), "4");
    made->SetText("2");
    EXPECT_EQ(made->Text(), "2");
}

TEST_F(ListComboTest, TheLabeledBoxHasItsLabelFromTheStartAndWorksAsTheBoxDoes) {
    Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 300\n  Height = 120\n  Font.Name = 'Test Box'\n"
         "  object L: TLMDLabeledListComboBox\n    Left = 20\n    Top = 40\n    Width = 100\n    Height = 21\n"
         "    Style = csDropDownList\n    Items = (\n      'a'\n      'b')\n    EditLabel.Caption = 'Groups'\n"
         "  end\nend\n");
    auto* labeled = Find<TLMDLabeledListComboBox>("L");
    ASSERT_TRUE(labeled->HasLabel());
    EXPECT_EQ(labeled->EditLabel()->Caption(), "Groups");
    EXPECT_LT(labeled->EditLabel()->Top(), labeled->Top()) << "above the box";
    labeled->SetFocus();
    app.pump();
    Tap(wm::VK_DOWN); // opens
    Tap(wm::VK_DOWN); // the first row
    Tap(wm::VK_RETURN);
    EXPECT_EQ(labeled->Text(), "a");
}

} // namespace
} // namespace bases_test
