// The grid's columns and titles on real tables: default columns per field type with their widths and alignments,
// rebuilt when the dataset reopens on another table; persistent columns; attributes inherited from the field, the
// grid and the column defaults until set; pass-through of default columns to their fields; width limits; sort
// markers; the column defaults and the drop-down box.
#include "GridTestSupport.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"

using gridtest::GridTest;
using gridtest::TGridHostForm;

namespace {

// Opens small tables through the fixture and compares what the grid's columns and titles report
// with the fields, the grid and the column defaults behind them. A column either shows a value
// from such a source or holds its own, and AssignedValues tells the two apart, so many tests check
// it next to the value itself. Default columns come from the dataset's fields, while adding a
// column by hand switches the collection to customised ones. Layout positions are one higher than
// column indexes, because the indicator takes grid column 0. The last tests read whole forms from
// text descriptions instead of setting properties in code.
const char* kTypedColumns = "Name char(6), Dates date, Count integer, Small smallint, Amount float, Flag boolean";

// Reads the names from the columns in their present order, not from the dataset, so a moved column
// shows in its new place and a column whose field is missing still gives its name.
std::vector<std::string> ColumnNames(TCustomDBGridEh& grid) {
    std::vector<std::string> names;
    for (int i = 0; i < grid.Columns()->Count(); ++i) names.push_back(grid.Columns()->GetColumn(i)->FieldName());
    return names;
}

} // namespace

TEST_F(GridTest, DefaultColumnsFollowTheFieldsWithWidthsFromTheirDisplayWidths) {
    db::TQuery& q = OpenTable("ldData", "Typed", kTypedColumns, {{"ab", "3/7/2024", "12", "3", "1.5", "T"}});
    ASSERT_EQ(ColumnNames(*grid), (std::vector<std::string>{"Name", "Dates", "Count", "Small", "Amount", "Flag"}));
    EXPECT_EQ(grid->Columns()->State(), csDefault);
    EXPECT_EQ(grid->ColCount(), 7); // the indicator and six columns
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ColWidths(0), TCustomDBGridEh::kIndicatorWidth);

    struct Case {
        const char* Field;
        vcl::TAlignment Alignment;
    } cases[] = {{"Name", vcl::taLeftJustify},   {"Dates", vcl::taLeftJustify},   {"Count", vcl::taRightJustify},
                 {"Small", vcl::taRightJustify}, {"Amount", vcl::taRightJustify}, {"Flag", vcl::taLeftJustify}};
    // A default width is the width of "0" in the grid's font times the field's display width, plus
    // 4 pixels. If "0" were 7 pixels wide, a display width of 6 would give 7 * 6 + 4 = 46.
    const int zero = TextWidth(grid->Font(), "0");
    for (int i = 0; i < 6; ++i) {
        TColumnEh* column = grid->Columns()->GetColumn(i);
        db::TField* field = q.FieldByName(cases[i].Field);
        SCOPED_TRACE(cases[i].Field);
        EXPECT_EQ(column->Field(), field);
        EXPECT_FALSE(column->Stored());
        EXPECT_EQ(column->Width(), zero * field->DisplayWidth() + 4);
        // Column i sits at grid column i + 1, after the indicator.
        EXPECT_EQ(grid->ColWidths(i + 1), column->Width());
        EXPECT_EQ(column->Alignment(), cases[i].Alignment);
        EXPECT_EQ(column->Title()->Caption(), cases[i].Field);
        // Comes after the reads above on purpose: asking a column for an inherited value must not
        // turn it into a value of its own.
        EXPECT_TRUE(column->AssignedValues().Empty());
    }
    // Check boxes for the Boolean field, word wrap for the text field.
    EXPECT_TRUE(grid->Columns()->GetColumn(5)->Checkboxes());
    EXPECT_EQ(grid->Columns()->GetColumn(5)->GetColumnType(), ctCheckboxes);
    EXPECT_TRUE(grid->Columns()->GetColumn(0)->WordWrap());
    EXPECT_FALSE(grid->Columns()->GetColumn(2)->WordWrap());

    // A wider font widens every default column.
    const int before = grid->Columns()->GetColumn(0)->Width();
    // No column is touched here; the new width has to come from the changed font alone.
    grid->Font()->SetSize(grid->Font()->Size() * 2);
    EXPECT_GT(grid->Columns()->GetColumn(0)->Width(), before);
}

TEST_F(GridTest, ReopeningOnAnotherTableRebuildsTheDefaultColumns) {
    // The same grid is used for the three tables in turn, so columns left over from the table
    // before would show up in the names.
    OpenTable("ldData", "First", "A char(4), B char(4), C char(4)");
    ASSERT_EQ(ColumnNames(*grid), (std::vector<std::string>{"A", "B", "C"}));
    OpenTable("ldData", "Second", "Dates date, PK1 char(2)");
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"Dates", "PK1"}));
    EXPECT_EQ(grid->ColCount(), 3);
    // The column must point to the field of the newly opened table; a pointer kept from the first
    // one would be stale.
    EXPECT_EQ(grid->Columns()->GetColumn(1)->Field(), query->FieldByName("PK1"));

    // A ticket table of the game folder the same way.
    OpenTable("txtData", "Tickets", "PK1 char(4), PK2 char(4), PK3 char(4), PK4 char(4)");
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"PK1", "PK2", "PK3", "PK4"}));

    // Closed: one empty column stays; no data source: the same.
    query->Close();
    EXPECT_EQ(grid->Columns()->Count(), 1);
    EXPECT_EQ(grid->Columns()->GetColumn(0)->Field(), nullptr);
    grid->SetDataSource(nullptr);
    EXPECT_EQ(grid->Columns()->Count(), 1);
    // The indicator and the one empty column.
    EXPECT_EQ(grid->ColCount(), 2);
}

