// The data-aware edit's recent-text list on the headless window layer: typing drops down the texts that begin with
// what was typed and narrows them, erasing closes the list; the moving keys, Enter, Escape and the mouse choose; a
// posted text joins the list (a refused one does not); the list's place under the text; the date edit's list ignores
// the blanks of its mask; pixels of the edit with the list open, and a PNG of it.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

namespace {

// Drives the recent-text list of a data-aware edit through injected keys and mouse input. SetUp
// fills an active list with five texts. The tests then show the form on the edit, type into it,
// and read back the drop-down control through List, ListShows and Shown. Two edits share the form,
// so a test can move the focus from one to the other and check what leaving does.
class DBEditMRUTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since PlaceEdits and the tests work with the form,
        // application and injector it prepares.
        DBEditFormTest::SetUp();
        edit = PlaceEdits<TDBEditEh>(260, other);
        edit->MRUList()->SetActive(true);
        // The texts go in unsorted and in mixed case, so a sorted drop-down cannot come from the
        // order of adding. Three begin with "a", one with "b" and one with "c"; the counts in the
        // tests rest on this.
        for (const char* text : {"Apple", "Banana", "apricot", "Apex", "Cherry"}) edit->MRUList()->Add(text);
    }
    TMRUListboxEh* List() { return dynamic_cast<TMRUListboxEh*>(edit->GetMRUListControl()); }
    // The checks run from cheap to strict: a closed list ends the test before the control is
    // touched, and the handle is asked for only once a window exists.
    bool ListShows() {
        TMRUListboxEh* list = List();
        return edit->MRUList()->DroppedDown && list->HandleAllocated() && wm::IsWindowVisible(list->Handle());
    }
    // Copies the lines in list order, so one comparison checks both which texts fit and how they
    // are sorted. Call it when the list control exists, as List() is not checked here.
    std::vector<std::string> Shown() {
        std::vector<std::string> lines;
        for (int i = 0; i < List()->Items()->Count(); ++i) lines.push_back(List()->Items()->Get(i));
        return lines;
    }

    TDBEditEh* edit = nullptr;
    TDBEditEh* other = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(DBEditMRUTest, TypingDropsDownTheFittingTextsAndErasingClosesThem) {
    ShowForm(edit);
    EXPECT_FALSE(edit->MRUList()->DroppedDown);
    injector->type("a");
    ASSERT_TRUE(ListShows());
    EXPECT_EQ(Shown(), (Lines{"Apex", "Apple", "apricot"})) << "sorted, any letter case";
    EXPECT_EQ(List()->ItemIndex(), -1) << "nothing chosen yet";
    EXPECT_EQ(List()->RowCount(), 3);
    injector->type("pr");
    EXPECT_EQ(Shown(), (Lines{"apricot"}));
    EXPECT_EQ(List()->RowCount(), 1) << "the open list shrinks to its texts";
    // The text is now "aprx", which none of the five begins with; the backspace below brings back
    // "apr" and with it "apricot".
    injector->type("x");
    EXPECT_FALSE(ListShows()) << "no text fits";
    injector->tap(wm::VK_BACK);
    ASSERT_TRUE(ListShows());
    // Three erasures take "apr" through "ap" and "a", which both still fit texts, to the empty
    // text.
    for (int i = 0; i < 3; ++i) injector->tap(wm::VK_BACK);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_FALSE(ListShows()) << "back to nothing typed";

    // An inactive list, or a text the program sets, drops nothing.
    edit->SetText("Ap");
    // Pending messages are run first, so a drop-down that opened late would be noticed too.
    app->pump();
    EXPECT_FALSE(ListShows());
    edit->MRUList()->SetActive(false);
    injector->type("p");
    EXPECT_FALSE(ListShows());
}

// Each case starts from a typed "a" with Apex, Apple and apricot shown and no row chosen. The
// first Down therefore lands on index 0 and the second on index 1, Apple.
TEST_F(DBEditMRUTest, KeysMoveInTheListEnterTakesAndEscapeKeepsTheTypedText) {
    struct Case {
        const char* Name;
        std::vector<wm::BYTE> Keys;
        std::string Text;
    } cases[] = {
        {"Down, Down, Enter takes the second", {wm::VK_DOWN, wm::VK_DOWN, wm::VK_RETURN}, "Apple"},
        {"Page Down goes to the last", {wm::VK_NEXT, wm::VK_RETURN}, "apricot"},
        {"Escape closes and keeps the typed text", {wm::VK_DOWN, wm::VK_ESCAPE}, "a"},
        {"Enter with nothing chosen keeps the typed text", {wm::VK_RETURN}, "a"},
    };
    ShowForm(edit);
    for (const Case& c : cases) {
        // Emptying the edit removes the previous case's result, so the next "a" is the whole text.
        edit->SetText("");
        injector->type("a");
        ASSERT_TRUE(ListShows()) << c.Name;
        for (wm::BYTE key : c.Keys) injector->tap(key);
        EXPECT_FALSE(ListShows()) << c.Name;
        EXPECT_EQ(edit->Text(), c.Text) << c.Name;
        // A taken text leaves the caret at 0, while a kept one leaves it behind the typed letter,
        // at 1.
        EXPECT_EQ(edit->SelStart(), c.Text == "a" ? 1 : 0) << c.Name;
    }
    // Characters whose codes are those of the moving keys are typed, not sent to the list.
    edit->SetText("");
    // "(" has character code 40, the same number as the virtual key VK_DOWN, and it arrives while
    // "a" holds the list open.
    injector->type("a(");
    EXPECT_EQ(edit->Text(), "a(");
}

