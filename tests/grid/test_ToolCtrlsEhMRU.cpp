// The recent-text list and its drop-down: adding texts (blank ones refused, an entry already there moved to the end
// with its own spelling, in or out of letter case), the limit, filtering by the typed text with the walk giving way
// to a waiting key, copying, the column's list stored in a form description; and the list box's own scroll bar.
#include "GridTestSupport.h"

#include "grid/DBGridEhInplace.h"
#include "grid/ToolCtrlsEh.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

using gridtest::GridTest;
using gridtest::TGridHostForm;

namespace {

// Copies the strings, in index order, into a plain vector, so that a test can compare a whole list
// in one expectation and a failure prints both sides.
std::vector<std::string> MRU_Lines(const rtl::TStrings& Strings) {
    std::vector<std::string> lines;
    for (int i = 0; i < Strings.Count(); ++i) lines.push_back(Strings.Get(i));
    return lines;
}

// Sets the starting contents through the Items strings and not through TMRUListEh::Add, so the
// method under test plays no part in preparing its own input. Earlier entries are cleared first.
void MRU_Fill(TMRUListEh& List, const std::vector<std::string>& Items) {
    List.Items()->Clear();
    for (const std::string& item : Items) List.Items()->Add(item);
}

} // namespace

// Each row fills a fresh list, adds one text and compares the whole list, so a wrong position, a
// lost entry and a changed spelling all show. For "beta" added to Alpha, Beta, Gamma, the entry at
// index 1 goes to the end and stays "Beta"; the typed spelling is dropped.
TEST(MRUListAdd, BlankTextsAreRefusedAndAKnownTextMovesToTheEnd) {
    struct Case {
        const char* Name;
        std::vector<std::string> Before;
        bool CaseSensitive;
        std::string Added;
        std::vector<std::string> After;
    } cases[] = {
        {"new text goes to the end", {"A", "B"}, false, "C", {"A", "B", "C"}},
        {"known text in other case moves, keeping its spelling",
         {"Alpha", "Beta", "Gamma"},
         false,
         "beta",
         {"Alpha", "Gamma", "Beta"}},
        {"case-sensitive list keeps both spellings", {"Alpha", "Beta"}, true, "beta", {"Alpha", "Beta", "beta"}},
        {"blanks only", {"A"}, false, "   ", {"A"}},
        {"tabs and blanks", {"A"}, false, "\t \t", {"A"}},
        {"empty", {"A"}, false, "", {"A"}},
        {"stored untrimmed", {"A"}, false, "  x ", {"A", "  x "}},
        {"letters beyond ASCII compare without case", {"Ärger", "Über"}, false, "äRGER", {"Über", "Ärger"}},
        {"Cyrillic too", {"Москва", "x"}, false, "МОСКВА", {"x", "Москва"}},
    };
    for (const Case& c : cases) {
        TMRUListEh list(nullptr);
        // Has to be set before Add, because it decides whether "beta" counts as the stored "Beta"
        // or as a new text.
        list.SetCaseSensitive(c.CaseSensitive);
        MRU_Fill(list, c.Before);
        list.Add(c.Added);
        EXPECT_EQ(MRU_Lines(*list.Items()), c.After) << c.Name;
    }
}

TEST(MRUListAdd, TheLimitKeepsTheNewestEntries) {
    TMRUListEh list(nullptr);
    // Ten different texts all stay, so the limit a new list starts with is at least ten.
    for (int i = 0; i < 10; ++i) list.Add("t" + std::to_string(i));
    EXPECT_EQ(list.Items()->Count(), 10);
    // Lowering the limit trims at once, without waiting for the next Add: of t0 to t9 the seven at
    // the front go, since the newest stand at the end.
    list.SetLimit(3);
    EXPECT_EQ(MRU_Lines(*list.Items()), (std::vector<std::string>{"t7", "t8", "t9"}));
    list.Add("t7"); // known: moves, nothing dropped
    EXPECT_EQ(MRU_Lines(*list.Items()), (std::vector<std::string>{"t8", "t9", "t7"}));
    // The list is full with t8, t9, t7, so the new text pushes out t8. The move just before made
    // t7 newer than t8, which is why t7 survives.
    list.Add("new");
    EXPECT_EQ(MRU_Lines(*list.Items()), (std::vector<std::string>{"t9", "t7", "new"}));
    list.SetLimit(0);
    EXPECT_EQ(list.Items()->Count(), 0);
    list.SetLimit(-5); // a negative limit keeps nothing and never loops
    list.Add("x");
    EXPECT_EQ(list.Items()->Count(), 0);
}

