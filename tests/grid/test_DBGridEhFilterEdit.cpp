// The filter row edited from the keyboard and the mouse, and the in-place search reached through the grid's keys, on
// a shown grid over a real SQLite table: Up on the first record enters the row, typing and Enter apply the condition,
// Tab and the arrows move between filterable columns, Escape puts the stored condition back, a refused condition
// keeps the filter, a condition set from code shows in its open editor, hiding the row or the column's filter ends the
// editing; typed characters search, Backspace, Ctrl+Enter and Escape; the search text painted in its colours.
// A column whose condition has a list dataset edits it with the list's drop-down (filtering on the keys of the chosen
// texts) and takes the wheel turned over the grid's rows while it is typed in; a freed list source leaves the column
// without one; typed patterns select the same records locally and through the query text; the search keys pressed in
// the cell editor.
#include "GridTestSupport.h"

#include "grid/DBGridEhFeatures.h"
#include "grid/DBGridEhFilterEdit.h"
#include "grid/DBGridEhFindDlgs.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

using gridtest::GridTest;
using wm::testing::InputInjector;

namespace {

class GridFilterEdit : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        RegisterDatasetFeaturesEh(DatasetFeaturesClass<TSQLDatasetFeaturesEh>(), vcl::ClassOf<db::TQuery>());
        application = new vcl::TApplication(nullptr);
    }
    void TearDown() override {
        input.reset();
        grid.reset();
        host.reset();
        vcl::Free(application);
        UnregisterDatasetFeaturesEh(vcl::ClassOf<db::TQuery>());
        GridTest::TearDown();
    }
    // Fruit: Name, Qty, Note; the filter row shows and filters locally.
    void ShowFruit(TDBGridOptions options) {
        OpenTable("ldData", "Fruit", "Name char(10), Qty integer, Note char(10)",
                  {{"Apple", "5", "x"}, {"Pear", "12", "y"}, {"Plum", "7", "z"}, {"abd", "1", "w"}});
        ShowFiltering(options);
    }
    // The grid on the open table with those options, in the test font, its filter row shown and filtering locally;
    // shown and focused.
    void ShowFiltering(TDBGridOptions options) {
        grid->SetOptions(options);
        grid->Font()->SetName(gdi::kTestFontName);
        grid->Font()->SetHeight(-13);
        grid->STFilter()->SetVisible(true);
        grid->STFilter()->Local = true;
        query->SetFiltered(true);
        PlaceGrid(360, 200);
        host->Show();
        grid->SetFocus();
        app->pump();
        input = std::make_unique<InputInjector>(*app);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& row : ReadAll(*query)) names.push_back(row[0]);
        query->First();
        return names;
    }
    bool EditorShown() { return grid->FilterEditor() && grid->FilterEditor()->Visible(); }
    wm::HWND Focus() { return wm::GetFocus(); }
    gdi::TPoint CellCenter(int col, int row) {
        const gdi::TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    vcl::TApplication* application = nullptr;
    std::unique_ptr<InputInjector> input;
};

const TDBGridOptions kFilterEditOptions{dgEditing,  dgTitles,   dgIndicator, dgColumnResize,
                                        dgColLines, dgRowLines, dgTabs};

} // namespace

