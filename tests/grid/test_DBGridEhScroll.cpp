// The grid's row buffer and vertical scroll bar over a ticket table of all 13,983,816 combinations of 6 of 49
// (computed, so the fixture opens at once): First, Last, MoveBy, the scroll messages and a thumb dragged to the middle;
// the three-position bar of a dataset without record numbers; a bar always shown; thumb tracking; keeping the view
// around a bulk move; the wheel; external scroll bars; the memory-table model; the auto-scroll speed.
#include "GeneratedTicketTable.h"
#include "GridTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <functional>

using gridtest::GridTest;
using gridtest::kAllSixOf49;
using gridtest::TGeneratedTicketTable;

namespace {

class GridScrollTest : public GridTest {
protected:
    void TearDown() override {
        grid.reset();
        host.reset();
        source.reset();
        table.reset();
        GridTest::TearDown();
    }
    void Show(int64_t rows = kAllSixOf49, bool sequenced = true) {
        table = std::make_unique<TGeneratedTicketTable>(rows);
        table->Sequenced = sequenced;
        table->Open();
        source->SetDataSet(table.get());
        grid->SetDataSource(source.get());
        PlaceGrid(300, 240);
        grid->LayoutChanged();
    }
    wm::SCROLLINFO Bar() {
        wm::SCROLLINFO si{};
        si.fMask = wm::SIF_ALL;
        wm::GetScrollInfo(grid->Handle(), wm::SB_VERT, &si);
        return si;
    }
    void VScroll(wm::WORD code, int pos = 0) {
        wm::SendMessage(grid->Handle(), wm::WM_VSCROLL, wm::MAKEWPARAM(code, static_cast<wm::WORD>(pos)), 0);
    }
    // The six numbers of a grid record row, read as painting reads them.
    std::string RowText(int row) {
        grid->InstantReadRecordEnter(row);
        std::string text;
        for (int f = 0; f < 6; ++f) text += (f ? " " : "") + table->Fields(f)->AsString();
        grid->InstantReadRecordLeave();
        return text;
    }
    std::string Combination(int64_t recNo) {
        gridtest::GeneratedTicketStore store(kAllSixOf49);
        std::string text;
        for (int n : store.Numbers(recNo - 1))
            text += (text.empty() ? "" : " ") + std::string(n < 10 ? "0" : "") + std::to_string(n);
        return text;
    }
    std::unique_ptr<TGeneratedTicketTable> table;
};

} // namespace

TEST_F(GridScrollTest, TheRowBufferAndTheBarFollowTheDatasetOverAllCombinations) {
    Show();
    const int v = grid->VisibleDataRowCount();
    ASSERT_GT(v, 3);
    EXPECT_EQ(grid->DataLink()->BufferCount(), v) << "the buffer holds the rows in view";
    EXPECT_EQ(grid->RowCount(), 1 + v);
    wm::SCROLLINFO si = Bar();
    EXPECT_EQ(si.nMin, 1);
    EXPECT_EQ(si.nMax, int(kAllSixOf49) + v - 1);
    EXPECT_EQ(si.nPage, unsigned(v));
    EXPECT_EQ(si.nPos, 1);
    EXPECT_EQ(RowText(0), "01 02 03 04 05 06");

    const int n = int(kAllSixOf49);
    struct Case {
        const char* What;
        std::function<void()> Act;
        int RecNo;
        int Active; // the current record's row in the buffer
    } cases[] = {
        {"MoveBy 3", [&] { table->MoveBy(3); }, 4, 3},
        {"line down: one below the last row in view", [&] { VScroll(wm::SB_LINEDOWN); }, v + 1, v - 1},
        {"page down", [&] { VScroll(wm::SB_PAGEDOWN); }, 2 * v + 1, v - 1},
        {"page up", [&] { VScroll(wm::SB_PAGEUP); }, v + 1, 0},
        {"line up: one above the first row in view", [&] { VScroll(wm::SB_LINEUP); }, v, 0},
        {"Last", [&] { table->Last(); }, n, v - 1},
        {"First", [&] { table->First(); }, 1, 0},
        {"bottom", [&] { VScroll(wm::SB_BOTTOM); }, n, v - 1},
        {"MoveBy -2", [&] { table->MoveBy(-2); }, n - 2, v - 3},
        {"top", [&] { VScroll(wm::SB_TOP); }, 1, 0},
    };
    for (const Case& c : cases) {
        c.Act();
        EXPECT_EQ(table->RecNo(), c.RecNo) << c.What;
        EXPECT_EQ(grid->DataLink()->ActiveRecord(), c.Active) << c.What;
        EXPECT_EQ(grid->Row(), 1 + c.Active) << c.What << ": the grid's current row is the record's";
        EXPECT_EQ(Bar().nPos, c.RecNo) << c.What;
        EXPECT_EQ(RowText(c.Active), Combination(c.RecNo)) << c.What;
        EXPECT_EQ(RowText(0), Combination(c.RecNo - c.Active)) << c.What;
    }
    EXPECT_EQ(RowText(0), "01 02 03 04 05 06");
    table->Last();
    EXPECT_EQ(RowText(v - 1), "44 45 46 47 48 49");
}

