// The combo box edit on the headless window layer and a real SQLite table: key mode (the usable items, the text of a
// key, typing to search with Backspace widening the selection, stepping, Delete, posting the key), text mode
// (completion while typing, the item index following the text, OnNotInList on posting), and the drop-down list (its
// width rules, choosing by keys, the user's resize remembered) with a PNG of it open.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DBComboBoxTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        combo = PlaceEdits<TDBComboBoxEh>(260, other);
    }
    void ShowAndFocus() { ShowForm(combo); }
    void Fruits() {
        for (const char* item : {"Apple", "Apricot", "Banana", "Cherry"}) combo->Items()->Add(item);
    }

    TDBComboBoxEh* combo = nullptr;
    TDBEditEh* other = nullptr;
};

TEST_F(DBComboBoxTest, KeyModeShowsTheItemOfTheKeyAndSearchesAsTyped) {
    Fruits();
    for (const char* key : {"A1", "A2", "B"}) combo->KeyItems()->Add(key);
    EXPECT_TRUE(combo->KeyMode());
    EXPECT_EQ(combo->UsableItemCount(), 3); // Cherry has no key
    combo->SetValue(rtl::Variant("B"));
    EXPECT_EQ(combo->EditText(), "Banana");
    combo->SetValue(rtl::Variant("C"));
    EXPECT_EQ(combo->EditText(), ""); // a key outside the list shows nothing, the value keeps it
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "C");
    ShowAndFocus();
    injector->type("ap");
    EXPECT_EQ(combo->EditText(), "Apple");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 3);
    injector->type("r");
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "A2");
    injector->tap(wm::VK_BACK); // the searched prefix shrinks, nothing is deleted
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(combo->SelStart(), 2);
    injector->tap(wm::VK_DELETE);
    EXPECT_TRUE(rtl::VarIsNull(combo->Value()));
    EXPECT_EQ(combo->EditText(), "");
}

// The searches ignore the case of letters of every script: typing in key mode finds the item, a text in text mode is
// the item's; what stands before the selected rest is as many of the item's characters as were typed, and Backspace
// widens the selection by one character, however many bytes it takes.
TEST_F(DBComboBoxTest, SearchesFoldLettersOfEveryScriptAndSelectionsCountCharacters) {
    const std::vector<std::string>& lines = gridtest::kFoldedLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        combo->Items()->Add(lines[i]);
        combo->KeyItems()->Add(std::to_string(i + 1));
    }
    ShowAndFocus();
    auto typeInto = [&](const std::u32string& Typed) {
        for (char32_t ch : Typed) wm::SendMessage(combo->Handle(), wm::WM_CHAR, ch, 0);
    };
    auto expectSelected = [&](const std::string& Line, size_t Characters) {
        const int start = static_cast<int>(rtl::Utf8Prefix(Line, Characters).size());
        EXPECT_EQ(combo->SelStart(), start);
        EXPECT_EQ(combo->SelLength(), static_cast<int>(Line.size()) - start);
    };
    for (const gridtest::FoldedTyping& c : gridtest::kFoldedTypings) {
        const std::string& line = lines[c.line];
        SCOPED_TRACE(line);
        combo->SetValue(rtl::Null());
        typeInto(c.typed);
        EXPECT_EQ(combo->EditText(), line);
        EXPECT_EQ(rtl::VarToStr(combo->Value()), std::to_string(c.line + 1));
        expectSelected(line, c.typed.size());
        injector->tap(wm::VK_BACK);
        expectSelected(line, c.typed.size() - 1);
        // Over the whole text Backspace selects the last character.
        combo->SelectAll();
        injector->tap(wm::VK_BACK);
        expectSelected(line, rtl::Utf8CharCount(line) - 1);
    }
    // A text set in another case is the item and takes its key.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        combo->SetValue(rtl::Null());
        combo->SetText(rtl::FoldCase(lines[i]));
        EXPECT_EQ(combo->ItemIndex(), static_cast<int>(i));
        EXPECT_EQ(rtl::VarToStr(combo->Value()), std::to_string(i + 1));
    }
    // Text mode: a text in another case is the item, and a typed letter completes to it.
    combo->KeyItems()->Clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        combo->SetText(rtl::FoldCase(lines[i]));
        EXPECT_EQ(combo->ItemIndex(), static_cast<int>(i));
    }
    combo->SetText("");
    typeInto(U"\u00E9");
    EXPECT_EQ(combo->EditText(), lines[1]);
    EXPECT_EQ(combo->ItemIndex(), 1);
    expectSelected(lines[1], 1);
}

