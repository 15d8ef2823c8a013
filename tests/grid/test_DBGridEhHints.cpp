// The grid's hints on a real table: a title's own hint, and the tool tip that shows a cut-off text in full over its
// cell (only when the text does not fit, never while Ctrl is held or over an always-shown edit button), asked as the
// application asks (CM_HINTSHOWPAUSE, CM_HINTSHOW) and shown by the application's hint loop.
#include "GridTestSupport.h"

#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

using gridtest::GridTest;
using wm::testing::InputInjector;

namespace {

class GridHintTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
    }
    void TearDown() override {
        vcl::Free(application);
        GridTest::TearDown();
    }
    void ShowGames() {
        OpenTable("ldData", "Games", "Game char(40), Amount integer",
                  {{"Lotto 6/49 with the bonus ball drawn", "1234567"}, {"Pick 3", "12"}});
        grid->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgEditing});
        grid->SetShowHint(true);
        PlaceGrid(400, 200);
        host->Show();
        app->pump();
        input = std::make_unique<InputInjector>(*app);
        game()->SetToolTips(true);
        amount()->SetToolTips(true);
    }
    TColumnEh* game() { return grid->Columns()->GetColumn(0); }
    TColumnEh* amount() { return grid->Columns()->GetColumn(1); }
    // What the grid answers for a point of its client area (the application's defaults filled in first).
    vcl::THintInfo Ask(gdi::TPoint at) {
        vcl::THintInfo info;
        info.HintControl = grid.get();
        info.HintWindowClass = vcl::ClassOf<vcl::THintWindow>();
        info.CursorPos = at;
        info.CursorRect = grid->ClientRect();
        info.HintStr = "default";
        grid->Perform(vcl::CM_HINTSHOW, 0, reinterpret_cast<vcl::LPARAM>(&info));
        return info;
    }
    gdi::TPoint Inside(int col, int row) {
        const gdi::TRect r = grid->CellRect(col, row);
        return {r.Left + 4, r.Top + 4};
    }
    vcl::TApplication* application = nullptr;
    std::unique_ptr<InputInjector> input;
};

} // namespace

TEST_F(GridHintTest, ACutOffCellTextShowsInFullOverItsCellOnlyWhenItDoesNotFit) {
    ShowGames();
    const std::string pick = "Pick 3";
    const int textWidth = TextWidth(game()->Font(), pick);
    // Two pixels of room beside the text: it fits; one pixel less and the tip shows.
    struct Case {
        int width;
        bool tip;
    } cases[] = {{textWidth + 2, false}, {textWidth + 1, true}, {200, false}};
    for (const Case& c : cases) {
        game()->SetWidth(c.width);
        const vcl::THintInfo info = Ask(Inside(1, 2));
        EXPECT_EQ(info.HintStr.empty(), !c.tip) << c.width;
        if (!c.tip) continue;
        EXPECT_EQ(info.HintStr, pick);
        EXPECT_EQ(info.HintWindowClass, vcl::ClassOf<TToolTipsWindow>());
        const gdi::TRect cell = grid->CellRect(1, 2);
        EXPECT_EQ(info.CursorRect, cell) << "the tip holds while the pointer stays in the cell";
        EXPECT_EQ(info.HintPos, grid->ClientToScreen({cell.Left - 1, cell.Top - 1}));
        EXPECT_NE(info.HintData, nullptr) << "the cell's font goes to the tip window";
    }
    // The long name is cut at the default width; a right-aligned number shows its tip ending at the column's edge.
    game()->SetWidth(60);
    EXPECT_EQ(Ask(Inside(1, 1)).HintStr, "Lotto 6/49 with the bonus ball drawn");
    amount()->SetWidth(20);
    const vcl::THintInfo number = Ask(Inside(2, 1));
    ASSERT_EQ(number.HintStr, "1234567");
    const gdi::TRect cell = grid->CellRect(2, 1);
    const int width = TextWidth(amount()->Font(), "1234567");
    EXPECT_EQ(number.HintPos, grid->ClientToScreen({cell.Left + 20 - width - 6, cell.Top - 1}));
}

