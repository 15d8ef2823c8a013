// The grid's selection kinds on a real table: which kinds a grid allows, columns selected with Ctrl and extended and
// shrunk with Shift (and what a Shift run undoes), rectangles of cells, each kind's membership test for data,
// indicator, title and footer cells, the rectangle's errors on a closed dataset, and the edit-action checks.
#include "GridTestSupport.h"

#include "grid/GridConsts.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdActns.h"

using gridtest::GridTest;

namespace {

// Eight char(2) columns and twelve rows, on a window that shows them all.
class GridSelectionTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        dbtest::Rows rows;
        for (int r = 1; r <= 12; ++r) {
            rows.push_back({});
            for (int c = 0; c < 8; ++c) rows.back().push_back(std::to_string(r));
        }
        OpenTable("txtData", "Sel",
                  "A char(2), B char(2), C char(2), D char(2), E char(2), F char(2), G char(2), "
                  "H char(2)",
                  rows);
        PlaceGrid(600, 400);
        grid->SetOptions(grid->Options() + dgMultiSelect);
    }
    TColumnEh* Col(int i) { return grid->Columns()->GetColumn(i); }
    std::vector<int> Selected() {
        std::vector<int> indexes;
        for (TColumnEh* c : grid->Selection()->Columns()->Columns()) indexes.push_back(c->Index());
        return indexes;
    }
    db::TBookmarkStr BookmarkOf(int recNo) {
        const db::TBookmarkStr saved = query->Bookmark();
        query->SetRecNo(recNo);
        db::TBookmarkStr b = query->Bookmark();
        query->GotoBookmark(saved);
        return b;
    }
};

} // namespace

TEST_F(GridTest, TheAllowedKindsDependOnMultiSelectRowSelectAndTheAllowedSet) {
    struct Case {
        TDBGridOptions Options;
        TDBGridEhAllowedSelections Allowed;
        bool Records, Rectangle, Columns, All;
    } cases[] = {
        {{dgMultiSelect}, {gstRecordBookmarks, gstRectangle, gstColumns, gstAll}, true, true, true, true},
        {{dgMultiSelect, dgRowSelect},
         {gstRecordBookmarks, gstRectangle, gstColumns, gstAll},
         true,
         false,
         false,
         true},
        {{}, {gstRecordBookmarks, gstRectangle, gstColumns, gstAll}, false, false, false, false},
        {{dgMultiSelect}, {gstRectangle}, false, true, false, false},
    };
    for (const Case& c : cases) {
        grid->SetOptions(c.Options);
        grid->SetAllowedSelections(c.Allowed);
        EXPECT_TRUE(grid->CanSelectType(gstNon));
        EXPECT_EQ(grid->CanSelectType(gstRecordBookmarks), c.Records);
        EXPECT_EQ(grid->CanSelectType(gstRectangle), c.Rectangle);
        EXPECT_EQ(grid->CanSelectType(gstColumns), c.Columns);
        EXPECT_EQ(grid->CanSelectType(gstAll), c.All);
    }
}

TEST_F(GridSelectionTest, CtrlClickedColumnsAreKeptInColumnOrder) {
    TDBGridEhSelectionCols* cols = grid->Selection()->Columns();
    for (int i : {5, 2, 7}) cols->InvertSelect(Col(i));
    EXPECT_EQ(Selected(), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstColumns);
    cols->InvertSelect(Col(5));
    EXPECT_EQ(Selected(), (std::vector<int>{2, 7}));
    cols->InvertSelect(Col(2));
    cols->InvertSelect(Col(7));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon) << "nothing left";
    // Moving a column keeps the list in collection order after the next layout.
    cols->InvertSelect(Col(1));
    cols->InvertSelect(Col(4));
    TColumnEh* moved = Col(4);
    moved->TCollectionItem::SetIndex(0);
    grid->LayoutChanged();
    EXPECT_EQ(grid->Selection()->Columns()->GetColumn(0), moved);
}

TEST_F(GridSelectionTest, AShiftRunExtendsFromTheAnchorAndUndoesOnlyWhatItChanged) {
    TDBGridEhSelectionCols* cols = grid->Selection()->Columns();
    struct Step {
        const char* What;
        int Column;
        bool Shift;
        std::vector<int> Expected;
    } steps[] = {
        {"click 3", 3, false, {3}},
        {"Shift+click 6", 6, true, {3, 4, 5, 6}},
        {"Shift+click 4 shrinks", 4, true, {3, 4}},
        {"Shift+click 1 crosses the anchor", 1, true, {1, 2, 3}},
        {"Shift+click 3 back to the anchor", 3, true, {3}},
        {"Shift+click 7", 7, true, {3, 4, 5, 6, 7}},
    };
    for (const Step& s : steps) {
        if (s.Shift)
            cols->SelectShift(Col(s.Column));
        else
            cols->Select(Col(s.Column), false);
        EXPECT_EQ(Selected(), s.Expected) << s.What;
        EXPECT_EQ(cols->AnchorColumn(), Col(3)) << s.What;
        EXPECT_EQ(cols->ShiftColumn(), Col(s.Column)) << s.What;
    }
    // Columns selected with Ctrl before the run stay when the run retreats over them.
    cols->Select(Col(5), false);
    cols->InvertSelect(Col(2)); // the anchor is 2 (selected); 5 was selected before the run
    cols->SelectShift(Col(6));
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5, 6}));
    cols->SelectShift(Col(3));
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 5})) << "5 was selected before the run";
    // A run from an unselected anchor deselects.
    cols->Select(Col(0), false);
    for (int i = 1; i < 8; ++i) cols->Add(Col(i));
    cols->InvertSelect(Col(4)); // anchor 4, now unselected
    cols->SelectShift(Col(6));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 7}));
    cols->SelectShift(Col(5));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 6, 7})) << "6 is given back";
}