TEST_F(GridScrollTest, DraggingTheThumbToTheMiddleJumpsThereWithoutWalkingTheTable) {
    Show();
    host->Show();
    wm::testing::InputInjector input(*app);
    const wm::HWND h = grid->Handle();
    // The bar is right of the client area; its thumb starts under the top arrow.
    const int x = grid->ClientWidth() + 8;
    input.moveTo(h, {x, 16 + 3});
    input.press();
    input.moveTo(h, {x, grid->ClientHeight() / 2});
    input.release();
    const int recNo = table->RecNo();
    EXPECT_GT(recNo, int(kAllSixOf49 * 2 / 5));
    EXPECT_LT(recNo, int(kAllSixOf49 * 3 / 5));
    EXPECT_EQ(Bar().nPos, recNo);
    const int active = grid->DataLink()->ActiveRecord();
    EXPECT_EQ(grid->Row(), 1 + active);
    EXPECT_EQ(RowText(active), Combination(recNo));
}

TEST_F(GridScrollTest, ThumbPositionsBeyondSixteenBitsComeFromTheBar) {
    Show();
    // A message alone carries 16 bits; the bar is not being dragged, so its position is what it says.
    VScroll(wm::SB_THUMBPOSITION, 40000);
    EXPECT_EQ(table->RecNo(), 40000);
    VScroll(wm::SB_THUMBPOSITION, 1);
    EXPECT_EQ(table->RecNo(), 1);
}

TEST_F(GridScrollTest, ADatasetWithoutRecordNumbersGetsAThreePositionBar) {
    Show(200, false);
    const int v = grid->VisibleDataRowCount();
    wm::SCROLLINFO si = Bar();
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 4);
    EXPECT_EQ(si.nPage, 0u);
    EXPECT_EQ(si.nPos, 0) << "at the beginning";
    table->MoveBy(50);
    EXPECT_EQ(Bar().nPos, 2) << "in between";
    table->Last();
    EXPECT_EQ(Bar().nPos, 4) << "at the end";
    struct Case {
        int Thumb;
        int RecNo; // after the thumb from record 100
    } cases[] = {{0, 1}, {1, 100 - v}, {2, 100}, {3, 100 + v}, {4, 200}};
    for (const Case& c : cases) {
        table->SetRecNo(100);
        VScroll(wm::SB_THUMBPOSITION, c.Thumb);
        EXPECT_EQ(table->RecNo(), c.RecNo) << c.Thumb;
    }
}

