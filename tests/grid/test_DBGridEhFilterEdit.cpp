// The filter row edited from the keyboard and the mouse, and the in-place search reached through the grid's keys, on
// a shown grid over a real SQLite table: Up on the first record enters the row, typing and Enter apply the condition,
// Tab and the arrows move between filterable columns, Escape puts the stored condition back, a refused condition
// keeps the filter; typed characters search, Backspace, Ctrl+Enter and Escape; the search text painted in its colours.
#include "GridTestSupport.h"

#include "grid/DBGridEhFeatures.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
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

const TDBGridOptions kFilterEditOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                                        dgTabs};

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
