// The grid's data link and the list of selected record bookmarks on real tables: the field map and its growth,
// the list kept in the dataset's order and searched across inserts and deletes, its search cache, selecting all,
// dropping stale bookmarks, deleting the selected records and the selection's rectangle on screen.
#include "GridTestSupport.h"

#include "grid/DBCtrlsEh.h"
#include "grid/GridConsts.h"
#include "platform/vcl/StdCtrls.h"

using gridtest::GridTest;

namespace {

// Rows "01", "02", ... of a ticket table, with "77" in a second field when it has one.
dbtest::Rows TicketRows(int count, int fields = 1) {
    dbtest::Rows rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back({(i < 10 ? "0" : "") + std::to_string(i)});
        if (fields == 2) rows.back().push_back("77");
    }
    return rows;
}

// The first field of each selected record, in list order.
std::vector<std::string> SelectedTexts(TCustomDBGridEh& grid, db::TDataSet& ds) {
    std::vector<std::string> texts;
    const db::TBookmarkStr saved = ds.Bookmark();
    for (int i = 0; i < grid.SelectedRows()->Count(); ++i) {
        ds.GotoBookmark(grid.SelectedRows()->Items(i));
        texts.push_back(ds.Fields(0)->AsString());
    }
    ds.GotoBookmark(saved);
    return texts;
}

void SelectRecNos(TCustomDBGridEh& grid, db::TDataSet& ds, std::initializer_list<int> recNos) {
    for (int recNo : recNos) {
        ds.SetRecNo(recNo);
        grid.SelectedRows()->SetCurrentRowSelected(true);
    }
}

} // namespace

TEST_F(GridTest, TheFieldMapGrowsByDoublingAndKnowsItsFields) {
    OpenTable("ldData", "Wide", "A char(2), B char(2)");
    TGridDataLinkEh* link = grid->DataLink();
    link->ClearMapping();
    link->SparseMap = true;
    struct Case {
        int Mappings, Capacity;
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {17, 32}};
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.Mappings; ++done) EXPECT_TRUE(link->AddMapping(done % 2 ? "B" : "A"));
        EXPECT_EQ(link->MapCapacity(), c.Capacity) << c.Mappings;
    }
    EXPECT_EQ(link->FieldCount(), 17);
    EXPECT_EQ(link->GetMappedIndex(1), 1);
    EXPECT_EQ(link->GetMappedIndex(17), -1);
    EXPECT_EQ(link->Fields(2), query->FieldByName("A"));
    // A dense map refuses a missing field; a sparse one maps it to nothing.
    link->SparseMap = false;
    EXPECT_THROW(link->AddMapping("Missing"), db::EDatabaseError);
    link->SparseMap = true;
    link->AddMapping("Missing");
    EXPECT_EQ(link->GetMappedIndex(link->FieldCount() - 1), -1);
    EXPECT_FALSE(link->DefaultFields());
    grid->LayoutChanged();
    EXPECT_TRUE(link->DefaultFields());
}

TEST_F(GridTest, SelectedRecordsAreKeptInTheDatasetsOrderAcrossInsertsAndDeletes) {
    db::TQuery& q = OpenTable("txtData", "Picks", "PK1 char(4), PK2 char(4)", TicketRows(10, 2));
    grid->SetOptions(grid->Options() + dgMultiSelect);
    SelectRecNos(*grid, q, {7, 2, 9, 4});
    EXPECT_EQ(SelectedTexts(*grid, q), (std::vector<std::string>{"02", "04", "07", "09"}));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstRecordBookmarks);

    // Selecting a selected record again changes nothing; deselecting an unselected one neither.
    q.SetRecNo(4);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    q.SetRecNo(5);
    grid->SelectedRows()->SetCurrentRowSelected(false);
    EXPECT_EQ(grid->SelectedRows()->Count(), 4);

    // A record inserted before the selected ones: the bookmarks still find theirs, the order holds.
    q.SetRecNo(1);
    q.Insert();
    q.Fields(0)->SetAsString("00");
    q.Post();
    q.SetRecNo(3); // "02"
    EXPECT_TRUE(grid->SelectedRows()->CurrentRowSelected());
    q.SetRecNo(6);
    grid->SelectedRows()->SetCurrentRowSelected(true); // "05" goes between "04" and "07"
    EXPECT_EQ(SelectedTexts(*grid, q), (std::vector<std::string>{"02", "04", "05", "07", "09"}));

    // A selected record deleted behind the list's back: Refresh drops exactly its bookmark.
    q.SetRecNo(5); // "04"
    q.Delete();
    EXPECT_TRUE(grid->SelectedRows()->Refresh());
    EXPECT_EQ(SelectedTexts(*grid, q), (std::vector<std::string>{"02", "05", "07", "09"}));
    EXPECT_FALSE(grid->SelectedRows()->Refresh());

    // Deleting the selected records removes them, last first, and ends the selection.
    grid->SelectedRows()->Delete();
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
    EXPECT_EQ(ReadAll(q),
              (dbtest::Rows{{"00", ""}, {"01", "77"}, {"03", "77"}, {"06", "77"}, {"08", "77"}, {"10", "77"}}));
}

