// The special row of lookup lists and the key-value helpers: cell texts split from CellsText, colour and font
// following the owner until set, key comparison of plain values and arrays, and writing key values into fields.
#include "GridTestSupport.h"

#include "grid/ToolCtrlsEh.h"

using gridtest::GridTest;

// A semicolon inside quotes does not split, a doubled quote inside quotes stands for one, leading
// control characters are dropped, a closing semicolon adds no cell, and blanks stay.
TEST(SpecRowCells, SplitAtSemicolonsWithQuotedCellsKept) {
    struct Case {
        const char* Text;
        std::vector<std::string> Cells;
    } cases[] = {
        {"a;b", {"a", "b"}},
        {"word;\"x;y\"", {"word", "x;y"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\x01\x02lead;trail;", {"lead", "trail"}},
        {"New York;  blanks kept ", {"New York", "  blanks kept "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TSpecRowEh row(nullptr);
        row.SetCellsText(c.Text);
        std::vector<std::string> cells;
        // Walking up to CellCount makes the comparison check the number of cells as well as their
        // texts.
        for (int i = 0; i < row.CellCount(); ++i) cells.push_back(row.GetCellText(i));
        EXPECT_EQ(cells, c.Cells) << c.Text;
    }
}

TEST(SpecRowCells, OutsideTheCellsIsEmptyAndNotificationsWaitForTheEndOfAnUpdate) {
    TSpecRowEh row(nullptr);
    int notices = 0;
    row.OnChanged = [&](vcl::TObject*) { ++notices; };
    row.SetCellsText("one;two;three");
    // Three cells have the indexes 0 to 2, so 5 and -1 lie past either end; both read as empty
    // text instead of raising.
    EXPECT_EQ(row.GetCellText(5), "");
    EXPECT_EQ(row.GetCellText(-1), "");
    EXPECT_EQ(notices, 1);
    row.BeginUpdate();
    row.SetVisible(true);
    row.SetValue(0);
    // Two setters have run since BeginUpdate, yet the count is still 1; EndUpdate then sends a
    // single notice for both.
    EXPECT_EQ(notices, 1);
    row.EndUpdate();
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(row.LocateKey(0));
    // Null is no match for the row's value 0: an empty key must not find a row keyed by zero.
    EXPECT_FALSE(row.LocateKey(rtl::Null()));
}

TEST_F(GridTest, SpecRowFollowsItsOwnersFontUntilItSetsItsOwn) {
    TSpecRowEh row(grid.get());
    // The owner changes after the row was created, so a size merely copied in the constructor
    // would fail here.
    grid->Font()->SetSize(14);
    EXPECT_EQ(row.Font()->Size(), 14);
    EXPECT_FALSE(row.FontAssigned());
    grid->SetColor(gdi::clYellow);
    EXPECT_EQ(row.Color(), gdi::clYellow);
    // Writing through the row's own font object is enough to cut the tie: the owner's later 20
    // leaves the 9 alone.
    row.Font()->SetSize(9);
    EXPECT_TRUE(row.FontAssigned());
    grid->Font()->SetSize(20);
    EXPECT_EQ(row.Font()->Size(), 9);
}

// Arrays match only with equal length and equal elements. Text against a date gives false instead
// of a conversion error, while 7 and "7" are equal across types. Unassigned and Null each equal
// themselves but not 0.
TEST(VarEqualsKeys, ComparesPlainValuesAndArraysWithoutRaising) {
    using rtl::Variant;
    struct Case {
        Variant A, B;
        bool Equal;
    } cases[] = {
        {rtl::VarArrayOf({1, 2}), rtl::VarArrayOf({1, 2}), true},
        {rtl::VarArrayOf({1, 2}), rtl::VarArrayOf({1, 3}), false},
        {rtl::VarArrayOf({1, 2}), rtl::VarArrayOf({1, 2, 3}), false},
        {rtl::VarArrayOf({1, 2}), Variant(1), false},
        {Variant("abc"), Variant::FromDate(45000), false},
        {Variant(), Variant(), true},
        {Variant(), Variant(0), false},
        {rtl::Null(), rtl::Null(), true},
        {rtl::Null(), Variant(0), false},
        {Variant(7), Variant("7"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(VarEquals(c.A, c.B), c.Equal) << rtl::VarToStr(c.A);
}

TEST_F(GridTest, KeyValuesAreWrittenAndClearedThroughTheNamedFields) {
    db::TQuery& q = OpenTable("ldData", "Keys", "A char(4), B integer, C char(4)", {{"x", "5", "y"}});
    q.Edit();
    // One Null clears each named field, and C, which is not named, keeps its value.
    DataSetSetFieldValues(&q, "A;B", rtl::Null());
    EXPECT_TRUE(q.FieldByName("A")->IsNull());
    EXPECT_TRUE(q.FieldByName("B")->IsNull());
    EXPECT_EQ(q.FieldByName("C")->AsString(), "y");
    // Array elements go to the fields by position: "k" to A, 9 to B.
    DataSetSetFieldValues(&q, "A;B", rtl::VarArrayOf({rtl::Variant("k"), rtl::Variant(9)}));
    EXPECT_EQ(q.FieldByName("A")->AsString(), "k");
    EXPECT_EQ(q.FieldByName("B")->AsInteger(), 9);
    q.Cancel();

    // Blanks around names are ignored, and the result follows the order of the list, not that of
    // the table.
    TFieldsArrEh fields = GetFieldsProperty(&q, grid.get(), " C ; A");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->FieldName(), "C");
    EXPECT_EQ(fields[1]->FieldName(), "A");
    try {
        GetFieldsProperty(&q, grid.get(), "A;Missing");
        // Reached only if nothing was raised; A exists, so the error has to come from the second
        // name.
        FAIL() << "a missing field must raise";
    } catch (const db::EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Field 'Missing' not found"), std::string::npos) << e.what();
    }
}

// An edit button shows one to four glyphs of its picture: a number outside that range is held to it.
TEST(EditButtonGlyphs, TheirNumberIsHeldBetweenOneAndFour) {
    // The cast gives the null owner a definite pointer type for choosing the constructor.
    TEditButtonEh button(static_cast<vcl::TWinControl*>(nullptr));
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {2, 2}, {4, 4}, {9, 4}};
    for (const auto& [set, kept] : cases) {
        button.SetNumGlyphs(set);
        EXPECT_EQ(button.NumGlyphs(), kept) << set;
    }
}