TEST_F(GridTest, HiddenFieldsGetNoDefaultColumnAndFrozenColumnsAreFixed) {
    db::TQuery& q = OpenTable("ldData", "Hid", "A char(4), B char(4), C char(4), D char(4)");
    q.FieldByName("B")->SetVisible(false);
    // The layout is requested explicitly after the field is hidden, and the columns are then
    // compared without B.
    grid->LayoutChanged();
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"A", "C", "D"}));
    grid->SetFrozenCols(1);
    // Fixed columns are the indicator plus the frozen ones: 1 + 1 = 2.
    EXPECT_EQ(grid->FixedCols(), 2);
    grid->SetFrozenCols(-3); // ignored
    EXPECT_EQ(grid->FrozenCols(), 1);
    // A hidden column right after the frozen block is fixed with it.
    grid->Columns()->GetColumn(1)->SetVisible(false);
    // The indicator, the frozen A and the hidden C make 3, although FrozenCols is still 1. Code
    // that needs the number of frozen columns can't derive it from FixedCols.
    EXPECT_EQ(grid->FixedCols(), 3);
    EXPECT_EQ(grid->ColWidths(2), -1); // hidden with column lines
    // Frozen beyond the columns: the last column stays scrollable instead of the base grid failing.
    grid->SetFrozenCols(10);
    // The hidden column still counts as a grid column, so the indicator and three columns make 4,
    // and asking for 10 frozen ones gives 3 fixed.
    EXPECT_EQ(grid->FixedCols(), grid->ColCount() - 1);
}

TEST_F(GridTest, MovingADefaultColumnKeepsTheDatasetsFieldOrder) {
    db::TQuery& q = OpenTable("ldData", "Moved", "Dates date, N1 char(2), N2 char(2)");
    // Moves N2 from index 2 to index 1, ahead of N1. The order belongs to the columns, so the
    // field indexes checked below stay 1 for N1 and 2 for N2.
    grid->Columns()->GetColumn(2)->SetIndex(1);
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"Dates", "N2", "N1"}));
    EXPECT_EQ(q.Fields(1)->FieldName(), "N1");
    EXPECT_EQ(q.Fields(2)->FieldName(), "N2");
    // A later layout keeps the user's order.
    grid->LayoutChanged();
    // A layout that put default columns back into field order would undo the move here.
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"Dates", "N2", "N1"}));
}

