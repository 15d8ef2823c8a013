// The standard controls' events: what fires when code sets their properties (with and without windows), when a
// description loads them, and when the user works them with the mouse and the keys.
#include "StdCtrlsTestSupport.h"

#include "tests/support/TestSupport.h"

#include <cstdio>
#include <functional>

namespace ctltest {
namespace {

// Drives the standard controls from code and with simulated mouse and keys, and compares the lines
// their handlers log with exact lists, so the number and order of events both count. Every test
// loads this one description, with or without showing it, finds controls by name, acts on them and
// reads Log(). The log keeps growing through a test until it is cleared, so a later list repeats
// the earlier lines. The starting values matter to the tests: Edit1 holds 'abc', Check1 and Radio1
// are checked, and Combo1 stands on its second item.
constexpr std::string_view kForm = R"(object Root: TTestRoot
  Left = 40
  Top = 40
  Width = 400
  Height = 300
  Font.Name = 'Test Box'
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 100
    Text = 'abc'
    OnChange = Changed
  end
  object Memo1: TMemo
    Left = 8
    Top = 40
    Width = 100
    Height = 60
    Lines = (
      'one'
      'two')
    OnChange = Changed
  end
  object Check1: TCheckBox
    Left = 120
    Top = 8
    Caption = 'Check'
    Checked = True
    OnClick = Clicked
  end
  object Radio1: TRadioButton
    Left = 120
    Top = 30
    Caption = 'One'
    Checked = True
    OnClick = Clicked
  end
  object Radio2: TRadioButton
    Left = 120
    Top = 50
    Caption = 'Two'
    OnClick = Clicked
  end
  object List1: TListBox
    Left = 240
    Top = 8
    Width = 80
    Height = 43
    Items = (
      'a'
      'b'
      'c')
    OnClick = Clicked
    OnDblClick = DblClicked
  end
  object Combo1: TComboBox
    Left = 240
    Top = 80
    Width = 100
    Style = csDropDownList
    Items = (
      'x'
      'y'
      'z')
    ItemIndex = 1
    OnChange = Changed
    OnClick = Clicked
    OnDropDown = Dropped
  end
  object Combo2: TComboBox
    Left = 240
    Top = 120
    Width = 100
    Items = (
      'apple'
      'pear')
    Text = 'typed'
    OnChange = Changed
    OnClick = Clicked
  end
  object Button1: TButton
    Left = 120
    Top = 120
    Caption = '&OK'
    Default = True
    OnClick = Clicked
  end
  object Button2: TButton
    Left = 120
    Top = 150
    Caption = 'Cancel'
    Cancel = True
    OnClick = Clicked
  end
end
)";

TEST_F(StdCtrlsTest, LoadingAndShowingADescriptionFireNothing) {
    Load(kForm);
    // The description assigns Text, Checked and ItemIndex to controls that have handlers, yet
    // loading must stay silent.
    EXPECT_TRUE(Log().empty());
    // Showing creates the windows and hands them the loaded text and checks; this must not come
    // back as events either.
    root()->Show();
    app.pump();
    EXPECT_EQ(Events(), Lines{});
    EXPECT_EQ(Find<TEdit>("Edit1")->Text(), "abc");
    EXPECT_EQ(Find<TMemo>("Memo1")->Lines()->Count(), 2);
    EXPECT_TRUE(Find<TCheckBox>("Check1")->Checked());
    EXPECT_TRUE(Find<TRadioButton>("Radio1")->Checked());
    EXPECT_EQ(Find<TComboBox>("Combo1")->ItemIndex(), 1);
    EXPECT_EQ(Find<TComboBox>("Combo1")->Text(), "y");
    // The text is none of the combo box's items and must still survive loading.
    EXPECT_EQ(Find<TComboBox>("Combo2")->Text(), "typed");
    EXPECT_EQ(Find<TListBox>("List1")->Items()->Count(), 3);
}

// One property change and the exact log lines it leaves. The function takes the root as an
// argument, so the table can be built before a form is loaded.
struct SetCase {
    const char* what;
    std::function<void(TComponent* root)> set;
    Lines fired;
};

// Gives null when the name is missing or belongs to another class. The cases use the result
// unchecked, so their names and types must match the description.
template <class T> T* F(TComponent* root, const char* name) {
    return dynamic_cast<T*>(root->FindComponent(name));
}

using PropertyEvents = StdCtrlsTest;

TEST_F(PropertyEvents, SettingPropertiesFromCodeFiresWhatTheFrameworkFires) {
    // The "same" rows set the value the description already gave and expect silence. Changing
    // 'abc' or Check1's True there would turn them into real changes.
    const std::vector<SetCase> cases = {
        {"edit text", [](TComponent* r) { F<TEdit>(r, "Edit1")->SetText("new"); }, {"change Edit1"}},
        {"edit, same text", [](TComponent* r) { F<TEdit>(r, "Edit1")->SetText("abc"); }, {}},
        {"memo text", [](TComponent* r) { F<TMemo>(r, "Memo1")->SetText("x"); }, {"change Memo1"}},
        {"memo line added", [](TComponent* r) { F<TMemo>(r, "Memo1")->Lines()->Add("three"); }, {"change Memo1"}},
        {"check box unchecked", [](TComponent* r) { F<TCheckBox>(r, "Check1")->SetChecked(false); }, {"click Check1"}},
        {"check box, same check", [](TComponent* r) { F<TCheckBox>(r, "Check1")->SetChecked(true); }, {}},
        {"check box grayed", [](TComponent* r) { F<TCheckBox>(r, "Check1")->SetState(cbGrayed); }, {"click Check1"}},
        {"radio button checked",
         [](TComponent* r) { F<TRadioButton>(r, "Radio2")->SetChecked(true); },
         {"click Radio2"}},
        {"radio button unchecked", [](TComponent* r) { F<TRadioButton>(r, "Radio1")->SetChecked(false); }, {}},
        {"list box item index", [](TComponent* r) { F<TListBox>(r, "List1")->SetItemIndex(2); }, {}},
        {"combo box item index", [](TComponent* r) { F<TComboBox>(r, "Combo1")->SetItemIndex(2); }, {}},
        {"combo box text", [](TComponent* r) { F<TComboBox>(r, "Combo2")->SetText("other"); }, {}},
        {"button caption", [](TComponent* r) { F<TButton>(r, "Button1")->SetCaption("Go"); }, {}},
    };
    // Runs the whole table twice, as a control must fire the same events whether or not its window
    // exists yet.
    for (bool shown : {false, true}) {
        for (const SetCase& c : cases) {
            // A fresh form for each case keeps one case's change from becoming the next one's
            // starting value.
            if (shown)
                Show(kForm);
            else
                Load(kForm);
            Log().clear();
            c.set(root());
            // Handles messages still waiting, so an event that arrives late is counted too.
            app.pump();
            EXPECT_EQ(Log(), c.fired) << c.what << (shown ? " (shown)" : " (no windows)");
        }
    }
}

TEST_F(StdCtrlsTest, CheckingARadioButtonUnchecksItsSiblingsQuietly) {
    Show(kForm);
    Find<TRadioButton>("Radio2")->SetChecked(true);
    EXPECT_FALSE(Find<TRadioButton>("Radio1")->Checked());
    // Asks the window itself, which must agree with the Checked property.
    EXPECT_EQ(wm::SendMessage(Hwnd("Radio1"), wm::BM_GETCHECK, 0, 0), wm::BST_UNCHECKED);
    // Radio1 lost its check without a click line of its own.
    EXPECT_EQ(Log(), (Lines{"click Radio2"}));
}

TEST_F(StdCtrlsTest, ItemsAndSelectionsSurviveANewWindow) {
    Show(kForm);
    auto* list = Find<TListBox>("List1");
    auto* combo = Find<TComboBox>("Combo1");
    // Only the address matters: it is stored with item 1 and compared later.
    int marker = 0;
    list->Items()->PutObject(1, &marker);
    list->SetItemIndex(2);
    combo->SetItemIndex(0);
    // A new window starts out empty, so the items, the stored pointer and the selection must be
    // carried over from the old one, and without firing events.
    list->RecreateWnd();
    combo->RecreateWnd();
    EXPECT_EQ(list->Items()->ToVector(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->Items()->GetObject(1), &marker);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "x");
    EXPECT_TRUE(Log().empty());
}

// A whole list of items set at once ends as the same items added one at a time: items, count, selection, text,
// scroll bar and events.
TEST_F(StdCtrlsTest, ItemsSetAtOnceEndAsAddedOneAtATime) {
    Show(kForm);
    // The blank line and the repeated one are there on purpose: neither may be dropped or merged.
    const std::vector<std::string> lines{"01.01.1901", "02.01.1901", "", "03.01.1901", "03.01.1901"};
    for (const char* name : {"List1", "Combo1", "Combo2"}) {
        auto* control = Find<TWinControl>(name);
        // Exactly one of list and combo is non-null from here on, and the code below branches on
        // that.
        auto* list = dynamic_cast<TListBox*>(control);
        auto* combo = dynamic_cast<TComboBox*>(control);
        rtl::TStrings& items = list ? *list->Items() : *combo->Items();
        // A combo box keeps its items in a separate list window, and that window owns the scroll
        // bar to be compared.
        HWND listWindow = list ? list->Handle() : combo->ListHandle();
        // Flattens all that can be observed into one list of strings: the items, a line with
        // count, selection, text and scroll range, then the log. One comparison then covers
        // everything.
        const auto state = [&] {
            wm::SCROLLINFO info{};
            info.fMask = wm::SIF_ALL;
            wm::GetScrollInfo(listWindow, wm::SB_VERT, &info);
            std::vector<std::string> s = items.ToVector();
            s.push_back(std::to_string(items.Count()) + " " +
                        std::to_string(list ? list->ItemIndex() : combo->ItemIndex()) + " " +
                        (combo ? combo->Text() : std::string()) + " " + std::to_string(info.nMax) + "/" +
                        std::to_string(info.nPage));
            Lines log = Log();
            s.insert(s.end(), log.begin(), log.end());
            return s;
        };
        // Copied before anything changes, because start() refills the control from it.
        const std::vector<std::string> first = items.ToVector();
        // The control's own items, the second selected.
        const auto start = [&] {
            items.Clear();
            for (const std::string& line : first) items.Add(line);
            if (list) list->SetItemIndex(1);
            if (combo) combo->SetItemIndex(1);
            // Drops the events of the preparation, so state() records only those of the change
            // under test.
            Log().clear();
        };
        start();
        // The reference result: the lines added one by one inside an update block.
        items.BeginUpdate();
        items.Clear();
        for (const std::string& line : lines) items.Add(line);
        items.EndUpdate();
        const std::vector<std::string> one = state();
        // Puts back the same items and selection, so that both ways set out from an equal state.
        start();
        items.SetVector(lines);
        EXPECT_EQ(state(), one) << name;
        // Guards against both ways going wrong alike, which the comparison above would not notice.
        EXPECT_EQ(items.ToVector(), lines) << name;
    }
}

TEST_F(StdCtrlsTest, MemoLinesAreTheTextsLinesNotTheWrappedOnes) {
    Show(kForm);
    auto* memo = Find<TMemo>("Memo1");
    // Far wider than the memo: it wraps on the screen, but stays one line.
    memo->Lines()->SetText("a rather long first line that wraps\r\nsecond");
    // The text has two lines, so a count above 2 proves that the window did wrap it.
    EXPECT_GT(wm::SendMessage(Hwnd("Memo1"), wm::EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(memo->Lines()->ToVector(), (std::vector<std::string>{"a rather long first line that wraps", "second"}));
    memo->Lines()->Delete(0);
    // After the deletion one line is left, so index 1 equals the count and the insertion appends.
    memo->Lines()->Insert(1, "third");
    memo->Lines()->Add("fourth");
    // Each line carries its own CR LF, the last one included.
    EXPECT_EQ(memo->Text(), "second\r\nthird\r\nfourth\r\n");
    memo->Lines()->Clear();
    // Adding to an emptied memo must give one line, with no blank line before it.
    memo->Lines()->Add("only");
    EXPECT_EQ(memo->Lines()->Count(), 1);
    EXPECT_EQ(memo->Text(), "only\r\n");
}

// A file of a hundred thousand lines, with CR LF, lone LF and lone CR ends and no end after the last line, loads
// as one change of the text, counts and reads back line for line.
TEST_F(StdCtrlsTest, MemoLoadsAndCountsAHundredThousandLines) {
    Show(kForm);
    auto* memo = Find<TMemo>("Memo1");
    constexpr int kLines = 100000;
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string file, expected;
    for (int i = 0; i < kLines; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%02d %02d %02d %02d %02d %02d (%d)", i % 49 + 1, i % 47 + 2, i % 43 + 3,
                      i % 41 + 4, i % 37 + 5, i % 31 + 6, i % 7);
        file += line;
        // The three line ends take turns, and the last line gets none.
        if (i + 1 < kLines) file += ends[i % 3];
        // The memo is to give back CR LF after every line, whatever the file had, even after the
        // last.
        expected += line;
        expected += "\r\n";
    }
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "temp.txt", file);
    // Cleared just before loading, so the single change line expected below belongs to the load
    // alone.
    Log().clear();
    memo->Lines()->LoadFromFile(dir / "temp.txt");
    app.pump();
    EXPECT_EQ(Log(), (Lines{"change Memo1"}));
    EXPECT_EQ(memo->Lines()->Count(), kLines);
    EXPECT_EQ(memo->Lines()->Get(0), "01 02 03 04 05 06 (0)");
    EXPECT_EQ(memo->Lines()->Get(kLines - 1), memo->Lines()->ToVector().back());
    EXPECT_EQ(memo->Text(), expected);
    EXPECT_EQ(memo->Lines()->Text(), expected);
    EXPECT_EQ(memo->Lines()->ToVector().size(), static_cast<size_t>(kLines));
}

// ---- the user ------------------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, TypingIntoAnEditFiresOnChangePerCharacter) {
    Show(kForm);
    // The click lands to the right of 'abc' and puts the caret at its end, which is why the typed
    // letters are appended.
    input.click(Hwnd("Edit1"), {80, 4});
    input.type("de");
    EXPECT_EQ(Find<TEdit>("Edit1")->Text(), "abcde");
    EXPECT_EQ(Log(), (Lines{"change Edit1", "change Edit1"}));
}