// A grid in a font of its own: whether a text fits, where the tip goes and how wide its window is are measured
// in that font, as the cell and the tip draw it.
TEST_F(GridHintTest, ATipIsMeasuredPlacedAndSizedInItsCellsOwnFont) {
    ShowGames();
    struct Case {
        int size;
        bool bold;
    } cases[] = {{16, false}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The grid's font, which its columns take and its rows grow to.
        grid->Font()->SetSize(c.size);
        grid->Font()->SetStyle(c.bold ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
        const int pickWidth = TextWidth(game()->Font(), "Pick 3");
        game()->SetWidth(pickWidth + 2);
        EXPECT_TRUE(Ask(Inside(1, 2)).HintStr.empty()) << "it fits";
        game()->SetWidth(pickWidth + 1);
        const vcl::THintInfo pick = Ask(Inside(1, 2));
        ASSERT_EQ(pick.HintStr, "Pick 3");
        TToolTipsWindow window(nullptr);
        const gdi::TRect size = window.CalcHintRect(1000, pick.HintStr, pick.HintData);
        EXPECT_EQ(size.Right - size.Left, pickWidth + 6);
        // A right-aligned number's tip ends at the column's edge.
        amount()->SetWidth(20);
        const vcl::THintInfo number = Ask(Inside(2, 1));
        ASSERT_EQ(number.HintStr, "1234567");
        const gdi::TRect cell = grid->CellRect(2, 1);
        EXPECT_EQ(number.HintPos,
                  grid->ClientToScreen({cell.Left + 20 - TextWidth(amount()->Font(), "1234567") - 6, cell.Top - 1}));
    }
}

// A right-to-left grid answers for the cell drawn under the pointer and lays the tip mirrored over it: the tip's
// right edge where a left-to-right tip has its left one.
TEST_F(GridHintTest, ARightToLeftGridTipsTheCellUnderThePointerAndLaysTheTipOverIt) {
    ShowGames();
    grid->SetUseRightToLeftAlignment(true);
    const int w = grid->ClientWidth();
    auto mirrored = [&](const gdi::TRect& r) { return gdi::TRect{w - r.Right, r.Top, w - r.Left, r.Bottom}; };
    auto shownInside = [&](int col, int row) {
        const gdi::TPoint p = Inside(col, row);
        return gdi::TPoint{w - 1 - p.X, p.Y};
    };
    const std::string pick = "Pick 3";
    const int pickWidth = TextWidth(game()->Font(), pick);
    game()->SetWidth(pickWidth + 1);
    const gdi::TRect cell = grid->CellRect(1, 2);
    const vcl::THintInfo info = Ask(shownInside(1, 2));
    ASSERT_EQ(info.HintStr, pick);
    EXPECT_EQ(info.CursorRect, mirrored(cell));
    EXPECT_EQ(info.HintPos, grid->ClientToScreen({w - (cell.Left - 1 + pickWidth + 6), cell.Top - 1}));
    EXPECT_EQ(Ask(Inside(1, 2)).HintStr, "default") << "left to right, the point lies past the columns";
    // A right-aligned number: the tip ends at the column's far edge, which shows on the left.
    amount()->SetWidth(20);
    const vcl::THintInfo number = Ask(shownInside(2, 1));
    ASSERT_EQ(number.HintStr, "1234567");
    const gdi::TRect numberCell = grid->CellRect(2, 1);
    EXPECT_EQ(number.HintPos, grid->ClientToScreen({w - (numberCell.Left + 20), numberCell.Top - 1}));
    // A button shown always takes the cell's end, on its left: no tip over it, the tip beside it.
    game()->SetWidth(60);
    game()->SetButtonStyle(cbsEllipsis);
    game()->SetAlwaysShowEditButton(true);
    const gdi::TRect shown = mirrored(grid->CellRect(1, 1));
    EXPECT_TRUE(Ask({shown.Left + 3, shown.Top + 4}).HintStr.empty());
    EXPECT_FALSE(Ask({shown.Right - 3, shown.Top + 4}).HintStr.empty());
}

TEST_F(GridHintTest, TipsNeedTheColumnsSwitchNoCtrlAndNoButtonUnderThePointer) {
    ShowGames();
    game()->SetWidth(60);
    EXPECT_FALSE(Ask(Inside(1, 1)).HintStr.empty());
    // Ctrl held: the application's own answer stays.
    input->keyDown(wm::VK_CONTROL);
    EXPECT_EQ(Ask(Inside(1, 1)).HintStr, "default");
    input->keyUp(wm::VK_CONTROL);
    // Over the indicator or a column without tool tips: the standard answer.
    EXPECT_EQ(Ask(Inside(0, 1)).HintStr, "default");
    game()->SetToolTips(false);
    EXPECT_EQ(Ask(Inside(1, 1)).HintStr, "default");
    game()->SetToolTips(true);
    // A button shown always takes the right end of the cell: no tip over it, the tip beside it.
    game()->SetButtonStyle(cbsEllipsis);
    game()->SetAlwaysShowEditButton(true);
    const gdi::TRect cell = grid->CellRect(1, 1);
    EXPECT_TRUE(Ask({cell.Right - 3, cell.Top + 4}).HintStr.empty());
    EXPECT_FALSE(Ask({cell.Left + 3, cell.Top + 4}).HintStr.empty());
}

TEST_F(GridHintTest, ATitleHintShowsItsShortPartAndTipsShowAtOnce) {
    ShowGames();
    game()->Title()->Hint = "The game|The game whose draws these are";
    const gdi::TRect title = grid->CellRect(1, 0);
    const vcl::THintInfo info = Ask(Inside(1, 0));
    EXPECT_EQ(info.HintStr, "The game");
    EXPECT_EQ(info.CursorRect, title);
    // The pause: none over a cell of a column with tool tips, the application's elsewhere.
    auto pauseAt = [&](gdi::TPoint at) {
        input->moveTo(grid->Handle(), at);
        int pause = 7;
        grid->Perform(vcl::CM_HINTSHOWPAUSE, 0, reinterpret_cast<vcl::LPARAM>(&pause));
        return pause;
    };
    EXPECT_EQ(pauseAt(Inside(1, 1)), 0);
    EXPECT_EQ(pauseAt(Inside(1, 0)), application->HintPause) << "the title has a hint of its own";
    EXPECT_EQ(pauseAt(Inside(0, 1)), 7) << "the indicator leaves the pause alone";
}

TEST_F(GridHintTest, TheApplicationShowsTheTipOverTheCellAndAgainForTheNextCell) {
    ShowGames();
    game()->SetWidth(TextWidth(game()->Font(), "Pick 3") + 4);
    auto tipShows = [&] {
        vcl::THintWindow* tip = application->HintWindow();
        return tip && tip->HandleAllocated() && wm::IsWindowVisible(tip->Handle());
    };
    input->moveTo(grid->Handle(), Inside(1, 1));
    for (int guard = 0; guard < 20 && !tipShows(); ++guard) application->HandleMessage();
    ASSERT_TRUE(tipShows());
    vcl::THintWindow* tip = application->HintWindow();
    EXPECT_EQ(tip->ClassName(), "TToolTipsWindow");
    EXPECT_EQ(tip->Caption(), "Lotto 6/49 with the bonus ball drawn");
    gdi::TRect at;
    wm::GetWindowRect(tip->Handle(), &at);
    const gdi::TRect cell = grid->CellRect(1, 1);
    EXPECT_EQ((gdi::TPoint{at.Left, at.Top}), grid->ClientToScreen({cell.Left - 1, cell.Top - 1}));
    // The next row's text fits: the tip goes at once and does not come back there.
    auto idleTurns = [&](int turns) {
        app->backend().SetIdleHandler([&] { return wm::PostMessage(application->Handle(), wm::WM_NULL, 0, 0); });
        for (int i = 0; i < turns; ++i) application->HandleMessage();
        app->backend().SetIdleHandler(nullptr);
    };
    input->moveTo(grid->Handle(), Inside(1, 2));
    idleTurns(2);
    EXPECT_FALSE(tipShows());
    app->clock().Advance(application->HintPause * 2);
    idleTurns(5);
    EXPECT_FALSE(tipShows());
    // Back on the long name it shows again.
    input->moveTo(grid->Handle(), Inside(1, 1));
    for (int guard = 0; guard < 20 && !tipShows(); ++guard) application->HandleMessage();
    EXPECT_TRUE(tipShows());
}