TEST_F(GridTest, PersistentColumnsShowTheirFieldsAndMapMissingOnesToNothing) {
    OpenTable("ldData", "Pers", "A char(4), B char(4), C char(4)");
    // The first column added by hand ends the default state, and the columns made from the fields
    // go: A and B are no longer listed below.
    TColumnEh* c = grid->Columns()->Add();
    c->SetFieldName("C");
    TColumnEh* missing = grid->Columns()->Add();
    missing->SetFieldName("Gone");
    EXPECT_EQ(grid->Columns()->State(), csCustomized);
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"C", "Gone"}));
    EXPECT_EQ(c->Field(), query->FieldByName("C"));
    EXPECT_EQ(missing->Field(), nullptr);
    EXPECT_EQ(missing->Title()->Caption(), "Gone");
    // The link maps a column index to a field index. Column 0 shows C, the third field, which
    // gives 2; "Gone" matches no field and gives -1, and the link's field for it is null.
    EXPECT_EQ(grid->DataLink()->GetMappedIndex(0), 2);
    EXPECT_EQ(grid->DataLink()->GetMappedIndex(1), -1);
    EXPECT_EQ(grid->DataLink()->Fields(1), nullptr);
    EXPECT_FALSE(grid->DataLink()->DefaultFields());

    // Returning to the default state discards the two columns added by hand and builds one per
    // field again.
    grid->Columns()->SetState(csDefault);
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"A", "B", "C"}));
    // The names come out the same as before, but the columns are now customised ones, so the state
    // has to be checked as well as the names.
    grid->Columns()->RebuildColumns();
    EXPECT_EQ(grid->Columns()->State(), csCustomized);
    EXPECT_EQ(ColumnNames(*grid), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(GridTest, AttributesFollowTheirSourceUntilSetOnTheColumnOrTitle) {
    db::TQuery& q = OpenTable("ldData", "Inherit", "Num integer");
    TColumnEh* persistent = grid->Columns()->Add();
    persistent->SetFieldName("Num");
    TColumnTitleEh* title = persistent->Title();

    // One row per inherited attribute: change the source, see the column follow, give the column
    // or title its own value, see that value stay. The rows share one column, one grid and one
    // field, so what a row changes remains in force for the rows after it.
    struct Case {
        const char* What;
        std::function<void()> ChangeSource;
        std::function<void()> SetOwn;
        std::function<bool()> FollowsSource;
        std::function<bool()> KeepsOwn;
    } cases[] = {
        {"colour from the grid", [&] { grid->SetColor(gdi::clAqua); }, [&] { persistent->SetColor(gdi::clRed); },
         [&] { return persistent->Color() == gdi::clAqua; },
         [&] {
             // Changing the source again after the column has its own colour shows that the link
             // is cut, not just that the last setter won.
             grid->SetColor(gdi::clLime);
             return persistent->Color() == gdi::clRed;
         }},
        {"font from the grid", [&] { grid->Font()->SetSize(15); }, [&] { persistent->Font()->SetSize(7); },
         [&] { return persistent->Font()->Size() == 15; },
         [&] {
             grid->Font()->SetSize(16);
             return persistent->Font()->Size() == 7;
         }},
        {"alignment from the field", [&] { q.FieldByName("Num")->SetAlignment(db::taCenter); },
         [&] { persistent->SetAlignment(vcl::taLeftJustify); },
         [&] { return persistent->Alignment() == vcl::taCenter; },
         [&] {
             // The field goes from centred to right-justified while the column stays
             // left-justified, so three different values keep the two sides apart.
             q.FieldByName("Num")->SetAlignment(db::taRightJustify);
             return persistent->Alignment() == vcl::taLeftJustify;
         }},
        {"read-only from the grid", [&] { grid->SetReadOnly(true); }, [&] { persistent->SetReadOnly(false); },
         [&] { return persistent->ReadOnly(); }, [&] { return !persistent->ReadOnly(); }},
        {"title colour from the grid's fixed colour", [&] { grid->SetFixedColor(gdi::clMaroon); },
         [&] { title->SetColor(gdi::clNavy); }, [&] { return title->Color() == gdi::clMaroon; },
         [&] {
             grid->SetFixedColor(gdi::clOlive);
             return title->Color() == gdi::clNavy;
         }},
        {"title font from the grid's title font", [&] { grid->TitleFont()->SetStyle({vcl::fsBold}); },
         [&] { title->Font()->SetSize(6); }, [&] { return title->Font()->Style() == vcl::TFontStyles{vcl::fsBold}; },
         [&] {
             grid->TitleFont()->SetSize(30);
             return title->Font()->Size() == 6;
         }},
        {"title alignment from the column defaults", [&] { grid->SetUseMultiTitle(true); },
         [&] { title->SetAlignment(vcl::taRightJustify); }, [&] { return title->Alignment() == vcl::taCenter; },
         [&] {
             // Multi-line titles make centred the default alignment, and switching them off takes
             // that default back. The title's own right alignment must survive the switch.
             grid->SetUseMultiTitle(false);
             return title->Alignment() == vcl::taRightJustify;
         }},
        {"title caption from the field's label", [&] { q.FieldByName("Num")->SetDisplayLabel("Number"); },
         [&] { title->SetCaption("Own"); }, [&] { return title->Caption() == "Number"; },
         [&] {
             // This label outlives the loop; the caption expected after RestoreDefaults is "Other"
             // because of it.
             q.FieldByName("Num")->SetDisplayLabel("Other");
             return title->Caption() == "Own";
         }},
        {"end ellipsis from the column defaults", [&] { grid->ColumnDefValues()->SetEndEllipsis(true); },
         [&] { persistent->SetEndEllipsis(false); }, [&] { return persistent->EndEllipsis(); },
         [&] { return !persistent->EndEllipsis(); }},
    };
    // The order within a row matters: FollowsSource has to be asked before SetOwn, since an
    // assigned value no longer follows. Rows whose source already differs from the own value, such
    // as read-only, don't change the source a second time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.ChangeSource();
        EXPECT_TRUE(c.FollowsSource());
        c.SetOwn();
        EXPECT_TRUE(c.KeepsOwn());
    }
    // Setting everything back to the defaults follows the sources again.
    persistent->RestoreDefaults();
    // One call on the column resets its title as well. The caption returns to the field's label
    // and the colour to the grid's present one, not to the values they had when the column was
    // created.
    EXPECT_TRUE(persistent->AssignedValues().Empty());
    EXPECT_EQ(persistent->Color(), grid->Color());
    EXPECT_EQ(title->Caption(), "Other");
}