TEST_F(StdCtrlsTest, ClicksOnButtonsCheckBoxesAndRadioButtonsFireOnClickOnce) {
    Show(kForm);
    // Check1 starts checked, so this click clears it.
    input.click(Hwnd("Check1"), {5, 5});
    EXPECT_FALSE(Find<TCheckBox>("Check1")->Checked());
    input.click(Hwnd("Radio2"), {5, 5});
    EXPECT_TRUE(Find<TRadioButton>("Radio2")->Checked());
    EXPECT_FALSE(Find<TRadioButton>("Radio1")->Checked());
    input.click(Hwnd("Button1"), {10, 10});
    EXPECT_EQ(Log(), (Lines{"click Check1", "click Radio2", "click Button1"}));
}

TEST_F(StdCtrlsTest, AListBoxClickSelectsAndFiresOnClick) {
    Show(kForm);
    auto* list = Find<TListBox>("List1");
    // A point 2 pixels inside the third row, computed from the item's rectangle so that it does
    // not depend on the font.
    const int row = list->ItemRect(2).Top + 2;
    input.click(Hwnd("List1"), {5, row});
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->ItemAtPos({5, row}, true), 2);
    // Lets enough time pass that the first click cannot count as the first half of the double
    // click.
    app.advance(1000);
    input.doubleClick(Hwnd("List1"), {5, row});
    // The second press of a double click is a press too.
    EXPECT_EQ(Log(), (Lines{"click List1", "click List1", "click List1", "dblclick List1"}));
}