TEST_F(GridFilterEdit, TypedConditionsApplyWithEnterAndEscapeRestores) {
    ShowFruit(kFilterEditOptions);
    grid->Columns()->GetColumn(1)->STFilter()->SetVisible(false); // Qty takes no condition
    ASSERT_EQ(grid->SelectedIndex(), 0);
    input->tap(wm::VK_UP); // on the first record: into the filter row
    ASSERT_TRUE(grid->FilterEditMode());
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(grid->FilterCol(), 0);
    EXPECT_EQ(Focus(), grid->FilterEditor()->Handle());

    input->type("Pear");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(grid->Columns()->GetColumn(0)->STFilter()->ExpressionStr(), "Pear");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear"}));
    EXPECT_TRUE(EditorShown()) << "Enter applies and goes on editing";

    // Tab skips the column without a condition and wraps from the last to the first.
    input->tap(wm::VK_TAB);
    EXPECT_EQ(grid->FilterCol(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    input->tap(wm::VK_TAB);
    EXPECT_EQ(grid->FilterCol(), 0);
    input->chord({wm::VK_SHIFT, wm::VK_TAB});
    EXPECT_EQ(grid->FilterCol(), 2);
    // The arrows leave a column only from the ends of its text; Ctrl goes to the first or last column.
    input->type("w");
    input->tap(wm::VK_LEFT);
    EXPECT_EQ(grid->FilterCol(), 2) << "the caret moved inside the text";
    input->tap(wm::VK_LEFT);
    EXPECT_EQ(grid->FilterCol(), 0);
    EXPECT_EQ(grid->Columns()->GetColumn(2)->STFilter()->ExpressionStr(), "w") << "leaving stores the text";
    input->chord({wm::VK_CONTROL, wm::VK_RIGHT});
    EXPECT_EQ(grid->FilterCol(), 2);

    // Escape: the stored condition comes back and the grid has the keys again.
    input->type("zzz");
    input->tap(wm::VK_ESCAPE);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Columns()->GetColumn(2)->STFilter()->ExpressionStr(), "w");
    EXPECT_EQ(Focus(), grid->Handle());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear"})) << "nothing applied";

    // Ctrl+Up enters again; Down goes back to the first record of the edited column.
    query->Last();
    input->chord({wm::VK_CONTROL, wm::VK_UP});
    EXPECT_TRUE(EditorShown());
    input->tap(wm::VK_DOWN);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Pear");
}

// The grid hands the focus it gets on to the condition being edited.
TEST_F(GridFilterEdit, TheGridPassesTheFocusOnToTheConditionBeingEdited) {
    ShowFruit(kFilterEditOptions);
    vcl::TObjectPtr<vcl::TEdit> other(new vcl::TEdit(host.get()));
    other->SetParent(host.get());
    other->SetBounds(0, 220, 100, 20);
    input->click(grid->Handle(), CellCenter(1, grid->TopDataOffset() - 1));
    app->pump();
    ASSERT_TRUE(EditorShown());
    ASSERT_EQ(Focus(), grid->FilterEditor()->Handle());
    other->SetFocus();
    app->pump();
    ASSERT_EQ(Focus(), other->Handle());
    ASSERT_TRUE(grid->FilterEditMode()) << "leaving the grid keeps the condition open";
    grid->SetFocus();
    app->pump();
    EXPECT_EQ(Focus(), grid->FilterEditor()->Handle());
}

TEST_F(GridFilterEdit, ARefusedConditionRaisesAndKeepsTheFilter) {
    ShowFruit(kFilterEditOptions);
    grid->SetFilterValue(1, ">= 6");
    grid->SetDataFilter();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Pear", "Plum"}));
    grid->StartEditFilter(1);
    grid->FilterEditor()->SetText("> (");
    EXPECT_ANY_THROW(grid->SetDataFilter());
    EXPECT_EQ(grid->Columns()->GetColumn(1)->STFilter()->ExpressionStr(), ">= 6");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear", "Plum"}));
    EXPECT_TRUE(EditorShown()) << "the refused text stays to be corrected";
    EXPECT_EQ(grid->FilterEditor()->Text(), "> (");
}

TEST_F(GridFilterEdit, ClicksEnterTheFilterRowAndTheDataAreaLeavesIt) {
    ShowFruit(kFilterEditOptions);
    const int filterRow = grid->TopDataOffset() - 1;
    input->click(grid->Handle(), CellCenter(2, filterRow)); // Qty's filter cell
    app->pump();
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(grid->FilterCol(), 1);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    input->type("> 6");
    input->click(grid->Handle(), CellCenter(1, grid->TopDataOffset() + 1));
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_EQ(grid->Columns()->GetColumn(1)->STFilter()->ExpressionStr(), "> 6");
    // With the row hidden a click there is a title click.
    grid->STFilter()->SetVisible(false);
    EXPECT_EQ(grid->GetSubTitleRows(), 0);
    input->click(grid->Handle(), CellCenter(2, 0));
    EXPECT_FALSE(grid->FilterEditMode());
}

TEST_F(GridFilterEdit, TypedCharactersSearchAndTheSearchKeysStepAndStop) {
    // A grid that does not edit: typing searches in the current column.
    ShowFruit({dgTitles, dgIndicator, dgColLines, dgRowLines});
    grid->STFilter()->SetVisible(false);
    grid->SetOptionsEh(grid->OptionsEh() + dghIncSearch);
    input->type("p");
    EXPECT_TRUE(grid->InplaceSearching());
    EXPECT_EQ(grid->InplaceSearchText(), "P");
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Pear");
    EXPECT_TRUE(grid->InplaceSearchTimerActive());
    input->type("l");
    EXPECT_EQ(grid->InplaceSearchText(), "Pl");
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Plum");
    input->tap(wm::VK_BACK);
    EXPECT_EQ(grid->InplaceSearchText(), "P");
    input->chord({wm::VK_CONTROL, wm::VK_RETURN}); // the next match
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Plum");
    input->chord({wm::VK_CONTROL, wm::VK_SHIFT, wm::VK_RETURN}); // and back
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Pear");

    // The matched start shows in the search colours over the current cell.
    app->pump();
    gdi::Bitmap* surface = app->surface(host->Handle());
    ASSERT_NE(surface, nullptr);
    const gdi::TPoint origin = grid->ClientToScreen({0, 0});
    wm::TRect window{};
    wm::GetWindowRect(host->Handle(), &window);
    const gdi::TRect cell = grid->CellRect(1, grid->Row());
    int yellow = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            if (surface->GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y) ==
                gdi::ColorToRGB(DBGridEhInplaceSearchColor))
                ++yellow;
    EXPECT_GT(yellow, 0);

    // Escape ends the search; so does a record change it did not make, and the time-out.
    input->tap(wm::VK_ESCAPE);
    EXPECT_FALSE(grid->InplaceSearching());
    input->type("a");
    EXPECT_EQ(query->FieldByName("Name")->AsString(), "Apple");
    query->Next();
    EXPECT_FALSE(grid->InplaceSearching());
    // A grid that edits keeps typed characters for the cell editor.
    grid->SetOptions(grid->Options() + dgEditing);
    input->type("q");
    EXPECT_FALSE(grid->InplaceSearching());
}