TEST_F(GridTest, DefaultColumnsPassAlignmentReadOnlyAndCaptionOnToTheirField) {
    db::TQuery& q = OpenTable("ldData", "Pass", "Num integer, Txt char(4)");
    TColumnEh* column = grid->Columns()->GetColumn(0);
    // Setters on a default column write to the field instead of storing a value in the column. The
    // column then reads the value back from there, which is why its AssignedValues stay empty
    // below.
    column->SetAlignment(vcl::taCenter);
    column->SetReadOnly(true);
    column->Title()->SetCaption("Count");
    EXPECT_EQ(q.FieldByName("Num")->Alignment(), db::taCenter);
    EXPECT_TRUE(q.FieldByName("Num")->ReadOnly());
    EXPECT_EQ(q.FieldByName("Num")->DisplayLabel(), "Count");
    EXPECT_TRUE(column->AssignedValues().Empty());
    EXPECT_EQ(column->Title()->Caption(), "Count");

    // A default column's width goes back to the field as characters.
    const int zero = TextWidth(grid->Font(), "0");
    // The reverse of the default width: take off the 4 pixels and divide by the width of "0", so
    // (zero * 9 + 4 - 4) / zero gives 9 characters.
    grid->Columns()->GetColumn(1)->SetWidth(zero * 9 + 4);
    EXPECT_EQ(q.FieldByName("Txt")->DisplayWidth(), 9);
}

TEST(ColumnWithoutGrid, UsesTheFixedDefaultsAndKeepsWidthsInItsLimits) {
    // With a null grid the columns have neither a grid nor a field to inherit from, so the getters
    // must answer with fixed values and not reach through a missing owner.
    TDBGridColumnsEh columns(nullptr, vcl::ClassOf<TDBGridColumnEh>());
    TColumnEh* column = columns.Add();
    EXPECT_EQ(column->Width(), 64);
    EXPECT_EQ(column->Color(), gdi::clWindow);
    EXPECT_EQ(column->Title()->Color(), gdi::clBtnFace);
    // Two calls must return the same font, also when no grid supplies one.
    EXPECT_EQ(column->Title()->Font(), column->Title()->Font());
    EXPECT_FALSE(column->EndEllipsis());
    EXPECT_FALSE(column->ToolTips());
    EXPECT_FALSE(column->AlwaysShowEditButton());
    EXPECT_FALSE(column->Title()->TitleButton());

    column->SetWidth(64); // the default: stays unassigned
    EXPECT_FALSE(column->AssignedValues().Contains(cvWidth));
    column->SetWidth(-1); // never stored
    EXPECT_FALSE(column->AssignedValues().Contains(cvWidth));
    column->SetMinWidth(30);
    column->SetMaxWidth(100);
    // With limits 30 and 100, a width of 200 is stored as 100, 10 as 30, and 50 lies between them
    // and stays.
    struct Case {
        int Set, Stored;
    } cases[] = {{200, 100}, {10, 30}, {50, 50}};
    for (const Case& c : cases) {
        column->SetWidth(c.Set);
        EXPECT_EQ(column->Width(), c.Stored) << c.Set;
    }
    // AllowableWidth applies the same limits to a number passed in: 500 becomes 100 and 1 becomes
    // 30.
    EXPECT_EQ(column->AllowableWidth(500), 100);
    EXPECT_EQ(column->AllowableWidth(1), 30);
}

TEST_F(GridTest, SortMarkersNumberTheMarkedColumnsInMarkingOrder) {
    OpenTable("ldData", "Sorted", "A char(4), B char(4), C char(4)");
    // Without this option a new marker replaces the one before, and the three markers below could
    // not stand together.
    grid->SetOptionsEh(grid->OptionsEh() + dghMultiSortMarking);
    TColumnTitleEh* a = grid->Columns()->GetColumn(0)->Title();
    TColumnTitleEh* b = grid->Columns()->GetColumn(1)->Title();
    TColumnTitleEh* c = grid->Columns()->GetColumn(2)->Title();
    a->SetSortMarker(smDownEh);
    b->SetSortMarker(smUpEh);
    c->SetSortMarker(smDownEh);
    // Places count from 1 in the order of marking; 0 means that the column has no place.
    EXPECT_EQ(a->SortIndex(), 1);
    EXPECT_EQ(b->SortIndex(), 2);
    EXPECT_EQ(c->SortIndex(), 3);
    // Removing the first marker closes the gap: b goes from 2 to 1 and c from 3 to 2.
    // SortMarkedColumns lists the columns in that order, but counted from 0.
    a->SetSortMarker(smNoneEh);
    EXPECT_EQ(a->SortIndex(), 0);
    EXPECT_EQ(b->SortIndex(), 1);
    EXPECT_EQ(c->SortIndex(), 2);
    ASSERT_EQ(grid->SortMarkedColumns().size(), 2u);
    EXPECT_EQ(grid->SortMarkedColumns()[0], grid->Columns()->GetColumn(1));

    // Exchanging places through the index.
    c->SetSortIndex(1);
    EXPECT_EQ(c->SortIndex(), 1);
    EXPECT_EQ(b->SortIndex(), 2);
    EXPECT_EQ(grid->SortMarkedColumns()[0], grid->Columns()->GetColumn(2));
    EXPECT_GE(c->GetSortMarkingWidth(), 16);

    // Without multi-marking only the first marked column keeps its marker.
    grid->SetOptionsEh(grid->OptionsEh() - dghMultiSortMarking);
    EXPECT_EQ(grid->SortMarkedColumns().size(), 1u);
    // First means first in the sort order, not in the grid. The exchange above put c in front, so
    // c keeps its marker and b loses it, although b stands to the left.
    EXPECT_EQ(b->SortMarker(), smNoneEh);
    EXPECT_EQ(c->SortMarker(), smDownEh);
    // One marker at a time; the cycle none, down, up, none.
    a->SetNextSortMarkerValue(false);
    EXPECT_EQ(a->SortMarker(), smDownEh);
    EXPECT_EQ(c->SortMarker(), smNoneEh);
    a->SetNextSortMarkerValue(false);
    EXPECT_EQ(a->SortMarker(), smUpEh);
    a->SetNextSortMarkerValue(false);
    EXPECT_EQ(a->SortMarker(), smNoneEh);
    EXPECT_EQ(a->GetSortMarkingWidth(), 0);
}