// Two lines of the same text in key mode: the item index, the edit image and the list's highlight are those of the
// key's own line, not of the first line with its text.
TEST_F(DBComboBoxTest, KeyModeFollowsTheKeysOwnLineAmongLinesOfTheSameText) {
    for (const char* item : {"One", "Two", "One"}) combo->Items()->Add(item);
    for (const char* key : {"1", "2", "3"}) combo->KeyItems()->Add(key);
    combo->SetValue(rtl::Variant("3"));
    EXPECT_EQ(combo->EditText(), "One");
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->EditImage()->ImageIndex(), 2);
    ShowAndFocus();
    combo->DropDown();
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(combo->GetPopupListbox()->ItemIndex(), 2);
    combo->CloseUp(false);
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "3");
    // Up steps from the key's own line.
    injector->tap(wm::VK_UP);
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "2");
}

TEST_F(DBComboBoxTest, StepsStopAtTheEndsAndStartFromNothing) {
    Fruits();
    ShowAndFocus();
    struct Step {
        uint16_t key;
        int index;
    } steps[] = {{wm::VK_UP, 3}, {wm::VK_DOWN, 3}, {wm::VK_UP, 2}};
    for (const Step& s : steps) {
        injector->tap(static_cast<wm::BYTE>(s.key));
        EXPECT_EQ(combo->ItemIndex(), s.index);
    }
    combo->SetItemIndex(0);
    injector->tap(wm::VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->SetItemIndex(-1);
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->EditText(), "Apple");
}

TEST_F(DBComboBoxTest, TextModeCompletesAndPostsTheTextOfABoundField) {
    db::TQuery& q = OpenTable("ldData", "Notes", "Fruit char(20)", {{"Banana"}});
    Fruits();
    combo->SetDataSource(source.get());
    combo->SetDataField("Fruit");
    EXPECT_EQ(combo->ItemIndex(), 2);
    std::string notInList;
    combo->OnNotInList = TNotInListEventEh([&](vcl::TObject*, const std::string& text, bool&) { notInList = text; });
    ShowAndFocus();
    combo->SelectAll();
    injector->type("ch");
    EXPECT_EQ(combo->EditText(), "Cherry");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->ItemIndex(), 3);
    other->SetFocus();
    app->pump();
    q.Post();
    EXPECT_EQ(q.FieldByName("Fruit")->AsString(), "Cherry");
    EXPECT_EQ(notInList, "");
    // A text that no item is: posted as typed, and OnNotInList hears it.
    combo->SetFocus();
    app->pump();
    combo->SelectAll();
    injector->type("Kiwi");
    EXPECT_EQ(combo->ItemIndex(), -1);
    other->SetFocus();
    app->pump();
    q.Post();
    EXPECT_EQ(q.FieldByName("Fruit")->AsString(), "Kiwi");
    EXPECT_EQ(notInList, "Kiwi");
}

// OnNotInList may add the text to the items: asked to look again, the combo takes the item (its spelling is
// posted); not asked, it posts the text as typed.
TEST_F(DBComboBoxTest, OnNotInListAskingToLookAgainTakesTheItemItAdded) {
    db::TQuery& q = OpenTable("ldData", "Notes", "Fruit char(20)", {{"Banana"}});
    Fruits();
    combo->SetDataSource(source.get());
    combo->SetDataField("Fruit");
    struct Case {
        std::u32string typed;
        const char* added;
        bool recheck;
        const char* posted;
        int index;
    } cases[] = {
        {U"kiwi", "Kiwi", true, "Kiwi", 4},
        {U"lime", "Lime", false, "lime", 5}, // the added item still matches the text: its index follows
        {U"plum", "", true, "plum", -1},     // looked again, still not in the list
        {U"\u00E9lan", "\xC3\x89lan", true, "\xC3\x89lan", 6}, // élan is Élan in every script's case
    };
    ShowAndFocus();
    for (const Case& c : cases) {
        std::string typed;
        for (char32_t ch : c.typed) typed += rtl::Utf8Char(ch);
        SCOPED_TRACE(typed);
        combo->OnNotInList = TNotInListEventEh([&](vcl::TObject*, const std::string& text, bool& recheck) {
            EXPECT_EQ(text, typed);
            if (*c.added) combo->Items()->Add(c.added);
            recheck = c.recheck;
        });
        combo->SetFocus();
        app->pump();
        combo->SelectAll();
        for (char32_t ch : c.typed) wm::SendMessage(combo->Handle(), wm::WM_CHAR, ch, 0);
        other->SetFocus();
        app->pump();
        q.Post();
        EXPECT_EQ(q.FieldByName("Fruit")->AsString(), c.posted);
        EXPECT_EQ(combo->ItemIndex(), c.index);
    }
}

