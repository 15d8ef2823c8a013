// The grid's layout storage: the stored entries' format, restoring chosen aspects, the row height, malformed and
// missing entries, sizes near the integer limits, and the registry with the grid's default section.
#include "grid/DBGridEh.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "tests/grid/GridTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

using gridtest::GridTest;

// Each test starts from a grid named "Grid" over a one-record table with columns PK1, PK2 and PK3.
// A test either lets the grid save its layout or writes entries by hand through rtl::TIniFile,
// then restores with a set of aspects and compares the live columns with the stored numbers. The
// table must be open before a restore, since entries are matched to columns by field name.
class LayoutTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        OpenTable("ldData", "Lay", "PK1 char(4), PK2 char(4), PK3 char(4)", {{"a", "b", "c"}});
        // The name becomes the prefix of every column's key, as in "Grid.PK1", so the entries
        // written by hand below depend on it.
        grid->SetName("Grid");
        ini = dir / "layout.ini";
    }
    TColumnEh* Col(int i) { return grid->Columns()->GetColumn(i); }
    // Field names in the columns' present order, so a restored index shows up as a changed
    // sequence.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (int i = 0; i < grid->Columns()->Count(); ++i) names.push_back(Col(i)->FieldName());
        return names;
    }
    std::string ini;
};

// An entry holds, in order: index, width, sort marker, visible, sort index, drop-down rows,
// drop-down width. PK2's "1,60,1,1,1,7,0" is the second column, 60 wide, marked smDownEh, visible,
// first in the sort, with 7 drop-down rows and no drop-down width.
TEST_F(LayoutTest, SavesSevenNumbersPerColumnAndTheRowHeightForAWholeGrid) {
    Col(0)->SetWidth(50);
    Col(1)->SetWidth(60);
    Col(1)->Title()->SetSortMarker(smDownEh);
    Col(1)->Title()->SetSortIndex(1);
    Col(2)->SetVisible(false);
    Col(2)->SetDropDownWidth(120);
    grid->SetRowHeight(20);
    grid->SetRowLines(2);
    grid->SaveGridLayoutIni(ini, "S", false);
    rtl::TIniFile file(ini);
    EXPECT_EQ(file.ReadString("S", "Grid.PK1", ""), "0,50,0,1,0,7,0");
    EXPECT_EQ(file.ReadString("S", "Grid.PK2", ""), "1,60,1,1,1,7,0");
    EXPECT_EQ(file.ReadString("S", "Grid.PK3", "").substr(0, 2), "2,");
    // PK3's width was never set, so it is skipped: the search starts after "2," and finds the
    // comma that ends the width.
    EXPECT_EQ(file.ReadString("S", "Grid.PK3", "").substr(file.ReadString("S", "Grid.PK3", "").find(',', 2)),
              ",0,0,0,7,120");
    EXPECT_EQ(file.ReadString("S", "(Default)", ""), "20,2");

    // A columns-only save into the same section without deleting keeps what else is there.
    file.WriteString("S", "Other", "x");
    grid->SaveColumnsLayoutIni(ini, "S", false);
    EXPECT_EQ(rtl::TIniFile(ini).ReadString("S", "Other", ""), "x");
    // Passing true clears the whole section first, other keys included.
    grid->SaveColumnsLayoutIni(ini, "S", true);
    EXPECT_EQ(rtl::TIniFile(ini).ReadString("S", "Other", ""), "");
}

TEST_F(LayoutTest, RestoresOnlyTheChosenAspects) {
    rtl::TIniFile file(ini);
    // The stored indexes 2, 0 and 1 put PK1 last, which gives the order PK2, PK3, PK1 once indexes
    // are asked for.
    file.WriteString("S", "Grid.PK1", "2,70,2,0,1,9,33");
    file.WriteString("S", "Grid.PK2", "0,80,0,1,0,7,0");
    file.WriteString("S", "Grid.PK3", "1,90,0,1,0,7,0");
    const int width2 = Col(2)->Width();

    grid->RestoreColumnsLayoutIni(ini, "S", {crpColWidthsEh});
    EXPECT_EQ(Order(), (std::vector<std::string>{"PK1", "PK2", "PK3"}));
    EXPECT_EQ(Col(0)->Width(), 70);
    EXPECT_TRUE(Col(0)->Visible());
    EXPECT_EQ(Col(0)->Title()->SortMarker(), smNoneEh);

    // The first restore made PK3 90 wide. Its old width is put back so that the second restore,
    // which leaves widths out, can be seen not to touch it.
    Col(2)->SetWidth(width2);
    grid->RestoreColumnsLayoutIni(
        ini, "S", {crpColIndexEh, crpColVisibleEh, crpSortMarkerEh, crpDropDownRowsEh, crpDropDownWidthEh});
    EXPECT_EQ(Order(), (std::vector<std::string>{"PK2", "PK3", "PK1"}));
    TColumnEh* pk1 = Col(2);
    EXPECT_FALSE(pk1->Visible());
    EXPECT_EQ(pk1->Title()->SortMarker(), smUpEh);
    EXPECT_EQ(pk1->Title()->SortIndex(), 1);
    EXPECT_EQ(pk1->DropDownRows, 9u);
    EXPECT_EQ(pk1->DropDownWidth(), 33);
    // After the reordering Col(1) is PK3, the column whose width was put back.
    EXPECT_EQ(Col(1)->Width(), width2) << "widths were not asked for";
}