namespace {

// Basket: Name, Kind (a key of the Kinds list: 1 Pome, 2 Citrus, 3 Drupe), Qty.
class GridFilterList : public GridFilterEdit {
protected:
    void TearDown() override {
        listSource.reset();
        list.reset();
        GridFilterEdit::TearDown();
    }
    void ShowBasket() {
        Exec("ldData", {"create table Kinds (Id integer, Title char(10))"});
        list = std::make_unique<db::TQuery>();
        list->DatabaseName = "ldData";
        list->RequestLive = true;
        list->SQL().Add("select * from Kinds");
        list->Open();
        AppendRows(*list, {{"1", "Pome"}, {"2", "Citrus"}, {"3", "Drupe"}});
        list->First();
        listSource.reset(new db::TDataSource(nullptr));
        listSource->SetDataSet(list.get());
        OpenTable("ldData", "Basket", "Name char(10), Kind integer, Qty integer",
                  {{"Apple", "1", "5"}, {"Lemon", "2", "3"}, {"Lime", "2", "8"}, {"Cherry", "3", "20"}});
        ShowFiltering(kFilterEditOptions);
    }
    TSTColumnFilterEh* KindFilter() { return grid->Columns()->GetColumn(1)->STFilter(); }
    void ListOnKinds(TSTColumnFilterEh* filter, const std::string& keyField) {
        filter->KeyField = keyField;
        filter->ListField = "Title";
        filter->SetListSource(listSource.get());
    }
    TInplaceFilterEditEh* Editor() { return dynamic_cast<TInplaceFilterEditEh*>(grid->FilterEditor()); }
    std::unique_ptr<db::TQuery> list;
    vcl::TObjectPtr<db::TDataSource> listSource;
};

} // namespace

TEST_F(GridFilterList, AKeyedListColumnPicksListTextsAndFiltersOnTheirKeys) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    EXPECT_EQ(KindFilter()->ListValuesList(), (std::vector<std::string>{"Pome", "Citrus", "Drupe"}));
    EXPECT_EQ(KindFilter()->KeyValuesList(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(KindFilter()->DropDownButtonVisible());

    grid->StartEditFilter(1);
    TInplaceFilterEditEh* edit = Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Style(), csDropDownListEh);
    EXPECT_TRUE(edit->ListActive());
    EXPECT_TRUE(edit->EditButton()->Visible());
    // Typing finds the list text; Enter filters on its key, and the cell shows the text.
    input->type("ci");
    EXPECT_EQ(edit->Text(), "Citrus");
    EXPECT_EQ(rtl::VarToStr(edit->KeyValue()), "2");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lemon", "Lime"}));
    EXPECT_EQ(KindFilter()->ExpressionStr(), "Citrus");
    EXPECT_EQ(grid->GetFilterValue(1), "Citrus");
    EXPECT_EQ(rtl::VarToStr(KindFilter()->GetOperand1()), "2");

    // The drop-down: Down steps to the next list record, Enter takes it, a second Enter applies it.
    edit->DropDown();
    ASSERT_TRUE(edit->ListVisible());
    input->tap(wm::VK_DOWN);
    input->tap(wm::VK_RETURN);
    EXPECT_FALSE(edit->ListVisible());
    EXPECT_EQ(edit->Text(), "Drupe");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cherry"}));

    // Leaving the column and coming back shows the chosen text with its key, not a lookup of the text.
    input->tap(wm::VK_TAB);
    ASSERT_EQ(grid->FilterCol(), 2);
    EXPECT_EQ(edit->ListSource(), nullptr) << "a plain column edits a typed condition";
    EXPECT_FALSE(edit->EditButton()->Visible());
    EXPECT_EQ(edit->Style(), csDropDownEh);
    input->type("> 10");
    input->chord({wm::VK_SHIFT, wm::VK_TAB});
    EXPECT_EQ(grid->Columns()->GetColumn(2)->STFilter()->ExpressionStr(), "> 10");
    EXPECT_EQ(edit->Text(), "Drupe");
    EXPECT_EQ(rtl::VarToStr(edit->KeyValue()), "3");

    // Delete empties the choice: the condition goes with it.
    edit->SelectAll();
    input->tap(wm::VK_DELETE);
    EXPECT_EQ(edit->Text(), "");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(KindFilter()->ExpressionStr(), "");
    EXPECT_TRUE(KindFilter()->KeyValues().IsNull());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cherry"})) << "Qty > 10 stays";
}