// A column that got its marker while the columns were being updated has no place in the sort order: taking its
// marker away leaves the places of the others as they are.
TEST_F(GridTest, AMarkerWithoutAPlaceGoesWithoutMovingTheOthers) {
    OpenTable("ldData", "Sorted", "A char(4), B char(4), C char(4)");
    grid->SetOptionsEh(grid->OptionsEh() + dghMultiSortMarking);
    TColumnTitleEh* a = grid->Columns()->GetColumn(0)->Title();
    TColumnTitleEh* b = grid->Columns()->GetColumn(1)->Title();
    TColumnTitleEh* c = grid->Columns()->GetColumn(2)->Title();
    a->SetSortMarker(smDownEh);
    b->SetSortMarker(smUpEh);
    // The markers of a and b were set outside the update and have places 1 and 2. The third is set
    // inside it, so it shows a marker without joining the order.
    grid->Columns()->BeginUpdate();
    c->SetSortMarker(smDownEh);
    grid->Columns()->EndUpdate();
    // The case depends on this state; if c had a place, the checks below would test an ordinary
    // removal.
    ASSERT_EQ(c->SortIndex(), 0);
    c->SetSortMarker(smNoneEh);
    // Place 0 must not be treated as a gap to close, since that would move a and b down to 0 and
    // 1.
    EXPECT_EQ(a->SortIndex(), 1);
    EXPECT_EQ(b->SortIndex(), 2);
    EXPECT_EQ(grid->SortMarkedColumns().size(), 2u);
}

TEST_F(GridTest, OptionsTranslateToTheBaseGridAndClearWhatTheyNoLongerAllow) {
    // The qualified call reads the base grid's own option set; a plain Options() on this grid
    // gives the dg options instead.
    EXPECT_TRUE(grid->TCustomGrid::Options().Contains(vcl::goEditing));
    // Whole-row selection excludes editing, so dgEditing is dropped from the grid's options and
    // goEditing from the base grid's. A caller that adds dgRowSelect can't expect the rest of the
    // set to stay as it was.
    grid->SetOptions(grid->Options() + dgRowSelect);
    EXPECT_FALSE(grid->Options().Contains(dgEditing));
    EXPECT_TRUE(grid->TCustomGrid::Options().Contains(vcl::goRowSelect));
    EXPECT_FALSE(grid->TCustomGrid::Options().Contains(vcl::goEditing));
    // Row sizing is switched by a property of its own, not through the dg options, yet it ends up
    // in the base grid's options too.
    grid->SetRowSizingAllowed(true);
    EXPECT_TRUE(grid->TCustomGrid::Options().Contains(vcl::goRowSizing));

    OpenTable("txtData", "Sel", "PK1 char(4)", {{"01"}, {"02"}});
    grid->SetOptions(grid->Options() + dgMultiSelect);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstRecordBookmarks);
    // Taking the option away must also empty the selection it allowed; otherwise the grid would
    // hold selected rows that its options no longer permit.
    grid->SetOptions(grid->Options() - dgMultiSelect);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_FALSE(grid->CanSelectType(gstRectangle));
    grid->SetOptions(grid->Options() + dgMultiSelect);
    EXPECT_TRUE(grid->CanSelectType(gstRecordBookmarks));
    EXPECT_FALSE(grid->CanSelectType(gstRectangle)); // not with whole-row focus
}

TEST_F(GridTest, LayoutRequestsUnderALockAreDroppedAndLocksNeverGoNegative) {
    OpenTable("ldData", "Locks", "A char(4), B char(4)");
    grid->BeginUpdate();
    // The frozen count is changed, but FixedCols is worked out by a layout and keeps its old
    // value, the indicator alone.
    grid->SetFrozenCols(1);
    EXPECT_EQ(grid->FixedCols(), 1); // the layout waits
    grid->EndUpdate();
    // One more EndUpdate than BeginUpdate: the count stops at 0. At -1 the next BeginUpdate would
    // bring it to 0 and lock nothing.
    grid->EndUpdate();
    EXPECT_EQ(grid->UpdateLock(), 0);
    grid->CancelLayout();
    EXPECT_EQ(grid->LayoutLock(), 0);
    // Ending the lock doesn't replay the request made under it, so the caller has to ask for a
    // layout itself, as the next line does; then the indicator and one frozen column give 2.
    EXPECT_EQ(grid->FixedCols(), 1);
    grid->LayoutChanged();
    EXPECT_EQ(grid->FixedCols(), 2);
    // DeferLayout gives back the layout lock it was asked under.
    grid->BeginLayout();
    grid->SetFrozenCols(0);
    grid->DeferLayout();
    EXPECT_EQ(grid->LayoutLock(), 0);
    // The lock is back at 0 but no layout has run: FixedCols still shows the former frozen column
    // until LayoutChanged brings it to 1.
    EXPECT_EQ(grid->FixedCols(), 2);
    grid->LayoutChanged();
    EXPECT_EQ(grid->FixedCols(), 1);
}