TEST_F(DBEditMRUTest, TheWheelScrollsTheOpenListAndASizedListKeepsItsSize) {
    // With Apple, apricot and Apex these make six fitting texts; three rows show at once, which
    // leaves room to scroll.
    for (const char* text : {"Avocado", "Almond", "Anise"}) edit->MRUList()->Add(text);
    edit->MRUList()->SetRows(3);
    ShowForm(edit);
    injector->type("a");
    ASSERT_TRUE(ListShows());
    ASSERT_EQ(List()->Items()->Count(), 6);
    injector->moveTo(form->Handle(), {250, 10}); // over the form, beside the edit and its list
    // A negative delta turns the wheel towards the user, so the top row goes from index 0 to 1.
    injector->wheel(-wm::WHEEL_DELTA);
    app->pump();
    EXPECT_EQ(List()->TopIndex(), 1);
    EXPECT_TRUE(ListShows());

    TSizeGripEh* grip = List()->SizeGrip();
    ASSERT_TRUE(grip->GetVisible());
    const int width = List()->Width();
    // The drag starts two pixels inside the grip's lower right corner, converted to screen
    // coordinates because the moves are given in them.
    const gdi::TPoint start = grip->ClientToScreen({grip->Width() - 2, grip->Height() - 2});
    injector->moveTo(start);
    injector->press();
    // Moving down by one item height adds one row, 3 to 4, and moving 30 pixels right adds 30 to
    // the width read before the drag.
    injector->moveTo({start.X + 30, start.Y + List()->ItemHeight()});
    injector->release();
    app->pump();
    EXPECT_EQ(edit->MRUList()->Rows(), 4);
    EXPECT_EQ(edit->MRUList()->Width, width + 30);
}

TEST_F(DBEditMRUTest, AClickInTheListTakesTheTextUnderIt) {
    ShowForm(edit);
    injector->type("a");
    ASSERT_TRUE(ListShows());
    TMRUListboxEh* list = List();
    // Two and a half item heights down is the middle of the third row, so with the list unscrolled
    // the click hits index 2, "apricot".
    injector->click(list->Handle(), {10, list->ItemHeight() * 2 + list->ItemHeight() / 2});
    app->pump();
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(edit->Text(), "apricot");
    // Leaving the edit closes an open list without taking anything.
    edit->SetText("");
    injector->type("b");
    ASSERT_TRUE(ListShows());
    other->SetFocus();
    app->pump();
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(edit->Text(), "b");
}

TEST_F(DBEditMRUTest, APostedTextJoinsTheListUnlessTheFieldRefusesIt) {
    db::TQuery& q = OpenTable("ldData", "Cities", "Name char(20), Pop integer", {{"Oslo", "700"}});
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    auto* number = new TDBEditEh(form);
    number->SetParent(form);
    number->SetBounds(8, 100, 100, 24);
    number->SetDataSource(source.get());
    number->SetDataField("Pop");
    number->MRUList()->SetActive(true);
    ShowForm(edit);
    // Selecting everything makes the typing replace the field's "Oslo" instead of adding to it.
    edit->SelectAll();
    injector->type("Bergen");
    other->SetFocus();
    app->pump();
    q.Post();
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Bergen");
    // Texts are stored in the order of adding, unlike the sorted drop-down, so the last index
    // holds the latest one.
    EXPECT_EQ(edit->MRUList()->Items()->Get(edit->MRUList()->Items()->Count() - 1), "Bergen") << "the newest";

    // Without AutoAdd the list stays as it is.
    edit->MRUList()->SetAutoAdd(false);
    const int count = edit->MRUList()->Items()->Count();
    edit->SetFocus();
    app->pump();
    edit->SelectAll();
    injector->type("Trondheim");
    other->SetFocus();
    app->pump();
    EXPECT_EQ(edit->MRUList()->Items()->Count(), count);

    // A text the field refuses is not remembered.
    EXPECT_ANY_THROW(number->SetText("many"));
    // No text was added to this list by hand, so any entry could only have come from the refused
    // "many", which is no integer.
    EXPECT_EQ(number->MRUList()->Items()->Count(), 0);
}