// Keys chosen from code for the list column being edited show in its editor, and Enter filters on them.
TEST_F(GridFilterList, KeysSetFromCodeShowInTheOpenListEditor) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    grid->StartEditFilter(1);
    ASSERT_TRUE(EditorShown());
    KindFilter()->SetKeysFromListValues({"Drupe"});
    EXPECT_EQ(Editor()->Text(), "'Drupe'");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(KindFilter()->ExpressionStr(), "'Drupe'");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cherry"}));
}

// The row hidden while another control has the focus: the chosen list text is stored with its key, and the focus
// stays where it is.
TEST_F(GridFilterList, StoringAChosenListTextLeavesTheFocusAlone) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    vcl::TObjectPtr<vcl::TEdit> other(new vcl::TEdit(host.get()));
    other->SetParent(host.get());
    other->SetBounds(0, 220, 100, 20);
    grid->StartEditFilter(1);
    input->type("ci");
    ASSERT_EQ(Editor()->Text(), "Citrus");
    other->SetFocus();
    app->pump();
    ASSERT_TRUE(grid->FilterEditMode());
    grid->STFilter()->SetVisible(false);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_EQ(KindFilter()->ExpressionStr(), "Citrus");
    EXPECT_EQ(rtl::VarToStr(KindFilter()->GetOperand1()), "2");
    EXPECT_EQ(Focus(), other->Handle());
}

// Another control taking the mouse ends what the grid does with it, and the filter editor's open list closes.
TEST_F(GridFilterList, CancelModeClosesTheFilterEditorsList) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    grid->StartEditFilter(1);
    TInplaceFilterEditEh* edit = Editor();
    ASSERT_NE(edit, nullptr);
    edit->DropDown();
    ASSERT_TRUE(edit->ListVisible());
    grid->Perform(vcl::CM_CANCELMODE, 0, reinterpret_cast<wm::LPARAM>(host.get()));
    EXPECT_FALSE(edit->ListVisible());
    EXPECT_EQ(grid->FilterCol(), 1) << "the condition is still being edited";
}

// While a condition is typed in the filter row the wheel is its editor's: turned over the grid's rows it steps the
// list's texts and the record stays, also where the editor does not use the turn (a typed condition). With the focus
// in another control the grid under the pointer scrolls.
TEST_F(GridFilterList, TheWheelIsTheFilterEditorsWhileAConditionIsTyped) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    grid->StartEditFilter(1);
    input->type("ci");
    ASSERT_EQ(Editor()->Text(), "Citrus");
    query->First();
    input->moveTo(grid->Handle(), CellCenter(2, 3));
    input->wheel(-wm::WHEEL_DELTA);
    EXPECT_EQ(Editor()->Text(), "Drupe");
    EXPECT_EQ(query->RecNo(), 1) << "the record stays";

    input->tap(wm::VK_TAB); // Qty: a typed condition
    ASSERT_EQ(grid->FilterCol(), 2);
    input->type("> 4");
    input->moveTo(grid->Handle(), CellCenter(2, 3));
    input->wheel(-wm::WHEEL_DELTA);
    EXPECT_EQ(query->RecNo(), 1) << "the record stays";
    EXPECT_EQ(Editor()->Text(), "> 4");

    vcl::TObjectPtr<vcl::TEdit> other(new vcl::TEdit(host.get()));
    other->SetParent(host.get());
    other->SetBounds(0, 220, 100, 20);
    other->SetFocus();
    app->pump();
    ASSERT_TRUE(grid->FilterEditMode());
    input->wheel(-wm::WHEEL_DELTA);
    EXPECT_EQ(query->RecNo(), 2) << "the grid under the pointer scrolls";
}