TEST_F(GridScrollTest, AnAlwaysShownBarStaysWhenThereIsNothingToScroll) {
    Show(1);
    const auto hasBar = [&] { return (wm::GetWindowLong(grid->Handle(), wm::GWL_STYLE) & wm::WS_VSCROLL) != 0; };
    EXPECT_FALSE(hasBar()) << "one record: the bar goes";
    EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarVisible());
    grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowEh);
    EXPECT_TRUE(hasBar()) << "always shown (disabled)";
    EXPECT_TRUE(grid->VertScrollBar()->IsScrollBarVisible());
    grid->VertScrollBar()->SetVisible(false);
    EXPECT_EQ(grid->VertScrollBar()->VisibleMode(), sbNeverShowEh);
    EXPECT_FALSE(hasBar());
}

// Stored, the vertical bar says whether it shows by its mode alone, the horizontal one by Visible; both read back.
TEST_F(GridScrollTest, TheVerticalBarIsStoredByItsModeAndTheHorizontalByVisible) {
    grid->SetName("Grid1");
    grid->VertScrollBar()->SetVisible(false);
    grid->HorzScrollBar()->SetVisible(false);
    const std::string text = vcl::WriteComponentDescription(grid.get());
    EXPECT_NE(text.find("VertScrollBar.VisibleMode = sbNeverShowEh\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("VertScrollBar.Visible "), std::string::npos) << text;
    EXPECT_NE(text.find("HorzScrollBar.Visible = False\n"), std::string::npos) << text;
    TDBGridEh read(nullptr);
    vcl::ReadComponentDescription(&read, text, "grid");
    EXPECT_EQ(read.VertScrollBar()->VisibleMode(), sbNeverShowEh);
    EXPECT_FALSE(read.HorzScrollBar()->Visible());
}

TEST_F(GridScrollTest, TrackingFollowsTheThumbAndTheReleaseDoesNotMoveAgain) {
    Show(1000);
    VScroll(wm::SB_THUMBTRACK, 500);
    EXPECT_EQ(table->RecNo(), 1) << "without Tracking the drag only moves the thumb";
    grid->VertScrollBar()->Tracking = true;
    VScroll(wm::SB_THUMBTRACK, 500);
    EXPECT_EQ(table->RecNo(), 500);
    table->MoveBy(7);
    VScroll(wm::SB_THUMBPOSITION, 500);
    EXPECT_EQ(table->RecNo(), 507) << "the drag has moved the dataset already";
    VScroll(wm::SB_THUMBPOSITION, 300);
    EXPECT_EQ(table->RecNo(), 300);
}

TEST_F(GridScrollTest, SavingTheBookmarkKeepsTheCurrentRecordAndTheViewAcrossABulkMove) {
    Show(1000);
    const int v = grid->VisibleDataRowCount();
    table->SetRecNo(500);
    table->MoveBy(-2);
    const int recNo = table->RecNo();
    const int first = recNo - grid->DataLink()->ActiveRecord();
    grid->SaveBookmark();
    EXPECT_EQ(table->RecNo(), recNo);
    table->First();
    table->Last();
    grid->RestoreBookmark();
    EXPECT_EQ(table->RecNo(), recNo);
    // The record that was in the middle of the view is there again.
    const int middle = first + (v - 1) / 2;
    EXPECT_EQ(RowText((v - 1) / 2), Combination(middle));
}

TEST_F(GridScrollTest, TheWheelMovesOneRecord) {
    Show(1000);
    host->Show();
    wm::testing::InputInjector input(*app);
    input.moveTo(grid->Handle(), {50, 50});
    grid->SetFocus();
    input.wheel(-120);
    EXPECT_EQ(table->RecNo(), 2);
    input.wheel(-120);
    input.wheel(120);
    EXPECT_EQ(table->RecNo(), 2);
}

TEST_F(GridScrollTest, AnExternalBarServesOneGridAndStandsForTheRecords) {
    Show(1000);
    vcl::TObjectPtr<vcl::TScrollBar> bar(new vcl::TScrollBar(host.get()));
    bar->SetName("Bar1");
    bar->SetKind(vcl::sbVertical);
    bar->SetParent(host.get());
    grid->VertScrollBar()->SetExtScrollBar(bar.get());
    EXPECT_FALSE((wm::GetWindowLong(grid->Handle(), wm::GWL_STYLE) & wm::WS_VSCROLL) != 0)
        << "the grid's own bar gives way";
    table->SetRecNo(600);
    EXPECT_EQ(bar->Position(), 600);
    EXPECT_EQ(bar->Max(), 1000 + grid->VisibleDataRowCount() - 1);
    vcl::TObjectPtr<TDBGridEh> other(new TDBGridEh(nullptr));
    try {
        other->VertScrollBar()->SetExtScrollBar(bar.get());
        FAIL() << "a bar serves one grid";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.Message), "Possible Bar1 already attached to the other control.");
    }
    grid->VertScrollBar()->SetExtScrollBar(nullptr);
    other->VertScrollBar()->SetExtScrollBar(bar.get()); // free again
    other->VertScrollBar()->SetExtScrollBar(nullptr);
}