TEST_F(GridTest, ColumnDefaultsAndDropDownBoxFollowTheirAssignmentRules) {
    TColumnDefValuesEh* defs = grid->ColumnDefValues();
    EXPECT_EQ(defs->Title()->Alignment(), vcl::taLeftJustify);
    grid->SetUseMultiTitle(true);
    // The default title alignment is worked out from UseMultiTitle while no alignment is assigned.
    EXPECT_EQ(defs->Title()->Alignment(), vcl::taCenter);
    grid->SetUseMultiTitle(false);

    // Setting the title colour to the current fixed colour marks it but does not store it; it then stays.
    const gdi::TColor fixed = grid->FixedColor();
    defs->Title()->SetColor(fixed);
    EXPECT_TRUE(defs->Title()->AssignedValues().Contains(cvdpTitleColorEh));
    EXPECT_FALSE(defs->Title()->IsColorStored());
    grid->SetFixedColor(gdi::clPurple);
    EXPECT_EQ(defs->Title()->Color(), fixed);

    // Assigning from defaults whose title colour is set carries that colour over; an unset alignment does not.
    vcl::TObjectPtr<TDBGridEh> other(new TDBGridEh(nullptr));
    // The other grid gets an alignment of its own first, so that a copy of the unset one in defs,
    // which would read as left, could be noticed.
    other->ColumnDefValues()->Title()->SetAlignment(vcl::taRightJustify);
    other->ColumnDefValues()->Assign(defs);
    EXPECT_TRUE(other->ColumnDefValues()->Title()->AssignedValues().Contains(cvdpTitleColorEh));
    EXPECT_EQ(other->ColumnDefValues()->Title()->Color(), fixed);
    EXPECT_EQ(other->ColumnDefValues()->Title()->Alignment(), vcl::taRightJustify);
    defs->SetEndEllipsis(true);
    defs->ToolTips = true;
    // Assigns a second time, now that the end ellipsis and the tool tips are set in defs.
    other->ColumnDefValues()->Assign(defs);
    EXPECT_TRUE(other->ColumnDefValues()->EndEllipsis());
    EXPECT_TRUE(other->ColumnDefValues()->ToolTips);

    // A column's drop-down box keeps its options in its owner; another owner takes them on assignment.
    TColumnEh* a = grid->Columns()->Add();
    TColumnEh* b = grid->Columns()->Add();
    // A fresh box has column lines on. Both boxes start from this set, so the row lines found in b
    // afterwards can come from the assignment alone.
    EXPECT_EQ(a->DropDownBox()->Options(), TDBLookupGridEhOptions{dlgColLinesEh});
    a->DropDownBox()->SetOptions({dlgRowLinesEh});
    a->DropDownBox()->Rows = 12;
    b->DropDownBox()->Assign(a->DropDownBox());
    EXPECT_EQ(b->DropDownBox()->Options(), TDBLookupGridEhOptions{dlgRowLinesEh});
    EXPECT_EQ(b->DropDownBox()->Rows, 12);
    // Without an owner there is no place that holds the options, so the set reads empty instead of
    // giving the column lines a fresh box has.
    TColumnDropDownBoxEh ownerless(nullptr);
    EXPECT_TRUE(ownerless.Options().Empty());
}

TEST_F(GridTest, AssigningAColumnCopiesOnlyWhatItsSourceSet) {
    OpenTable("ldData", "Copy", "A char(4), B integer");
    TColumnEh* source = grid->Columns()->Add();
    source->SetFieldName("B");
    source->SetColor(gdi::clRed);
    source->Title()->SetCaption("Bee");
    source->SetVisible(false);
    source->Tag = 7;
    TColumnEh* target = grid->Columns()->Add();
    // The field name travels with the values that were set, so the target finds field B itself and
    // takes what was not copied from there.
    target->Assign(source);
    EXPECT_EQ(target->FieldName(), "B");
    EXPECT_EQ(target->Color(), gdi::clRed);
    EXPECT_EQ(target->Title()->Caption(), "Bee");
    EXPECT_FALSE(target->Visible());
    EXPECT_EQ(target->Tag, 7);
    // Width and alignment were not set on the source, so they must stay unassigned here. Copying
    // them as shown would cut the target off from later changes to its field.
    EXPECT_FALSE(target->AssignedValues().Contains(cvWidth));
    EXPECT_FALSE(target->AssignedValues().Contains(cvAlignment));
}