TEST_F(GridFilterList, AListWithoutKeyCompletesTypedTextsAndTakesAnyOther) {
    ShowBasket();
    // The Name column offers the list's titles as texts to filter on; typed texts outside the list still count.
    TSTColumnFilterEh* names = grid->Columns()->GetColumn(0)->STFilter();
    names->ListField = "Title";
    names->SetListSource(listSource.get());
    EXPECT_TRUE(names->ListValuesList().empty()) << "without a key field nothing is read";
    grid->StartEditFilter(0);
    TInplaceFilterEditEh* edit = Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Style(), csDropDownEh);
    EXPECT_EQ(edit->KeyField(), "Title");
    input->type("Dr");
    EXPECT_EQ(edit->Text(), "Drupe") << "the list completes the typed start";
    edit->SetText("Lime");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(names->ExpressionStr(), "Lime");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lime"}));
}

TEST_F(GridFilterList, KeysFromListTextsAndTheListReadAgain) {
    ShowBasket();
    ListOnKinds(KindFilter(), "Id");
    struct Case {
        std::vector<std::string> texts;
        const char* expression;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"Citrus", "Drupe"}, "'Citrus','Drupe'", {"Lemon", "Lime", "Cherry"}},
        {{"Pome", "Quince"}, "'Pome'", {"Apple"}}, // a text the list lacks is left out
        {{"Quince"}, "", {"Apple", "Lemon", "Lime", "Cherry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        KindFilter()->SetKeysFromListValues(c.texts);
        EXPECT_EQ(KindFilter()->ExpressionStr(), c.expression);
        grid->SetDataFilter();
        EXPECT_EQ(Names(), c.names);
    }
    // Closing the list empties what was read; opening it again reads it once, not twice.
    list->Close();
    EXPECT_TRUE(KindFilter()->ListValuesList().empty());
    KindFilter()->SetKeysFromListValues({"Pome"});
    EXPECT_EQ(KindFilter()->ExpressionStr(), "") << "a closed list gives no keys";
    list->Open();
    EXPECT_EQ(KindFilter()->ListValuesList().size(), 3u);
}

TEST_F(GridFilterList, AFreedListSourceLeavesTheColumnWithoutOne) {
    ShowBasket();
    auto* doomed = new db::TDataSource(nullptr);
    doomed->SetDataSet(list.get());
    ListOnKinds(KindFilter(), "Id");
    KindFilter()->SetListSource(doomed);
    grid->StartEditFilter(1);
    ASSERT_EQ(Editor()->ListSource(), doomed);
    input->type("po");
    input->tap(wm::VK_RETURN);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Apple"}));

    delete doomed;
    EXPECT_EQ(KindFilter()->ListSource(), nullptr);
    EXPECT_FALSE(KindFilter()->DropDownButtonVisible());
    EXPECT_EQ(Editor()->ListSource(), nullptr);
    // The row paints, the editor comes back as a plain one, and applying reads no freed memory.
    grid->Invalidate();
    app->pump();
    input->tap(wm::VK_TAB);
    input->chord({wm::VK_SHIFT, wm::VK_TAB});
    ASSERT_EQ(grid->FilterCol(), 1);
    EXPECT_FALSE(Editor()->EditButton()->Visible());
    grid->SetDataFilter();
    EXPECT_EQ(grid->Columns()->GetColumn(1)->STFilter()->GetFilterFieldName(), "Kind");
}

TEST_F(GridFilterList, PatternsSelectTheSameRecordsLocallyAndThroughTheQuery) {
    ShowBasket();
    RegisterDatasetFeaturesEh(DatasetFeaturesClass<TQueryDatasetFeatures>(), vcl::ClassOf<db::TQuery>());
    const char* const texts[] = {"L%", "lime", "L_m%", "!~ L%", "~ %e", "Apple OR Cherry"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        grid->ClearFilter();
        grid->SetFilterValue(0, text);

        grid->STFilter()->Local = true;
        query->SQL().SetText("select * from Basket\nwhere\n/*FILTER*/ (1=1)");
        query->Open();
        query->SetFiltered(true);
        grid->SetDataFilter();
        const std::vector<std::string> local = Names();
        query->SetFiltered(false);

        grid->STFilter()->Local = false;
        grid->SetDataFilter();
        EXPECT_EQ(Names(), local) << query->SQL()[2];
        EXPECT_FALSE(local.empty());
    }
}