// An external horizontal bar runs from 0 to 127 over the left columns that can be scrolled to, its position rounded
// to the nearest step: six columns of 80 pixels, of which the last three fit, give three steps of 42.33.
TEST_F(GridScrollTest, AnExternalHorizontalBarRoundsTheLeftColumnToTheNearestPosition) {
    Show(10);
    for (int i = 0; i < 6; ++i) grid->Columns()->GetColumn(i)->SetWidth(80);
    vcl::TObjectPtr<vcl::TScrollBar> bar(new vcl::TScrollBar(host.get()));
    bar->SetKind(vcl::sbHorizontal);
    bar->SetParent(host.get());
    grid->HorzScrollBar()->SetExtScrollBar(bar.get());
    for (const auto& [left, position] : {std::pair{1, 0}, {2, 42}, {3, 85}, {4, 127}}) {
        grid->SetLeftCol(left);
        EXPECT_EQ(bar->Position(), position) << "left column " << left;
        EXPECT_EQ(bar->Max(), 127);
    }
    grid->HorzScrollBar()->SetExtScrollBar(nullptr);
}

namespace {

// The generated table offering record-number reads: the grid shows it one row per record.
class TMemTicketTable : public TGeneratedTicketTable, public IMemTableEh {
    VCL_CLASS(TMemTicketTable, TGeneratedTicketTable)
public:
    using TGeneratedTicketTable::TGeneratedTicketTable;
    int FetchRecords(int) override { return 0; }
    int InstantReadCurRowNum() override { return RecNo() - 1; }
    int MemTableRecordCount() override { return RecordCount(); }
    int RecordNumberOfBookmark(const db::TBookmarkStr& Mark) override {
        if (!BookmarkValid(Mark)) return -1;
        const db::TBookmarkStr saved = Bookmark();
        GotoBookmark(Mark);
        const int n = RecNo() - 1;
        GotoBookmark(saved);
        return n;
    }
    void InstantReadEnter(int RowNum) override { SetReadPosition(RowNum); }
    void InstantReadLeave() override { SetReadPosition(-1); }
};

} // namespace

TEST_F(GridTest, AMemoryTableGetsOneRowPerRecordAndTheWheelScrollsTheView) {
    TMemTicketTable table(1000);
    table.Open();
    source->SetDataSet(&table);
    grid->SetDataSource(source.get());
    PlaceGrid(300, 240);
    ASSERT_TRUE(grid->MemTableSupport());
    EXPECT_EQ(grid->RowCount(), 1 + 1000);
    table.SetRecNo(10);
    EXPECT_EQ(grid->Row(), 10);
    // The plain wheel moves the view, not the record; Shift+wheel the record.
    const int top = grid->TopRow();
    grid->Perform(vcl::CM_MOUSEWHEEL, wm::MAKEWPARAM(0, static_cast<wm::WORD>(-120)), 0);
    EXPECT_EQ(grid->TopRow(), top + 1);
    EXPECT_EQ(table.RecNo(), 10);
    grid->Perform(vcl::CM_MOUSEWHEEL, wm::MAKEWPARAM(wm::MK_SHIFT, static_cast<wm::WORD>(-120)), 0);
    EXPECT_EQ(table.RecNo(), 11);
    // Page down in the memory-table model moves the view by the rows in view.
    const int visible = grid->VisibleRowCount();
    const int before = grid->TopRow();
    wm::SendMessage(grid->Handle(), wm::WM_VSCROLL, wm::SB_PAGEDOWN, 0);
    EXPECT_EQ(grid->TopRow(), before + visible);
    // Footer rows need the buffer model.
    grid->SetFooterRowCount(1);
    grid->CheckIMemTable();
    EXPECT_FALSE(grid->MemTableSupport());
    EXPECT_LT(grid->RowCount(), 100);
    grid.reset();
}

