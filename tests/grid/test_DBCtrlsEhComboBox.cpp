// The combo box edit on the headless window layer and a real SQLite table: key mode (the usable items, the text of a
// key, typing to search with Backspace widening the selection, stepping, Delete, posting the key), text mode
// (completion while typing, the item index following the text, OnNotInList on posting), and the drop-down list (its
// width rules, choosing by keys, the user's resize remembered) with a PNG of it open.
#include "GridTestSupport.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DBComboBoxTest : public gridtest::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
        injector.emplace(*app);
        app->setMessageFilter([](wm::MSG& msg) { return vcl::IsKeyMsg(msg); });
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 320, 260);
        combo = new TDBComboBoxEh(form);
        combo->SetParent(form);
        combo->Font()->SetName(gdi::kTestFontName);
        combo->Font()->SetHeight(-13);
        combo->SetBounds(8, 8, 160, 24);
        other = new TDBEditEh(form);
        other->SetParent(form);
        other->SetBounds(8, 220, 100, 24);
    }
    void TearDown() override {
        vcl::Free(form);
        vcl::Free(application);
        GridTest::TearDown();
    }
    void ShowAndFocus() {
        form->Show();
        app->pump();
        wm::SetActiveWindow(form->Handle());
        app->pump();
        combo->SetFocus();
        app->pump();
    }
    void Fruits() {
        for (const char* item : {"Apple", "Apricot", "Banana", "Cherry"}) combo->Items()->Add(item);
    }

    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
    TDBComboBoxEh* combo = nullptr;
    TDBEditEh* other = nullptr;
    std::optional<wm::testing::InputInjector> injector;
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
    combo->OnNotInList = TNotInListEventEh(
        [&](vcl::TObject*, const std::string& text, bool&) { notInList = text; });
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

TEST_F(DBComboBoxTest, TheDropDownListIsChosenFromAndRemembersItsSize) {
    Fruits();
    for (const char* key : {"1", "2", "3", "4"}) combo->KeyItems()->Add(key);
    ShowAndFocus();
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(combo->ListVisible());
    TPopupListboxEh* list = combo->GetPopupListbox();
    EXPECT_EQ(list->RowCount(), 4); // fewer items than rows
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

} // namespace