TEST_F(LayoutTest, MissingAndMalformedEntriesKeepTheCurrentValues) {
    Col(0)->SetWidth(44);
    Col(1)->SetWidth(55);
    Col(1)->Title()->SetSortMarker(smDownEh);
    Col(1)->Title()->SetSortIndex(1);
    rtl::TIniFile file(ini);
    // The first word is a valid index, the second stands where the width belongs, and the
    // remaining fields are absent.
    file.WriteString("S", "Grid.PK1", "0 x");
    grid->SetRowHeight(30);
    grid->RestoreGridLayoutIni(ini, "S", {grpColWidthsEh, grpColVisibleEh, grpSortMarkerEh, grpRowHeightEh});
    EXPECT_EQ(Col(0)->Width(), 44) << "a word that is no number keeps the width";
    EXPECT_TRUE(Col(0)->Visible());
    EXPECT_EQ(Col(1)->Width(), 55) << "no entry: the column stays as it was";
    EXPECT_EQ(Col(1)->Title()->SortMarker(), smDownEh);
    // The marker survives without an entry but its index does not: restoring sort markers resets
    // the index from 1 to 0.
    EXPECT_EQ(Col(1)->Title()->SortIndex(), 0) << "sort indexes come only from stored entries";
    // Unlike a column's width, the row height of 30 is not kept when its entry is absent.
    EXPECT_EQ(grid->RowHeight(), 0) << "no row height stored: 0";
    EXPECT_EQ(grid->RowLines(), 0);
}

TEST_F(LayoutTest, AutoFitGridTakesRestoredWidthsAsItsProportions) {
    grid->SetAutoFitColWidths(true);
    rtl::TIniFile file(ini);
    file.WriteString("S", "Grid.PK1", "0,100,0,1,0,7,0");
    grid->RestoreColumnsLayoutIni(ini, "S", {crpColWidthsEh});
    EXPECT_TRUE(grid->AutoFitColWidths());
    // InitWidth is checked because Width depends on how the columns are fitted to the grid.
    EXPECT_EQ(Col(0)->InitWidth, 100);
}

TEST_F(LayoutTest, RegistryUsesTheGridsDefaultSectionAndTheKeysDefaultValue) {
    const std::string store = dir / "registry.ini";
    rtl::TRegIniFile reg("Software\\Morvenna", rtl::HKEY::HKEY_CURRENT_USER, store);
    Col(0)->SetWidth(61);
    grid->SetRowHeight(19);
    grid->SetRowLines(1);
    grid->SaveGridLayout(reg);
    EXPECT_EQ(reg.ReadString(ComponentStoragePath(grid.get()), "Grid.PK1", "").substr(0, 5), "0,61,");
    EXPECT_EQ(reg.ReadString(ComponentStoragePath(grid.get()), "", ""), "19,1");

    // Different values are set first, so 61 and 19 can only come from the store.
    Col(0)->SetWidth(10);
    grid->SetRowHeight(5);
    grid->RestoreGridLayout(reg, {grpColWidthsEh, grpRowHeightEh});
    EXPECT_EQ(Col(0)->Width(), 61);
    EXPECT_EQ(grid->RowHeight(), 19);
    EXPECT_EQ(grid->RowLines(), 1);
}