TEST_F(StdCtrlsTest, AComboBoxListDropsDownAndChoosesWithTheMouse) {
    Show(kForm);
    auto* combo = Find<TComboBox>("Combo1");
    input.click(combo->Handle(), {10, 5});
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(wm::IsWindowVisible(combo->ListHandle()));
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(Log(), (Lines{"dropdown Combo1"}));
    const int itemHeight = static_cast<int>(wm::SendMessage(combo->ListHandle(), wm::LB_GETITEMHEIGHT, 0, 0));
    // Two item heights and 2 pixels down is inside the third row, index 2, which is 'z'.
    input.click(combo->ListHandle(), {5, 2 * itemHeight + 2});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "z");
    // Opening logs only the drop-down; the choice adds a click and then a change.
    EXPECT_EQ(Log(), (Lines{"dropdown Combo1", "click Combo1", "change Combo1"}));
}

TEST_F(StdCtrlsTest, AComboBoxChoosesWithTheKeys) {
    Show(kForm);
    auto* combo = Find<TComboBox>("Combo1");
    combo->SetFocus();
    input.tap(wm::VK_DOWN); // closed: a choice at once
    EXPECT_EQ(combo->Text(), "z");
    input.tap(wm::VK_F4);
    EXPECT_TRUE(combo->DroppedDown());
    // Moves from 'z' back to 'y'. Together with Enter this logs one click and one change, not a
    // pair for each key.
    input.tap(wm::VK_UP);
    input.tap(wm::VK_RETURN); // closes the list, presses no default button
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    input.chord({wm::VK_MENU, wm::VK_DOWN});
    // Escape closes the list without choosing, so nothing follows the second drop-down line in the
    // log.
    input.tap(wm::VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(Log(), (Lines{"click Combo1", "change Combo1", "dropdown Combo1", "click Combo1", "change Combo1",
                            "dropdown Combo1"}));
}

TEST_F(StdCtrlsTest, TheEditPartOfAComboBoxFiresTheComboBoxsEvents) {
    Show(kForm);
    auto* combo = Find<TComboBox>("Combo2");
    ASSERT_NE(combo->EditHandle(), nullptr);
    std::vector<uint16_t> keys;
    combo->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    input.click(combo->EditHandle(), {3, 3});
    EXPECT_TRUE(combo->Focused());
    // The keyboard focus is in the inner edit window, but the form must name the combo box as the
    // focused control.
    EXPECT_EQ(root()->FocusedControl(), combo);
    input.type("x");
    // Key events carry the virtual key code, so a typed small x arrives as 'X'.
    EXPECT_EQ(keys, (std::vector<uint16_t>{'X'}));
    // The typed text matches no item, so Down starts at the first one. Typing logged a change
    // alone; this choice logs a click and a change.
    input.tap(wm::VK_DOWN);
    EXPECT_EQ(combo->Text(), "apple");
    EXPECT_EQ(Log(), (Lines{"change Combo2", "click Combo2", "change Combo2"}));
}

// ---- keys of the form --------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, TabMovesTheFocusInTabOrder) {
    Show(kForm);
    Find<TEdit>("Edit1")->SetFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        input.tap(wm::VK_TAB);
        visited.push_back(root()->FocusedControl()->Name());
    }
    // The radio group is one stop: only its checked button has a tab stop.
    EXPECT_EQ(visited, (std::vector<std::string>{"Memo1", "Check1", "Radio1", "List1"}));
    // Going backwards from List1 also skips Radio2 and lands on the checked button.
    input.chord({wm::VK_SHIFT, wm::VK_TAB});
    EXPECT_EQ(root()->FocusedControl()->Name(), "Radio1");
}