namespace {

struct FindDialogCall {
    TCustomDBGridEh* grid = nullptr;
    std::string text;
    bool modal = false;
    int count = 0;
};
FindDialogCall filterEdit_findCall;

void FilterEdit_RecordFindDialog(TCustomDBGridEh* Grid, const std::string& Text, const std::string&,
                                 const TColumnFieldsArrEh&, bool Modal) {
    filterEdit_findCall = {Grid, Text, Modal, filterEdit_findCall.count + 1};
}

} // namespace

TEST_F(GridFilterEdit, TheSearchKeysWorkInTheCellEditor) {
    ShowFruit({dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgAlwaysShowEditor});
    grid->STFilter()->SetVisible(false);
    const TExcecuteDBGridEhFindDialogProc saved = ExcecuteDBGridEhFindDialogProc;
    ExcecuteDBGridEhFindDialogProc = FilterEdit_RecordFindDialog;
    filterEdit_findCall = {};
    grid->ShowEditor();
    vcl::TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor && editor->Visible());
    ASSERT_EQ(Focus(), editor->Handle());

    // Without either option Ctrl+F is no search key.
    input->chord({wm::VK_CONTROL, 'F'});
    EXPECT_EQ(filterEdit_findCall.count, 0);
    EXPECT_FALSE(grid->InplaceSearching());

    // The find dialog opens with the text selected in the editor.
    grid->SetOptionsEh(grid->OptionsEh() + dghDialogFind);
    editor->SetSelStart(0);
    editor->SetSelLength(3);
    input->chord({wm::VK_CONTROL, 'F'});
    EXPECT_EQ(filterEdit_findCall.count, 1);
    EXPECT_EQ(filterEdit_findCall.grid, grid.get());
    EXPECT_EQ(filterEdit_findCall.text, "App");
    EXPECT_TRUE(filterEdit_findCall.modal);

    // With the in-place search on, the same key starts a search without a time-out.
    grid->SetOptionsEh(grid->OptionsEh() + dghIncSearch);
    input->chord({wm::VK_CONTROL, 'F'});
    EXPECT_TRUE(grid->InplaceSearching());
    EXPECT_FALSE(grid->InplaceSearchTimerActive());
    EXPECT_EQ(filterEdit_findCall.count, 1);
    ExcecuteDBGridEhFindDialogProc = saved;
}

TEST_F(GridFilterEdit, HidingTheRowOrClearingStopsEditing) {
    ShowFruit(kFilterEditOptions);
    // Hiding the row stores the editor's text and gives the keys back to the grid.
    grid->StartEditFilter(1);
    grid->FilterEditor()->SetText("> 6");
    grid->STFilter()->SetVisible(false);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Columns()->GetColumn(1)->STFilter()->ExpressionStr(), "> 6");
    EXPECT_EQ(Focus(), grid->Handle());

    // So does hiding the filter of the column being edited; hiding another column's filter does not. A text the
    // parser refuses raises and leaves the filter shown with its editor over it, the text there to be corrected.
    grid->STFilter()->SetVisible(true);
    grid->StartEditFilter(1);
    grid->FilterEditor()->SetText("In (");
    TSTColumnFilterEh* qty = grid->Columns()->GetColumn(1)->STFilter();
    try {
        qty->SetVisible(false);
        ADD_FAILURE() << "the refused text was taken";
    } catch (const rtl::Exception& x) {
        EXPECT_STREQ(x.what(), "Unexpected expression after operator: In (");
    }
    EXPECT_TRUE(qty->Visible());
    EXPECT_TRUE(grid->FilterEditMode());
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(grid->FilterEditor()->Text(), "In (");
    EXPECT_EQ(grid->FilterEditor()->BoundsRect().Left, grid->CellRect(2, 1).Left + 1) << "over the Qty filter cell";
    EXPECT_EQ(qty->ExpressionStr(), "> 6");
    grid->FilterEditor()->SetText("> 7");
    grid->Columns()->GetColumn(2)->STFilter()->SetVisible(false);
    EXPECT_TRUE(EditorShown());
    grid->Columns()->GetColumn(1)->STFilter()->SetVisible(false);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Columns()->GetColumn(1)->STFilter()->ExpressionStr(), "> 7");
    EXPECT_EQ(Focus(), grid->Handle());
    grid->Columns()->GetColumn(1)->STFilter()->SetVisible(true);

    // Clearing goes through even when the editor holds a text the parser refuses.
    grid->StartEditFilter(0);
    grid->FilterEditor()->SetText("In (");
    EXPECT_NO_THROW(grid->ClearFilter());
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_EQ(grid->GetFilterValue(0), "");
    EXPECT_EQ(grid->GetFilterValue(1), "");
}