TEST_F(GridTest, TheSearchCacheAnswersARepeatedFindUntilTheListChanges) {
    db::TQuery& q = OpenTable("txtData", "Cache", "PK1 char(4)", TicketRows(5));
    TBookmarkListEh* list = grid->SelectedRows();
    int index = -1;
    EXPECT_FALSE(list->Find(q.Bookmark(), index));
    EXPECT_EQ(index, 0);
    SelectRecNos(*grid, q, {2, 4});
    q.SetRecNo(3);
    const db::TBookmarkStr third = q.Bookmark();
    EXPECT_FALSE(list->Find(third, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list->LastFindCached);
    EXPECT_FALSE(list->Find(third, index));
    EXPECT_TRUE(list->LastFindCached);
    list->SetCurrentRowSelected(true);
    EXPECT_TRUE(list->Find(third, index));
    EXPECT_FALSE(list->LastFindCached);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list->IndexOf(third), 1);
}

TEST_F(GridTest, SelectAllKeepsTheCurrentRecordAndAClosedDatasetRefusesTheCurrentRow) {
    db::TQuery& q = OpenTable("txtData", "All", "PK1 char(4)", TicketRows(6));
    q.SetRecNo(3);
    grid->SelectedRows()->SelectAll();
    EXPECT_EQ(grid->SelectedRows()->Count(), 6);
    EXPECT_EQ(q.RecNo(), 3);
    grid->SelectedRows()->Clear();
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);

    q.Close();
    try {
        grid->SelectedRows()->CurrentRowSelected();
        FAIL() << "a closed dataset has no current row";
    } catch (const vcl::EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), gridmsg::SDataSetClosed);
    }
}

TEST_F(GridTest, TheSelectionRectangleSpansTheSelectedRowsOnScreen) {
    db::TQuery& q = OpenTable("txtData", "Rect", "PK1 char(4), PK2 char(4)", TicketRows(8, 2));
    grid->DataLink()->SetBufferCount(8);
    EXPECT_EQ(grid->SelectedRows()->SelectionToGridRect(), (vcl::TGridRect{-1, -1, -1, -1}));
    SelectRecNos(*grid, q, {3, 5});
    const int active = grid->DataLink()->ActiveRecord();
    const vcl::TGridRect rect = grid->SelectedRows()->SelectionToGridRect();
    EXPECT_EQ(grid->DataLink()->ActiveRecord(), active);
    const int first = static_cast<int>(2 - grid->DataLink()->FirstRecord());
    EXPECT_EQ(rect, (vcl::TGridRect{0, first + 1, grid->ColCount() - 1, first + 3}));
}

TEST_F(GridTest, TheDataLinkReportsChangesAndGuardsItsUpdate) {
    db::TQuery& q = OpenTable("ldData", "Link", "A char(4)", {{"x"}, {"y"}});
    TGridDataLinkEh* link = grid->DataLink();
    link->Modified();
    EXPECT_TRUE(link->IsModified());
    q.Refresh(); // a data notification clears it
    EXPECT_FALSE(link->IsModified());
    // Reset without changes cancels the edit.
    q.Edit();
    link->Reset();
    EXPECT_EQ(q.State(), db::dsBrowse);
    // The layout notice marks the layout as the data link's while it runs.
    EXPECT_FALSE(grid->InLayoutChangeFromDataLink());
}

namespace {

// A grid whose AcquireFocus a descendant may refuse (as a handler keeping the focus elsewhere would).
class TRefusingGridEh : public TDBGridEh {
    VCL_CLASS(TRefusingGridEh, TDBGridEh)
public:
    using TDBGridEh::TDBGridEh;
    bool AcquireFocus() override { return !Refuse && TDBGridEh::AcquireFocus(); }
    bool Refuse = false;
};

class GridFocusRequest : public gridtest::GridAppTest {};

} // namespace

// A field asked to take the focus (as a failed check of its value does) goes to the grid when the grid takes it: the
// grid selects the field's column and opens its editor. A grid that takes no focus, whether AcquireFocusEnabled is off
// or a descendant refuses, leaves the request to the next control of the field.
TEST_F(GridFocusRequest, AFieldTakesTheFocusInTheGridOnlyWhenTheGridTakesIt) {
    grid.reset(new TRefusingGridEh(nullptr));
    auto* refusing = static_cast<TRefusingGridEh*>(grid.get());
    OpenTable("ldData", "Focus", "Name char(8), Qty integer", {{"Pear", "4"}});
    PlaceGrid(200, 100);
    grid->SetOptions(grid->Options() + dgEditing);
    vcl::TObjectPtr<TDBEditEh> edit(new TDBEditEh(host.get()));
    edit->SetParent(host.get());
    edit->SetBounds(0, 110, 100, 20);
    edit->SetDataSource(source.get());
    edit->SetDataField("Qty");
    vcl::TObjectPtr<vcl::TEdit> other(new vcl::TEdit(host.get()));
    other->SetParent(host.get());
    other->SetBounds(0, 140, 100, 20);
    host->Show();
    app->pump();
    const struct {
        bool enabled, refuse, gridTakesIt;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enabled ? "enabled" : "disabled") + (c.refuse ? ", refused" : ""));
        grid->HideEditor();
        grid->SetSelectedIndex(0);
        other->SetFocus();
        app->pump();
        refusing->AcquireFocusEnabled = c.enabled;
        refusing->Refuse = c.refuse;
        query->FieldByName("Qty")->FocusControl();
        app->pump();
        EXPECT_EQ(grid->SelectedIndex(), 1);
        EXPECT_EQ(grid->FocusInGrid(), c.gridTakesIt);
        EXPECT_EQ(grid->EditorMode(), c.gridTakesIt);
        EXPECT_EQ(edit->Focused(), !c.gridTakesIt) << "the request goes on to the edit";
    }
}