TEST_F(DBComboBoxTest, TheDropDownListIsChosenFromAndRemembersItsSize) {
    Fruits();
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    ShowAndFocus();
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(combo->ListVisible());
    TPopupListboxEh* list = combo->GetPopupListbox();
    EXPECT_EQ(list->RowCount(), 4);                             // fewer items than rows
    EXPECT_EQ(list->ClientHeight(), 4 * list->GetTextHeight()); // whole rows, no scroll bar
    EXPECT_EQ(list->Width(), combo->Width());
    EXPECT_EQ(wm::GetFocus(), combo->Handle());
    injector->tap(wm::VK_DOWN);
    injector->tap(wm::VK_DOWN);
    gdi::Bitmap* surface = app->surface(list->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::testing::SaveTestPng(*surface, "dbcombobox_dropdown");
    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "2");
    // The user's resize is taken into the settings for the next drop-down.
    combo->DropDown();
    list->SetBounds(list->Left(), list->Top(), 240, list->Height());
    list->SizeGripResized = true;
    combo->CloseUp(false);
    EXPECT_EQ(combo->DropDownBox()->Width, 240);
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "2");
    // Width -1: as wide as the widest item, never narrower than the edit.
    combo->DropDownBox()->Width = -1;
    combo->DropDown();
    EXPECT_EQ(list->Width(), combo->Width());
    combo->CloseUp(false);
}

// A popup menu that notes where it was asked to pop up instead of showing.
class TNotedPopupMenu : public vcl::TPopupMenu {
    VCL_CLASS(TNotedPopupMenu, vcl::TPopupMenu)
public:
    using vcl::TPopupMenu::TPopupMenu;
    std::vector<gdi::TPoint> At;
    void Popup(int X, int Y) override { At.push_back({X, Y}); }
};

TEST_F(DBComboBoxTest, ADragFromTheButtonIntoTheListChoosesTheRowReleasedOn) {
    Fruits();
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    ShowAndFocus();
    TEditButtonControlEh* button = combo->EditButtonControls().at(0).EditButtonControl;
    injector->moveTo(combo->Handle(), {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2});
    injector->press();
    ASSERT_TRUE(combo->ListVisible());
    TPopupListboxEh* list = combo->GetPopupListbox();
    const int row = list->GetTextHeight();
    // Still over the edit: the button keeps the mouse.
    injector->moveTo(combo->Handle(), {10, combo->Height() / 2});
    EXPECT_TRUE(combo->ListVisible());
    // Over the third row: the list takes the drag and the release there chooses it.
    injector->moveTo(list->Handle(), {10, 2 * row + row / 2});
    EXPECT_EQ(wm::GetCapture(), list->Handle());
    injector->moveTo(list->Handle(), {10, 2 * row + row / 2 + 1});
    injector->release();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->EditText(), "Banana");
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "3");
}

TEST_F(DBComboBoxTest, KeyModeKeepsTheMouseFromTheTextButStillGivesTheContextMenu) {
    Fruits();
    auto* menu = new TNotedPopupMenu(form);
    combo->SetPopupMenu(menu);
    combo->SetValue(rtl::Variant("Banana"));
    ShowAndFocus();
    // Text mode: a right click goes to the text window as it is.
    injector->click(combo->Handle(), {20, 8}, wm::testing::Button::Right);
    const size_t textModeMenus = menu->At.size();
    // Key mode: the release becomes the context menu at its screen point; the press does not move the caret.
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    combo->SetValue(rtl::Variant("2"));
    combo->SetSelStart(0);
    combo->SetSelLength(0);
    injector->click(combo->Handle(), {30, 8}, wm::testing::Button::Right);
    ASSERT_EQ(menu->At.size(), textModeMenus + 1);
    EXPECT_EQ(menu->At.back(), wm::testing::InputInjector::screenPoint(combo->Handle(), {30, 8}));
    EXPECT_EQ(combo->SelStart(), 0);
    EXPECT_FALSE(combo->ListVisible());
}