// A condition set from code while its editor shows goes into the editor, so Enter applies it; the editor of another
// column keeps the text typed in it.
TEST_F(GridFilterEdit, AConditionSetFromCodeShowsInItsOpenEditor) {
    ShowFruit(kFilterEditOptions);
    grid->StartEditFilter(1);
    ASSERT_TRUE(EditorShown());
    TSTColumnFilterEh* qty = grid->Columns()->GetColumn(1)->STFilter();
    qty->SetExpressionStr("> 6");
    EXPECT_EQ(grid->FilterEditor()->Text(), "> 6");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(qty->ExpressionStr(), "> 6");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear", "Plum"}));

    grid->FilterEditor()->SetText("> 10");
    grid->Columns()->GetColumn(0)->STFilter()->SetExpressionStr("Plum");
    EXPECT_EQ(grid->FilterEditor()->Text(), "> 10");
    EXPECT_EQ(grid->FilterCol(), 1);
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{})) << "Plum with more than 10";
    grid->FilterEditor()->SetText("> 6");
    input->tap(wm::VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Plum"}));
}

// Five columns of 100 pixels: the editor of the second column's condition over its cell after every scroll and resize.
TEST_F(GridFilterEdit, TheFilterEditorStaysOverItsCellThroughScrollingAndResizing) {
    OpenTable("ldData", "Wide", "A char(4), B char(4), C char(4), D char(4), E char(4)",
              {{"a1", "b1", "c1", "d1", "e1"}, {"a2", "b2", "c2", "d2", "e2"}});
    grid->SetOptions(kFilterEditOptions);
    grid->Font()->SetName(gdi::kTestFontName);
    grid->Font()->SetHeight(-13);
    grid->STFilter()->SetVisible(true);
    for (int i = 0; i < 5; ++i) grid->Columns()->GetColumn(i)->SetWidth(100);
    PlaceGrid(360, 150);
    host->Show();
    grid->SetFocus();
    app->pump();
    input = std::make_unique<InputInjector>(*app);
    const int filterRow = grid->TopDataOffset() - 1;
    auto cellOfEditor = [&] {
        gdi::TRect r = grid->CellRect(grid->DataToRawColumn(grid->FilterCol()), filterRow);
        ++r.Left;
        return r;
    };
    auto editorRect = [&] { return grid->FilterEditor()->BoundsRect(); };

    input->click(grid->Handle(), CellCenter(2, filterRow));
    app->pump();
    ASSERT_TRUE(EditorShown());
    ASSERT_EQ(grid->FilterCol(), 1);
    input->type("b");
    const gdi::TRect before = editorRect();
    EXPECT_EQ(before, cellOfEditor());

    // A line to the right: the cell moves left by the first column's width, and the editor with it.
    grid->Perform(wm::WM_HSCROLL, wm::SB_LINERIGHT, 0);
    app->pump();
    ASSERT_GT(grid->LeftCol(), 1);
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(editorRect(), cellOfEditor());
    EXPECT_LT(editorRect().Left, before.Left);
    EXPECT_EQ(grid->FilterCol(), 1) << "still the same column's condition";
    EXPECT_EQ(grid->FilterEditor()->Text(), "b") << "what was typed stays";

    // Narrower: the cell is cut at the grid's edge, and the editor is cut with it.
    grid->SetWidth(150);
    app->pump();
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(editorRect(), cellOfEditor());
    EXPECT_LE(editorRect().Right, grid->ClientWidth());
    // Wider again: the whole cell.
    grid->SetWidth(360);
    app->pump();
    EXPECT_EQ(editorRect(), cellOfEditor());
    EXPECT_EQ(editorRect().Right - editorRect().Left, 99);

    // Scrolled out of view: the editor goes, its text stored into the condition and shown in the cell.
    grid->Perform(wm::WM_HSCROLL, wm::SB_LINERIGHT, 0);
    app->pump();
    if (grid->LeftCol() > grid->DataToRawColumn(1)) {
        EXPECT_FALSE(EditorShown());
        EXPECT_EQ(grid->GetFilterValue(1), "b");
    }
}