TEST_F(StdCtrlsTest, ArrowsMoveThroughRadioButtonsAndCheckThem) {
    Show(kForm);
    Find<TRadioButton>("Radio1")->SetFocus();
    // Discards whatever taking the focus logged, leaving only the effect of the arrow key.
    Log().clear();
    input.tap(wm::VK_DOWN);
    EXPECT_TRUE(Find<TRadioButton>("Radio2")->Checked());
    EXPECT_FALSE(Find<TRadioButton>("Radio1")->Checked());
    EXPECT_EQ(Log(), (Lines{"click Radio2"}));
}

TEST_F(StdCtrlsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    Show(kForm);
    Find<TEdit>("Edit1")->SetFocus();
    // The edit has no use for Enter or Escape, so they reach the buttons marked Default and
    // Cancel.
    input.tap(wm::VK_RETURN);
    input.tap(wm::VK_ESCAPE);
    EXPECT_EQ(Log(), (Lines{"click Button1", "click Button2"}));
    // A memo keeps Enter for itself.
    Log().clear();
    Find<TMemo>("Memo1")->SetFocus();
    // Enter puts a line break into the text, hence a change and no click of Button1.
    input.tap(wm::VK_RETURN);
    EXPECT_EQ(Log(), (Lines{"change Memo1"}));
}

TEST_F(StdCtrlsTest, AFocusedButtonTakesEnterAndSpaceAndItsAccelerator) {
    Show(kForm);
    auto* cancel = Find<TButton>("Button2");
    cancel->SetFocus();
    // While focused it is the one Enter presses, shown with the default frame.
    EXPECT_EQ(wm::GetWindowLongPtr(cancel->Handle(), wm::GWL_STYLE) & wm::BS_TYPEMASK, wm::BS_DEFPUSHBUTTON);
    // Button1 is still the form's Default button but gives up the frame while another button has
    // the focus.
    EXPECT_EQ(wm::GetWindowLongPtr(Hwnd("Button1"), wm::GWL_STYLE) & wm::BS_TYPEMASK, wm::BS_PUSHBUTTON);
    input.tap(wm::VK_RETURN);
    input.tap(wm::VK_SPACE);
    // Alt+O comes from the '&OK' caption and presses Button1 although Button2 has the focus.
    input.chord({wm::VK_MENU, 'O'});
    EXPECT_EQ(Log(), (Lines{"click Button2", "click Button2", "click Button1"}));
}

} // namespace
} // namespace ctltest