// Word wrap as the source shows it is copied, also where the source has it from its field: a text column wraps, and
// so does its copy in a grid whose column has no field to take it from.
TEST_F(GridTest, AssigningAColumnCopiesTheWordWrapItShows) {
    OpenTable("ldData", "Copy", "A char(4), B integer");
    TColumnEh* source = grid->Columns()->Add();
    source->SetFieldName("A");
    // Both conditions are needed: the source wraps, but has the wrapping from its text field and
    // not from a value of its own. Otherwise the test would repeat the plain copying of set
    // values.
    ASSERT_TRUE(source->WordWrap());
    ASSERT_FALSE(source->AssignedValues().Contains(cvWordWrap));
    vcl::TObjectPtr<TDBGridEh> other(new TDBGridEh(nullptr));
    TColumnEh* target = other->Columns()->Add();
    target->Assign(source);
    EXPECT_TRUE(target->WordWrap());
    // Unlike width and alignment, word wrap becomes the target's own value even though the source
    // never assigned it. The target's grid has no dataset, so nothing else could supply it.
    EXPECT_TRUE(target->AssignedValues().Contains(cvWordWrap));
}

TEST_F(GridTest, AGridLoadsFromAFormDescriptionAsTheProgramsWindowsDescribeIt) {
    // The description names its classes as text, so they have to be registered before it is read.
    vcl::RegisterClasses<TGridHostForm, TDBGridEh, db::TDataSource>();
    OpenTable("ldData", "Loaded", "Dates date, PK1 char(2)");
    vcl::TObjectPtr<TGridHostForm> form(new TGridHostForm(nullptr));
    // The grid is read while its data source has no dataset, so options such as FrozenCols and
    // ReadOnly must be kept until there are columns to apply them to.
    vcl::ReadComponentDescription(form.get(), R"(object GridForm: TGridHostForm
  object Source1: TDataSource
  end
  object Grid1: TDBGridEh
    Color = 14286847
    DataSource = Source1
    FooterColor = clWindow
    FrozenCols = 1
    Options = [dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit, dgMultiSelect]
    OptionsEh = [dghFixed3D, dghHighlightFocus, dghClearSelection]
    ReadOnly = True
    TitleFont.Style = [fsBold]
  end
end
)",
                                  "grid form");
    auto* loaded = static_cast<TDBGridEh*>(form->FindComponent("Grid1"));
    // FindComponent's result is cast without a type check, so a missing grid has to stop the test
    // before the pointer is used.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Color(), 14286847);
    EXPECT_EQ(loaded->FrozenCols(), 1);
    EXPECT_TRUE(loaded->Options().Contains(dgMultiSelect));
    EXPECT_TRUE(loaded->OptionsEh().Contains(dghClearSelection));
    EXPECT_TRUE(loaded->ReadOnly());
    EXPECT_EQ(loaded->TitleFont()->Style(), vcl::TFontStyles{vcl::fsBold});
    ASSERT_NE(loaded->DataSource(), nullptr);
    // Bound to a dataset afterwards, it builds its columns, read-only and bold-titled, with the first one frozen.
    loaded->DataSource()->SetDataSet(query.get());
    ASSERT_EQ(loaded->Columns()->Count(), 2);
    EXPECT_TRUE(loaded->Columns()->GetColumn(0)->ReadOnly());
    EXPECT_EQ(loaded->Columns()->GetColumn(1)->Title()->Font()->Style(), vcl::TFontStyles{vcl::fsBold});
    EXPECT_EQ(loaded->Columns()->GetColumn(0)->Color(), 14286847);
    // The indicator, listed in Options, and the one frozen column.
    EXPECT_EQ(loaded->FixedCols(), 2);
}