TEST(MRUListFilter, TheItemsThatBeginWithTheTypedTextInOrder) {
    // The mix of cases and umlauts lets one list serve all masks, and "Ap" is as long as the mask
    // itself, so an item equal to the typed text must match too.
    const std::vector<std::string> items = {"Apple", "apricot", "Banana", "APRIL", "Äpfel", "äpfelkuchen", "Ap"};
    struct Case {
        const char* Name;
        bool CaseSensitive;
        std::string Mask;
        std::vector<std::string> Expected;
    } cases[] = {
        {"any case", false, "ap", {"Apple", "apricot", "APRIL", "Ap"}},
        {"exact case", true, "Ap", {"Apple", "Ap"}},
        {"exact case, lower", true, "ap", {"apricot"}},
        {"whole item", false, "apple", {"Apple"}},
        {"longer than the item", false, "Applesauce", {}},
        {"nothing typed: everything", false, "", items},
        {"umlauts without case", false, "ÄPF", {"Äpfel", "äpfelkuchen"}},
        {"umlauts with case", true, "äpf", {"äpfelkuchen"}},
    };
    for (const Case& c : cases) {
        TMRUListEh list(nullptr);
        list.SetCaseSensitive(c.CaseSensitive);
        MRU_Fill(list, items);
        // Starts with a foreign entry, so each case also proves that the filter empties its target
        // first, even when nothing matches.
        rtl::TStringList target{"left over"};
        // The result says that the walk reached the end, not that something was found:
        // "Applesauce" matches no item and still gives true.
        EXPECT_TRUE(list.FilterItemsTo(target, c.Mask)) << c.Name;
        EXPECT_EQ(MRU_Lines(target), c.Expected) << c.Name;
    }
}

TEST(MRUListFilter, TheFilterEventHasTheLastWord) {
    TMRUListEh list(nullptr);
    MRU_Fill(list, {"one", "two", "three"});
    int asked = 0;
    // The handler runs for each item, also for "one", which does not begin with "t"; that is why
    // three calls are expected below. It overwrites Accept, so "three" is left out although its
    // prefix fits.
    list.OnFilterItem = [&](vcl::TObject* Sender, bool& Accept) {
        EXPECT_EQ(Sender, &list);
        Accept = ++asked == 2; // only the second item, whatever the prefix rule said
    };
    rtl::TStringList target;
    list.FilterItemsTo(target, "t");
    EXPECT_EQ(MRU_Lines(target), (std::vector<std::string>{"two"}));
    EXPECT_EQ(asked, 3);
}

TEST_F(GridTest, MRUListFilterGivesWayToAWaitingKeyPress) {
    vcl::TObjectPtr<vcl::TForm> form(new vcl::TForm(nullptr));
    // The key message posted below needs a window to be addressed to, so the handle is created up
    // front.
    form->HandleNeeded();
    TMRUListEh list(nullptr);
    for (int i = 0; i < 250; ++i) list.Items()->Add("item" + std::to_string(i));
    rtl::TStringList target;
    EXPECT_TRUE(list.FilterItemsTo(target, "item"));
    EXPECT_EQ(target.Count(), 250);
    wm::PostMessage(form->Handle(), wm::WM_KEYDOWN, 'A', 0);
    // False marks an unfinished walk. The target then holds only what was copied before the stop,
    // here one of 250 items, so a caller must not take it for the full result.
    EXPECT_FALSE(list.FilterItemsTo(target, "item"));
    EXPECT_EQ(target.Count(), 1) << "the walk stops at the first check";
    // The same key is still waiting, as nothing here dispatches messages; only this switch makes
    // the second walk run to the end.
    list.CancelIfKeyInQueue = false;
    EXPECT_TRUE(list.FilterItemsTo(target, "item"));
    EXPECT_EQ(target.Count(), 250);
    wm::MSG msg;
    // Finding the key shows that the filter only looked at the queue. PM_REMOVE also takes it out,
    // so it is not left behind by this test.
    EXPECT_TRUE(wm::PeekMessage(&msg, nullptr, wm::WM_KEYDOWN, wm::WM_KEYDOWN, wm::PM_REMOVE))
        << "the key stays queued";
}