TEST_F(GridSelectionTest, ARectangleCoversItsColumnsAndRecordsWhicheverCornerItStartedFrom) {
    TDBGridEhSelectionRect* rect = grid->Selection()->Rect();
    rect->Select(4, BookmarkOf(9), false);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon) << "one cell alone is no selection";
    rect->Select(2, BookmarkOf(3), true); // extends up and left from the anchor
    ASSERT_EQ(grid->Selection()->SelectionType(), gstRectangle);
    EXPECT_EQ(rect->GetLeftCol(), 2);
    EXPECT_EQ(rect->GetRightCol(), 4);
    EXPECT_EQ(rect->GetTopRow(), BookmarkOf(3));
    EXPECT_EQ(rect->GetBottomRow(), BookmarkOf(9));
    struct Case {
        int Col, RecNo;
        bool Selected;
    } cases[] = {{2, 3, true}, {4, 9, true}, {3, 6, true}, {1, 6, false}, {5, 6, false}, {3, 2, false}, {3, 10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(grid->Selection()->DataCellSelected(c.Col, BookmarkOf(c.RecNo)), c.Selected)
            << c.Col << "," << c.RecNo;
    // The rows on screen: records 3 to 9 are rows 3 to 9 after the title.
    EXPECT_EQ(grid->Selection()->SelectionToGridRect(), (vcl::TGridRect{3, 3, 5, 9}));
    // Back to a single cell: no selection again.
    rect->Select(4, BookmarkOf(9), false);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
    // Starting columns clears the rectangle.
    rect->Select(2, BookmarkOf(3), true);
    grid->Selection()->Columns()->Select(Col(0), false);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstColumns);
    EXPECT_EQ(rect->AnchorCol(), -1);
}

TEST_F(GridSelectionTest, EachKindMarksItsCells) {
    const int footerRow = [&] {
        grid->SetFooterRowCount(1);
        return grid->RowCount() - 1;
    }();
    const db::TBookmarkStr third = BookmarkOf(3), fourth = BookmarkOf(4);
    // Raw column, raw row, data column, bookmark, and whether it is marked.
    struct Cell {
        int Col, Row, DataCol;
        db::TBookmarkStr Bookmark;
    };
    const Cell indicator3{0, 3, -1, third}, data3{2, 3, 1, third}, data4{2, 4, 1, fourth}, title1{2, 0, 1, {}},
        footer1{2, footerRow, 1, {}}, title2{3, 0, 2, {}};
    auto marked = [&](const Cell& c) { return grid->CellIsMultiSelected(c.Col, c.Row, c.DataCol, c.Bookmark); };

    query->SetRecNo(3);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    EXPECT_TRUE(marked(indicator3));
    EXPECT_TRUE(marked(data3));
    EXPECT_FALSE(marked(data4));
    EXPECT_FALSE(marked(title1));

    grid->Selection()->Columns()->Select(Col(1), false);
    EXPECT_EQ(grid->SelectedRows()->Count(), 0) << "another kind clears the records";
    EXPECT_FALSE(marked(indicator3));
    EXPECT_TRUE(marked(data3));
    EXPECT_TRUE(marked(data4));
    EXPECT_TRUE(marked(title1));
    EXPECT_TRUE(marked(footer1));
    EXPECT_FALSE(marked(title2));

    grid->Selection()->SelectAll();
    for (const Cell& c : {indicator3, data3, title2, footer1}) EXPECT_TRUE(marked(c));
    grid->Selection()->Clear();
    for (const Cell& c : {indicator3, data3, title2, footer1}) EXPECT_FALSE(marked(c));
}

TEST_F(GridSelectionTest, TakingAKindAwayClearsOnlyThatKind) {
    grid->Selection()->Columns()->Select(Col(2), false);
    grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstAll});
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
    grid->Selection()->Rect()->Select(1, BookmarkOf(1), false);
    grid->Selection()->Rect()->Select(2, BookmarkOf(2), true);
    grid->SetAllowedSelections({gstRectangle});
    EXPECT_EQ(grid->Selection()->SelectionType(), gstRectangle);
}