// The open list is only looked through: Escape closes it with the edit's item as it was, Enter takes the list's.
TEST_F(DBComboBoxTest, EscapeLeavesTheItemTheListWasMovedAwayFrom) {
    Fruits();
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    combo->SetValue(rtl::Variant("1"));
    ShowAndFocus();
    for (uint16_t close : {wm::VK_ESCAPE, wm::VK_RETURN}) {
        injector->chord({wm::VK_MENU, wm::VK_DOWN});
        ASSERT_TRUE(combo->ListVisible());
        injector->tap(wm::VK_DOWN);
        injector->tap(wm::VK_DOWN);
        EXPECT_EQ(combo->GetPopupListbox()->ItemIndex(), 2);
        EXPECT_EQ(combo->EditText(), "Apple");
        injector->tap(static_cast<wm::BYTE>(close));
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(combo->EditText(), close == wm::VK_ESCAPE ? "Apple" : "Banana");
        EXPECT_EQ(rtl::VarToStr(combo->Value()), close == wm::VK_ESCAPE ? "1" : "3");
    }
}

// In key mode a click on the text opens the list and the next click on the text closes it again.
TEST_F(DBComboBoxTest, AClickOnTheTextOpensTheListAndTheNextClosesIt) {
    Fruits();
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    combo->SetValue(rtl::Variant("2"));
    ShowAndFocus();
    for (bool open : {true, false, true}) {
        app->advance(1000); // no double click
        injector->click(combo->Handle(), {20, 10});
        EXPECT_EQ(combo->ListVisible(), open);
    }
    EXPECT_EQ(rtl::VarToStr(combo->Value()), "2");
}

// Bound to a text field, a text-mode combo takes no more characters than the field holds; key mode has no limit of
// its own (it shows items, the field holds their keys).
TEST_F(DBComboBoxTest, ATextFieldLimitsTheTypedTextToItsSize) {
    OpenTable("ldData", "Notes", "Fruit char(6)", {{"Kiwi"}});
    Fruits();
    combo->SetDataSource(source.get());
    combo->SetDataField("Fruit");
    EXPECT_EQ(combo->MaxLength(), 6);
    ShowAndFocus();
    combo->SelectAll();
    injector->type("Pineapple");
    EXPECT_EQ(combo->EditText(), "Pineap");
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    EXPECT_EQ(combo->MaxLength(), 0);
}

// A copy painted for another record shows that record's item (key mode) or field text (text mode) in the edit's
// CharCase.
TEST_F(DBComboBoxTest, APaintedCopyShowsItsRecordsTextInTheEditsCharCase) {
    OpenTable("ldData", "Picks", "Fruit char(10)", {{"B"}});
    auto* copy = new gridtest::PaintCopyEdit<TDBComboBoxEh>(form);
    copy->SetParent(form);
    copy->SetDataSource(source.get());
    copy->SetDataField("Fruit");
    for (const char* item : {"Apple", "Banana"}) copy->Items()->Add(item);
    struct Case {
        vcl::TEditCharCase charCase;
        bool keyMode;
        const char* text;
    } cases[] = {{vcl::ecNormal, true, "Banana"},
                 {vcl::ecUpperCase, true, "BANANA"},
                 {vcl::ecLowerCase, true, "banana"},
                 {vcl::ecNormal, false, "B"},
                 {vcl::ecLowerCase, false, "b"}};
    for (const Case& c : cases) {
        copy->KeyItems()->Clear();
        if (c.keyMode)
            for (const char* key : {"A", "B"}) copy->KeyItems()->Add(key);
        copy->SetCharCase(c.charCase);
        EXPECT_EQ(copy->PaintCopyText(), c.text) << c.text;
    }
}

} // namespace