TEST(MRUListCopy, AssignCopiesAllButAutoAdd) {
    TMRUListEh source(nullptr), target(nullptr);
    MRU_Fill(source, {"a", "b", "c"});
    source.SetActive(true);
    source.SetLimit(2); // trims the source to b, c
    source.SetRows(3);
    source.SetCaseSensitive(true);
    // Set to the opposite of what the target has, so that the target's AutoAdd still being true
    // below proves it was not copied.
    source.SetAutoAdd(false);
    int activeChanges = 0;
    target.OnActiveChanged = [&](vcl::TObject*) { ++activeChanges; };
    target.Assign(&source);
    EXPECT_TRUE(target.Active());
    EXPECT_EQ(activeChanges, 1);
    EXPECT_EQ(MRU_Lines(*target.Items()), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(target.Limit(), 2);
    EXPECT_EQ(target.Rows(), 3);
    EXPECT_TRUE(target.CaseSensitive());
    EXPECT_TRUE(target.AutoAdd());
    int dropDowns = 0, closeUps = 0;
    target.OnSetDropDown = [&](vcl::TObject*) { ++dropDowns; };
    // An accepted close adds 10 and a refused one adds 1, so the single call below must give 10 if
    // its Accept argument arrives unchanged.
    target.OnSetCloseUp = [&](vcl::TObject*, bool Accept) { closeUps += Accept ? 10 : 1; };
    target.DropDown();
    target.CloseUp(true);
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(closeUps, 10);
}

TEST_F(GridTest, AColumnsRecentTextsAreStoredWithTheFormAndCopiedWithTheColumn) {
    // The description refers to both classes by name, so they are registered before it is read.
    vcl::RegisterClasses<TGridHostForm, TDBGridEh>();
    vcl::TObjectPtr<TGridHostForm> form(new TGridHostForm(nullptr));
    vcl::ReadComponentDescription(form.get(), R"(object MRUGridForm: TGridHostForm
  object Grid1: TDBGridEh
    Columns = <
      item
        FieldName = 'City'
        MRUList.Active = True
        MRUList.CaseSensitive = True
        MRUList.Items = (
          'Oslo'
          'Bergen')
        MRUList.Limit = 5
        MRUList.Rows = 4
      end
      item
        FieldName = 'Plain'
      end>
  end
end
)",
                                  "grid form");
    auto* loaded = static_cast<TDBGridEh*>(form->FindComponent("Grid1"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Columns()->Count(), 2);
    TMRUListEh* mru = loaded->Columns()->GetColumn(0)->MRUList();
    EXPECT_TRUE(mru->Active());
    EXPECT_TRUE(mru->CaseSensitive());
    // The description has no AutoAdd line, so this is the value a column's list starts with.
    EXPECT_TRUE(mru->AutoAdd());
    EXPECT_EQ(MRU_Lines(*mru->Items()), (std::vector<std::string>{"Oslo", "Bergen"}));
    EXPECT_EQ(mru->Limit(), 5);
    EXPECT_EQ(mru->Rows(), 4);
    EXPECT_FALSE(loaded->Columns()->GetColumn(1)->MRUList()->Active());

    const std::string text = vcl::WriteComponentDescription(form.get());
    EXPECT_NE(text.find("MRUList.Active = True"), std::string::npos) << text;
    EXPECT_NE(text.find("'Bergen'"), std::string::npos) << text;
    EXPECT_NE(text.find("MRUList.Limit = 5"), std::string::npos) << text;
    EXPECT_EQ(text.find("MRUList.AutoAdd"), std::string::npos) << "defaults are not written\n" << text;
    EXPECT_EQ(text.find("MRUList.Rows = 7"), std::string::npos) << text;

    // The second column was inactive and had no texts of its own in the description, so what is
    // found there afterwards came with the column's Assign.
    loaded->Columns()->GetColumn(1)->Assign(loaded->Columns()->GetColumn(0));
    TMRUListEh* copy = loaded->Columns()->GetColumn(1)->MRUList();
    EXPECT_TRUE(copy->Active());
    EXPECT_EQ(MRU_Lines(*copy->Items()), (std::vector<std::string>{"Oslo", "Bergen"}));
}

TEST_F(GridTest, TheRecentTextBoxShowsItsScrollBarOnlyWhenItemsDoNotFit) {
    vcl::TObjectPtr<vcl::TForm> form(new vcl::TForm(nullptr));
    form->SetBounds(0, 0, 300, 300);
    auto* list = new TMRUListboxEh(form.get());
    list->SetParent(form.get());
    list->HandleNeeded();
    for (int i = 0; i < 3; ++i) list->Items()->Add("row" + std::to_string(i));
    // The height of 10 is only a starting value; SetRowCount then decides how many rows the box
    // has.
    list->SetBounds(10, 10, 150, 10);
    list->SetRowCount(5);
    EXPECT_EQ(list->RowCount(), 5);
    list->UpdateScrollBar();
    EXPECT_FALSE(list->ScrollBar()->Visible()) << "three items in five rows";

    for (int i = 3; i < 20; ++i) list->Items()->Add("row" + std::to_string(i));
    list->UpdateScrollBar();
    vcl::TScrollBar* bar = list->ScrollBar();
    ASSERT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Min(), 0);
    // The range runs over item indexes, so 20 items end at 19. With a page of five rows, the usual
    // scroll-bar rule gives 19 - 5 + 1 = 15 as the last top position.
    EXPECT_EQ(bar->Max(), 19);
    EXPECT_EQ(bar->PageSize(), list->VisibleRows());
    EXPECT_EQ(bar->Left() + bar->Width(), list->ClientWidth()) << "at the right edge";
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Height(), list->ClientHeight());

    // The bar moves the list, and the list moving itself moves the bar.
    bar->Perform(vcl::CN_VSCROLL, wm::SB_LINEDOWN, 0);
    // The message performed above stands for a click on the bar's down arrow: one line, from item
    // 0 to item 1.
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(bar->Position(), 1);
    // No UpdateScrollBar call follows, so the list has to pass its new top index to the bar by
    // itself.
    list->SetTopIndex(6);
    EXPECT_EQ(bar->Position(), 6);

    // Heights snap to whole rows, never below one row.
    list->SetBounds(10, 10, 150, 1);
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->ClientHeight(), list->ItemHeight());
}