// A column's drop-down box as a form describes it: its six published properties, the columns and their defaults kept
// in the column's lookup grid; written back, the columns are stored once they are customised.
TEST_F(GridTest, AColumnsDropDownBoxLoadsFromAFormDescriptionAndIsWrittenBack) {
    vcl::RegisterClasses<TGridHostForm, TDBGridEh, db::TDataSource>();
    vcl::TObjectPtr<TGridHostForm> form(new TGridHostForm(nullptr));
    vcl::ReadComponentDescription(form.get(), R"(object GridForm: TGridHostForm
  object Names: TDataSource
  end
  object Grid1: TDBGridEh
    Columns = <
      item
        FieldName = 'Ref'
        DropDownBox.AutoFitColWidths = False
        DropDownBox.ColumnDefValues.Title.ToolTips = True
        DropDownBox.ColumnDefValues.ToolTips = True
        DropDownBox.Columns = <
          item
            FieldName = 'Label'
            Width = 80
          end
          item
            FieldName = 'Id'
          end>
        DropDownBox.ListSource = Names
        DropDownBox.Options = [dlgColLinesEh, dlgRowLinesEh]
        DropDownBox.UseMultiTitle = True
      end
      item
        FieldName = 'Other'
      end>
  end
end
)",
                                  "grid form");
    auto* loaded = static_cast<TDBGridEh*>(form->FindComponent("Grid1"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Columns()->Count(), 2);
    // The properties below are read through the box, which passes its columns, column defaults and
    // options on to the lookup grid.
    TColumnDropDownBoxEh* box = loaded->Columns()->GetColumn(0)->DropDownBox();
    EXPECT_FALSE(box->AutoFitColWidths);
    EXPECT_TRUE(box->ColumnDefValues()->ToolTips);
    EXPECT_TRUE(box->ColumnDefValues()->Title()->ToolTips);
    ASSERT_EQ(box->Columns()->Count(), 2);
    EXPECT_EQ(box->Columns()->GetColumn(0)->FieldName(), "Label");
    EXPECT_EQ(box->Columns()->GetColumn(0)->Width(), 80);
    // The description gives the list source by name; after loading it must be the very component
    // of that name on the form.
    EXPECT_EQ(box->ListSource(), form->FindComponent("Names"));
    EXPECT_EQ(box->Options(), (TDBLookupGridEhOptions{dlgColLinesEh, dlgRowLinesEh}));
    EXPECT_TRUE(box->UseMultiTitle);

    // Writing the loaded form out again shows whether the box's columns count as customised: they
    // were described item by item, so they must appear in the text.
    const std::string written = vcl::WriteComponentDescription(form.get());
    EXPECT_NE(written.find("DropDownBox.Columns = <"), std::string::npos) << written;
    EXPECT_NE(written.find("DropDownBox.UseMultiTitle = True"), std::string::npos) << written;
    EXPECT_NE(written.find("DropDownBox.Options = [dlgColLinesEh, dlgRowLinesEh]"), std::string::npos) << written;
    // The second column's box is all defaults: nothing of it is written, its columns not customised.
    const size_t other = written.find("FieldName = 'Other'");
    ASSERT_NE(other, std::string::npos);
    EXPECT_EQ(written.find("DropDownBox", other), std::string::npos) << written;
}

// The program's windows give their grids bold titles without ending ParentFont: the grid takes the form's font, the
// titles keep the font the description gives them (on top of the form's), and titles the description leaves alone
// follow the form's font. A title font the program sets later is the grid's own.
TEST_F(GridTest, TitlesKeepTheFontTheirFormDescribesAndOtherwiseFollowTheForms) {
    vcl::RegisterClasses<TGridHostForm, TDBGridEh>();
    vcl::TObjectPtr<TGridHostForm> form(new TGridHostForm(nullptr));
    vcl::ReadComponentDescription(form.get(), R"(object GridForm: TGridHostForm
  Font.Height = -13
  Font.Name = 'Arial'
  object Bold: TDBGridEh
    TitleFont.Style = [fsBold]
  end
  object Plain: TDBGridEh
  end
end
)",
                                  "title fonts");
    auto* bold = static_cast<TDBGridEh*>(form->FindComponent("Bold"));
    auto* plain = static_cast<TDBGridEh*>(form->FindComponent("Plain"));
    ASSERT_TRUE(bold && plain);
    // The grid and the title style expected of it, the one thing in the shared check that differs
    // between the two grids.
    struct Expect {
        TDBGridEh* grid;
        vcl::TFontStyles style;
    };
    // Takes the height for the grid's font alone. Title heights are compared outside, because
    // after a change of the form's font the described title and the plain one differ.
    auto check = [](const Expect& e, int height) {
        SCOPED_TRACE(e.grid->Name());
        EXPECT_TRUE(e.grid->ParentFont());
        EXPECT_EQ(e.grid->Font()->Name(), "Arial");
        EXPECT_EQ(e.grid->Font()->Height(), height);
        EXPECT_EQ(e.grid->TitleFont()->Name(), "Arial");
        EXPECT_EQ(e.grid->TitleFont()->Style(), e.style);
        EXPECT_EQ(e.grid->FooterFont()->Name(), "Arial");
    };
    check({bold, vcl::TFontStyles{vcl::fsBold}}, -13);
    check({plain, vcl::TFontStyles{}}, -13);
    EXPECT_EQ(bold->TitleFont()->Height(), -13);
    EXPECT_EQ(plain->TitleFont()->Height(), -13);
    // The form's font changes: both grids follow it; the described titles stay as described.
    form->Font()->SetHeight(-16);
    check({bold, vcl::TFontStyles{vcl::fsBold}}, -16);
    check({plain, vcl::TFontStyles{}}, -16);
    // The grid with described titles still has ParentFont on and its own font is now -16, but its
    // title height stays at the -13 it had on loading. The plain grid's titles and footer go to
    // -16 with the form.
    EXPECT_EQ(bold->TitleFont()->Height(), -13);
    EXPECT_EQ(plain->TitleFont()->Height(), -16);
    EXPECT_EQ(plain->FooterFont()->Height(), -16);
    // Set by the program, a title font ends ParentFont.
    plain->TitleFont()->SetStyle({vcl::fsItalic});
    EXPECT_FALSE(plain->ParentFont());
    form->Font()->SetHeight(-11);
    // The form is at -11 now, while the grid keeps the -16 it had when ParentFont ended.
    EXPECT_EQ(plain->Font()->Height(), -16);
    EXPECT_EQ(plain->TitleFont()->Style(), vcl::TFontStyles{vcl::fsItalic});
}