// A damaged or hostile layout file with sizes near the integer limits: the widths, drop-down widths and row height are
// held to what a cell can be (below zero: -1, a width of -1 being no width), and the grid lays them out and paints.
TEST_F(LayoutTest, SizesNearTheIntegerLimitsAreHeldAndPaint) {
    PlaceGrid(300, 120);
    host->Show();
    struct Case {
        const char* pk1;
        const char* pk2;
        const char* rowHeight; // "(Default)"
        int width1, width2, dropDown1, dropDown2, height;
    } cases[] = {
        {"0,2147483647,0,1,0,7,2147483647", "1,2147483646,0,1,0,7,1", "2147483647,0", vcl::kGridMaxCellExtent,
         vcl::kGridMaxCellExtent, vcl::kGridMaxCellExtent, 1, vcl::kGridMaxCellExtent},
        {"0,-2147483648,0,1,0,7,-2147483648", "1,-2,0,1,0,7,-5", "-2147483648,0", 40, 40, -1, -1, 0},
        {"0,32768,0,1,0,7,32768", "1,65536,0,1,0,7,0", "40000,2", vcl::kGridMaxCellExtent, vcl::kGridMaxCellExtent,
         vcl::kGridMaxCellExtent, 0, vcl::kGridMaxCellExtent},
    };
    for (const Case& c : cases) {
        // The second case relies on this 40: its negative widths are held to -1, which counts as
        // no width, so the columns keep what they had. Its drop-down widths do become -1, and its
        // row height 0.
        Col(0)->SetWidth(40);
        Col(1)->SetWidth(40);
        grid->SetRowLines(0);
        rtl::TIniFile file(ini);
        file.WriteString("S", "Grid.PK1", c.pk1);
        file.WriteString("S", "Grid.PK2", c.pk2);
        file.WriteString("S", "(Default)", c.rowHeight);
        grid->RestoreGridLayoutIni(ini, "S", {grpColWidthsEh, grpDropDownWidthEh, grpRowHeightEh});
        EXPECT_EQ(Col(0)->Width(), c.width1) << c.pk1;
        EXPECT_EQ(Col(1)->Width(), c.width2) << c.pk2;
        EXPECT_EQ(Col(0)->DropDownWidth(), c.dropDown1) << c.pk1;
        EXPECT_EQ(Col(1)->DropDownWidth(), c.dropDown2) << c.pk2;
        EXPECT_EQ(grid->RowHeight(), c.height) << c.rowHeight;
        // The third case stores two row lines besides a height of 40000, and the resulting row
        // must still stay within the limit.
        EXPECT_LE(grid->DefaultRowHeight(), vcl::kGridMaxCellExtent) << c.rowHeight;
        grid->Invalidate();
        // Invalidate only requests a repaint; pumping the messages carries it out with the
        // restored sizes.
        app->pump();
    }

    // Fitted to the grid's width, absurd widths are only proportions.
    grid->SetAutoFitColWidths(true);
    // Added as they stand, the two widths make 4294967294, more than a 32-bit int holds.
    rtl::TIniFile(ini).WriteString("S", "Grid.PK1", "0,2147483647,0,1,0,7,0");
    rtl::TIniFile(ini).WriteString("S", "Grid.PK2", "1,2147483647,0,1,0,7,0");
    grid->RestoreColumnsLayoutIni(ini, "S", {crpColWidthsEh});
    grid->Invalidate();
    app->pump();
    EXPECT_LE(Col(0)->Width() + Col(1)->Width(), 300);
}

// More lines to a row than any row can be high is refused once, naming the count and the most that fit; what the
// layout restored before it stays, and the grid still paints. A font made larger after a count that fitted holds the
// row at the tallest a cell can be.
TEST_F(LayoutTest, RowLinesBeyondTheTallestRowAreRefusedOnce) {
    PlaceGrid(300, 120);
    host->Show();
    rtl::TIniFile(ini).WriteString("S", "Grid.PK1", "0,77,0,1,0,7,0");
    rtl::TIniFile(ini).WriteString("S", "(Default)", "20,100000");
    std::string refusal;
    try {
        grid->RestoreGridLayoutIni(ini, "S", {grpColWidthsEh, grpRowHeightEh});
    } catch (const vcl::EInvalidGridOperation& e) {
        refusal = e.what();
    }
    // "at most " is 8 characters long, so the text now starts at the number, and atoi stops at the
    // space after it.
    const std::string most = refusal.substr(refusal.find("at most ") + 8);
    const int fit = std::atoi(most.c_str());
    EXPECT_EQ(refusal,
              "A grid row cannot hold 100000 lines: at most " + std::to_string(fit) + " lines of its font fit.");
    EXPECT_GT(fit, 100);
    EXPECT_EQ(Col(0)->Width(), 77);
    EXPECT_EQ(grid->RowHeight(), 20);
    // The refused count leaves the line count at 0, although the height from the same entry was
    // taken.
    EXPECT_EQ(grid->RowLines(), 0);
    // One line more is refused and the exact count accepted below, which shows that the number in
    // the message is the real limit.
    EXPECT_THROW(grid->SetRowLines(fit + 1), vcl::EInvalidGridOperation);
    app->pump();

    grid->SetRowLines(fit);
    EXPECT_EQ(grid->RowLines(), fit);
    // A negative height gives the character size in pixels. More than 100 lines of 200 pixels
    // exceed the limit, yet changing the font holds the row at the limit instead of throwing.
    grid->Font()->SetHeight(-200);
    grid->Invalidate();
    app->pump();
    EXPECT_EQ(grid->DefaultRowHeight(), vcl::kGridMaxCellExtent);
}

} // namespace