// The editor keeps out of the way of a multi-cell selection, and the cell editor never shows beside it.
TEST_F(GridFilterEdit, SelectedRecordsHideTheFilterEditorAndTheCellEditorEndsFilterEditing) {
    ShowFruit(kFilterEditOptions + dgMultiSelect);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstRecordBookmarks);
    grid->StartEditFilter(0);
    EXPECT_TRUE(grid->FilterEditMode());
    EXPECT_FALSE(EditorShown()) << "records are selected";
    grid->Selection()->Clear();
    grid->StartEditFilter(0);
    ASSERT_TRUE(EditorShown());

    grid->FilterEditor()->SetText("P");
    grid->SetEditorMode(true);
    EXPECT_FALSE(grid->FilterEditMode());
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->GetFilterValue(0), "P") << "the text is stored as the editor goes";
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
}

// Up goes into the filter row on the first record, and Ctrl+Up from any record, whether Shift is held or not;
// elsewhere Shift+Up extends the selection.
TEST_F(GridFilterEdit, UpEntersTheFilterRowWithOrWithoutShift) {
    ShowFruit(kFilterEditOptions + dgMultiSelect);
    struct Case {
        bool ctrl, shift;
        int recNo;
        bool enters;
        TDBGridEhSelectionType selection; // afterwards
    };
    const Case cases[] = {
        {false, false, 1, true, gstNon}, {false, true, 1, true, gstNon},        {true, false, 3, true, gstNon},
        {true, true, 3, true, gstNon},   {false, true, 3, false, gstRectangle}, {false, false, 3, false, gstNon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ctrl ? "Ctrl+" : "") << (c.shift ? "Shift+" : "") << "Up on record "
                                        << c.recNo);
        grid->StopEditFilter();
        grid->Selection()->Clear();
        grid->SetFocus();
        query->SetRecNo(c.recNo);
        if (c.ctrl && c.shift)
            input->chord({wm::VK_CONTROL, wm::VK_SHIFT, wm::VK_UP});
        else if (c.ctrl)
            input->chord({wm::VK_CONTROL, wm::VK_UP});
        else if (c.shift)
            input->chord({wm::VK_SHIFT, wm::VK_UP});
        else
            input->tap(wm::VK_UP);
        EXPECT_EQ(grid->FilterEditMode(), c.enters);
        EXPECT_EQ(EditorShown(), c.enters);
        EXPECT_EQ(grid->Selection()->SelectionType(), c.selection);
    }
}

// Going into the filter row by the keys clears a selection as a click on the row does, so the editor shows and takes
// what is typed: Shift+Up from the third record selects up to the first and goes on into the row. In a column whose
// filter is hidden the keys go nowhere and only extend the selection.
TEST_F(GridFilterEdit, TheKeysEnteringTheFilterRowClearTheSelection) {
    ShowFruit(kFilterEditOptions + dgMultiSelect);
    struct Case {
        const char* what;
        int shiftUps;    // Shift+Up presses from the third record before the last one
        bool ctrl;       // held with the last one
        bool filterable; // the current column's filter shows
    };
    const Case cases[] = {
        {"Shift+Up past the first record", 2, false, true},
        {"Ctrl+Shift+Up", 1, true, true},
        {"Shift+Up past the first record, the column's filter hidden", 2, false, false},
        {"Ctrl+Shift+Up, the column's filter hidden", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->StopEditFilter();
        grid->Selection()->Clear();
        grid->Columns()->GetColumn(0)->STFilter()->SetVisible(c.filterable);
        grid->SetFocus();
        query->SetRecNo(3);
        for (int i = 0; i < c.shiftUps; ++i) input->chord({wm::VK_SHIFT, wm::VK_UP});
        ASSERT_NE(grid->Selection()->SelectionType(), gstNon);
        ASSERT_FALSE(grid->FilterEditMode());
        if (c.ctrl)
            input->chord({wm::VK_CONTROL, wm::VK_SHIFT, wm::VK_UP});
        else
            input->chord({wm::VK_SHIFT, wm::VK_UP});
        if (!c.filterable) {
            EXPECT_FALSE(grid->FilterEditMode());
            EXPECT_EQ(grid->Selection()->SelectionType(), gstRectangle) << "the selection is kept";
            EXPECT_EQ(query->RecNo(), 1);
            continue;
        }
        EXPECT_TRUE(grid->FilterEditMode());
        EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
        ASSERT_TRUE(EditorShown());
        EXPECT_EQ(Focus(), grid->FilterEditor()->Handle());
        input->type("P");
        EXPECT_TRUE(grid->FilterEditMode());
        EXPECT_EQ(grid->FilterEditor()->Text(), "P");
        grid->FilterEditor()->SetText("");
    }
}