// Selected records of a memory table stand in the rows of their record numbers, under the title: the rows in view
// are read by number, not through the buffer of records around the current one.
TEST_F(GridTest, AMemoryTablesSelectedRecordsMapToTheRowsThatShowThem) {
    TMemTicketTable table(1000);
    table.Open();
    source->SetDataSet(&table);
    grid->SetDataSource(source.get());
    grid->SetOptions(grid->Options() + dgMultiSelect);
    PlaceGrid(300, 240);
    ASSERT_TRUE(grid->MemTableSupport());
    const int offset = grid->TopDataOffset();
    for (int recNo : {501, 503}) {
        table.SetRecNo(recNo);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    ASSERT_LE(grid->TopRow(), 500 + offset) << "both in view";
    vcl::TGridRect rect = grid->SelectedRows()->SelectionToGridRect();
    EXPECT_EQ(rect.Top, 500 + offset);
    EXPECT_EQ(rect.Bottom, 502 + offset);
    EXPECT_EQ(table.RecNo(), 503) << "the current record stays";
    // Far from the view the selection has no rows in it; one selected there is the only row.
    table.SetRecNo(10);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    rect = grid->SelectedRows()->SelectionToGridRect();
    EXPECT_EQ(rect.Top, 9 + offset);
    EXPECT_EQ(rect.Bottom, 9 + offset);
    grid.reset();
}

// Each step moves a sixth of the distance in records, at most 8: none within 6 pixels of the edge, while the timer
// goes on.
TEST_F(GridScrollTest, AutoScrollSpeedsUpAsThePointerMovesFartherOut) {
    Show(1000);
    table->MoveBy(500);
    grid->SetGridStateEh(dgsRowSelecting);
    const gdi::TRect data = grid->DataRect();
    struct Case {
        int Below;
        int Interval;
        int Records;
    } cases[] = {{10, 50, 1}, {13, 5, 2}, {14, 0, 2}, {40, 0, 6}, {1, 185, 0}, {5, 125, 0}, {6, 110, 1}, {60, 0, 8}};
    for (const Case& c : cases) {
        const int before = table->RecNo();
        grid->MouseMovePos = {data.Left + 5, data.Bottom + c.Below};
        grid->TimerScroll();
        EXPECT_EQ(grid->TimerInterval(), c.Interval) << c.Below;
        EXPECT_EQ(table->RecNo() - before, c.Records) << c.Below;
        EXPECT_TRUE(grid->TimerActive());
    }
    grid->MouseMovePos = {data.Left + 5, data.Top - 3};
    const int before = table->RecNo();
    grid->TimerScroll();
    EXPECT_EQ(table->RecNo(), before) << "3 pixels above the records";
    grid->MouseMovePos = {data.Left + 5, data.Top - 20};
    grid->TimerScroll();
    EXPECT_EQ(table->RecNo(), before - 3);
    // Back inside the records: the timer stops.
    grid->MouseMovePos = {data.Left + 5, data.Top + 5};
    grid->TimerScroll();
    EXPECT_FALSE(grid->TimerActive());
    grid->SetGridStateEh(dgsNormal);
}