TEST_F(DBEditMRUTest, TheListOpensUnderTheTextAsWideAsIt) {
    ShowForm(edit);
    injector->type("c");
    ASSERT_TRUE(ListShows());
    gdi::TRect text{};
    // The rectangle comes back in client coordinates. Converting its corner is enough to compare
    // places on the screen, since width and height stay the same.
    wm::SendMessage(edit->Handle(), wm::EM_GETRECT, 0, reinterpret_cast<wm::LPARAM>(&text));
    gdi::TPoint topLeft{text.Left, text.Top};
    wm::ClientToScreen(edit->Handle(), &topLeft);
    const gdi::TRect drop = ScreenRect(List()->Handle());
    EXPECT_EQ(drop.Left, topLeft.X);
    EXPECT_EQ(drop.Top, topLeft.Y + text.Height());
    EXPECT_EQ(drop.Width(), text.Width());
    EXPECT_EQ(List()->RowCount(), 1);
    EXPECT_EQ(wm::GetFocus(), edit->Handle()) << "the list never takes the focus";

    // A width the user gave the list is kept when wider than the text; more texts than rows bring the scroll bar.
    List()->SetRowCount(1);
    // The list is closed first, so that the new width and row count are met by a fresh opening.
    injector->tap(wm::VK_ESCAPE);
    edit->MRUList()->Width = 250;
    edit->MRUList()->SetRows(2);
    edit->SetText("");
    injector->type("a");
    ASSERT_TRUE(ListShows());
    EXPECT_EQ(ScreenRect(List()->Handle()).Width(), 250);
    // Three texts fit "a" but two rows are allowed, hence the scroll bar checked next.
    EXPECT_EQ(List()->RowCount(), 2);
    EXPECT_TRUE(List()->ScrollBar()->Visible());
}

TEST_F(DBEditMRUTest, TheEditWithItsListOpenAsItLooks) {
    edit->SetColor(gdi::clYellow);
    ShowForm(edit);
    injector->type("a");
    // With nothing chosen yet, one Down picks the first row, the one expected to be highlighted.
    injector->tap(wm::VK_DOWN);
    ASSERT_TRUE(ListShows());
    app->pump();
    TMRUListboxEh* list = List();
    gdi::Bitmap* surface = app->surface(list->Handle());
    ASSERT_NE(surface, nullptr);
    // The list takes the edit's colour; the chosen first row is highlighted, the others are not.
    const int item = list->ItemHeight();
    const gdi::COLORREF highlight = gdi::ColorToRGB(gdi::clHighlight);
    const gdi::COLORREF yellow = gdi::ColorToRGB(gdi::clYellow);
    int highlighted = 0, plain = 0, dark = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) {
            const gdi::COLORREF c = surface->GetPixel(x, y);
            highlighted += c == highlight;
            plain += c == yellow;
            dark += c == gdi::ColorToRGB(gdi::clBlack);
        }
    // The bounds leave room for the letters drawn over the background. With rows of 16 by 100
    // pixels, the chosen row has 1600, of which over 800 must be highlight; the other two have
    // 3200, of which over 1600 must be yellow.
    EXPECT_GT(highlighted, item * list->ClientWidth() / 2) << "the chosen row";
    EXPECT_GT(plain, item * list->ClientWidth()) << "the other rows in the edit's colour";
    EXPECT_GT(dark, 20) << "the texts";

    SaveDropDownPicture(form->Handle(), list->Handle(), "dbedit_mru_list");
}

// Starts without the seeded edit, because the date test builds its own control and texts.
class DBDateEditMRUTest : public gridtest::DBEditFormTest {};

TEST_F(DBDateEditMRUTest, ADateEditsListIgnoresTheBlanksOfItsMask) {
    form->SetBounds(0, 0, 320, 260);
    auto* date = new TDBDateTimeEditEh(form);
    date->SetParent(form);
    date->SetBounds(8, 8, 180, 24);
    // The separator is taken from the format settings, so the stored texts match what the edit
    // shows whichever one is set.
    const char sep = rtl::FormatSettings().DateSeparator;
    for (const std::string& text :
         {std::string("06") + sep + "15" + sep + "2026", std::string("06") + sep + "20" + sep + "2025",
          std::string("07") + sep + "01" + sep + "2026"})
        date->MRUList()->Add(text);
    date->MRUList()->SetActive(true);
    ShowForm(date);
    // The caret is put at the start so that the digits fill the mask from its first place.
    date->SetSelStart(0);
    injector->type("06");
    auto* list = dynamic_cast<TMRUListboxEh*>(date->GetMRUListControl());
    ASSERT_TRUE(date->MRUList()->DroppedDown) << "typed: " << date->EditText();
    // The edit's text still holds the mask's unfilled places after "06". Both June dates fit only
    // if those blanks are left out of the comparison.
    EXPECT_EQ(list->Items()->Count(), 2);
    // The digit lands in the day part, giving "06" and a day beginning with 2, which leaves the
    // 20th and drops the 15th.
    injector->type("2");
    EXPECT_EQ(list->Items()->Count(), 1);
    injector->tap(wm::VK_DOWN);
    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(date->MRUList()->DroppedDown);
    EXPECT_EQ(date->EditText(), std::string("06") + sep + "20" + sep + "2025");
}

} // namespace