TEST_F(GridSelectionTest, ARectangleOnAClosedDatasetIsAnError) {
    grid->Selection()->Rect()->Select(1, BookmarkOf(1), false);
    grid->Selection()->Rect()->Select(2, BookmarkOf(2), true);
    TDBGridEhSelectionRect* rect = grid->Selection()->Rect();
    grid->SetDataSource(nullptr);
    try {
        rect->DataCellSelected(1, "x");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.Message), gridmsg::SSelectionRectCellSelected);
    }
    try {
        rect->GetBottomRow();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.Message), gridmsg::SSelectionRectBottomRow);
    }
    EXPECT_EQ(grid->Selection()->SelectionToGridRect(), (vcl::TGridRect{-1, -1, -1, -1}));
}

TEST_F(GridSelectionTest, EditActionsAreOfferedOnlyWhereTheirCheckPasses) {
    EXPECT_FALSE(grid->CheckCopyAction()) << "nothing selected";
    EXPECT_TRUE(grid->CheckSelectAllAction());
    grid->Selection()->Columns()->Select(Col(1), false);
    EXPECT_TRUE(grid->CheckCopyAction());
    EXPECT_TRUE(grid->CheckDeleteAction()) << "clearing a column's cells is an update";
    grid->AllowedOperations = {alopDeleteEh};
    EXPECT_FALSE(grid->CheckDeleteAction());
    EXPECT_FALSE(grid->CheckCutAction());
    grid->Selection()->SelectAll();
    EXPECT_TRUE(grid->CheckDeleteAction()) << "deleting every record is a delete";
    grid->SetReadOnly(true);
    EXPECT_FALSE(grid->CheckDeleteAction());
    grid->SetReadOnly(false);
    grid->SetAllowedSelections({gstRecordBookmarks});
    EXPECT_FALSE(grid->CheckSelectAllAction());

    // The action itself: only on the focused grid and only for the actions the grid takes.
    host->Show();
    grid->SetFocus();
    vcl::TObjectPtr<vcl::TEditCopy> copy(new vcl::TEditCopy(nullptr));
    vcl::TObjectPtr<vcl::TEditSelectAll> selectAll(new vcl::TEditSelectAll(nullptr));
    EXPECT_FALSE(grid->UpdateAction(copy.get())) << "geaCopyEh not set: the action is left alone";
    grid->EditActions = {geaCopyEh, geaSelectAllEh};
    EXPECT_TRUE(grid->UpdateAction(copy.get()));
    EXPECT_FALSE(copy->Enabled()) << "nothing selected";
    grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns, gstAll});
    EXPECT_TRUE(grid->ExecuteAction(selectAll.get()));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstAll);
    EXPECT_TRUE(grid->UpdateAction(copy.get()));
    EXPECT_TRUE(copy->Enabled());
    // Copying the whole grid puts its titles and records on the clipboard.
    vcl::Clipboard()->Clear();
    EXPECT_TRUE(grid->ExecuteAction(copy.get()));
    const std::string text = vcl::Clipboard()->AsText();
    EXPECT_EQ(text.substr(0, 2), "A\t");
    EXPECT_NE(text.find("12\t12"), std::string::npos);
}

namespace {

// A dataset action: it acts on a data source and moves its dataset to the next record; it is enabled before the end.
class TNextRecordActionEh : public vcl::TCustomAction {
    VCL_CLASS(TNextRecordActionEh, vcl::TCustomAction)
public:
    using vcl::TCustomAction::TCustomAction;
    bool HandlesTarget(vcl::TObject* Target) override {
        auto* source = dynamic_cast<db::TDataSource*>(Target);
        return source && source->DataSet();
    }
    void ExecuteTarget(vcl::TObject* Target) override { static_cast<db::TDataSource*>(Target)->DataSet()->Next(); }
    void UpdateTarget(vcl::TObject* Target) override {
        SetEnabled(!static_cast<db::TDataSource*>(Target)->DataSet()->Eof());
    }
};

} // namespace

// A dataset action reaches the grid's dataset through its data link, whether the grid has the focus or not; an edit
// action the grid does not take still needs the focus and goes no further.
TEST_F(GridSelectionTest, DatasetActionsReachTheGridsDatasetFirst) {
    vcl::TObjectPtr<TNextRecordActionEh> next(new TNextRecordActionEh(nullptr));
    vcl::TObjectPtr<vcl::TEditCopy> copy(new vcl::TEditCopy(nullptr));
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused) {
            host->Show();
            grid->SetFocus();
        }
        ASSERT_EQ(grid->Focused(), focused);
        query->First();
        EXPECT_TRUE(grid->ExecuteAction(next.get()));
        EXPECT_EQ(query->RecNo(), 2);
        query->Last();
        next->SetEnabled(true);
        EXPECT_TRUE(grid->UpdateAction(next.get()));
        EXPECT_FALSE(next->Enabled()) << "at the end";
        EXPECT_FALSE(grid->ExecuteAction(copy.get())) << "geaCopyEh not set";
    }
    // Without a data source the action finds nothing to act on.
    grid->SetDataSource(nullptr);
    EXPECT_FALSE(grid->ExecuteAction(next.get()));
    EXPECT_FALSE(grid->UpdateAction(next.get()));
}