// The bar leaves the corner of a grip shown on the right to the grip, which is then a square closing the bar's end;
// a grip on the left stays a triangle beside a bar over the whole height.
TEST_F(GridTest, TheRecentTextBoxsScrollBarStopsAtAGripOnItsRight) {
    vcl::TObjectPtr<vcl::TForm> form(new vcl::TForm(nullptr));
    form->SetBounds(0, 0, 300, 300);
    auto* list = new TMRUListboxEh(form.get());
    list->SetParent(form.get());
    list->HandleNeeded();
    for (int i = 0; i < 20; ++i) list->Items()->Add("row" + std::to_string(i));
    list->SetBounds(10, 10, 150, 10);
    list->SetRowCount(6);
    TSizeGripEh* grip = list->SizeGrip();
    // The grip is shown before UpdateScrollBar, which lays out the bar according to the grip's
    // visibility and corner.
    grip->SetVisible(true);
    list->UpdateScrollBar();
    vcl::TScrollBar* bar = list->ScrollBar();
    ASSERT_TRUE(bar->Visible());
    // Both heights are read once and serve all corners. With a client height of 96 and a grip of
    // 16, for example, the bar would span 0 to 80 above a bottom right grip and 16 to 96 below a
    // top right one.
    const int client = list->ClientHeight();
    const int size = grip->Height();
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Height(), client - size) << "down to the grip at the bottom right";
    EXPECT_FALSE(grip->TriangleWindow());
    struct Case {
        TSizeGripChangePosition change;
        TSizeGripPostion corner;
        int top, bottom;
        bool triangle;
    };
    // The order matters: each change starts from the corner the row before reached. From the
    // bottom right the grip goes up, left, down and right again, once round the box.
    const Case cases[] = {
        {sgcpToTop, sgpTopRight, size, client, false},
        {sgcpToLeft, sgpTopLeft, 0, client, true},
        {sgcpToBottom, sgpBottomLeft, 0, client, true},
        {sgcpToRight, sgpBottomRight, 0, client - size, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        // The message alone must move the grip, lay out the bar again and switch the grip's shape;
        // UpdateScrollBar is not called in this loop.
        list->Perform(CM_SETSIZEGRIPCHANGEPOSITION, c.change, 0);
        EXPECT_EQ(grip->Position(), c.corner);
        EXPECT_EQ(bar->Top(), c.top);
        EXPECT_EQ(bar->Top() + bar->Height(), c.bottom);
        EXPECT_EQ(grip->TriangleWindow(), c.triangle);
    }
    // A hidden grip leaves the bar the whole height.
    grip->SetVisible(false);
    // The walk ended at the bottom right, where the bar was shortened, so the full height now
    // comes from hiding the grip.
    list->UpdateScrollBar();
    EXPECT_EQ(bar->Height(), client);
}
