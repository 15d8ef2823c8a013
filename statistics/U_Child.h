// The statistics window's unit. Until the window layer exists TfrmSta holds the window's logic and the state of the
// controls it reads and writes: the page showing, the three option combos, the eight position boxes and the trend
// filter. What the window draws goes through two hooks it fills: ShowTable applies a built table's look to the page's
// grid, ApplyTrendFilter shows the trend grid's columns of the chosen filter. The builders are StatisticsBuilders,
// the graphs of the grids' columns U_chart.
//
// Pages (the index "mainset.ini" keeps in its line 1 and the main window's menu items choose):
//   0 Drawings Trend  1 Base  2 AC  3 Sum  4 Single-Digit  5 Number Groups  6 Past Drawings  7 Hot-Cold  8 Prime
//   9 Division Remainder  10 Multiple
// Every page's table is built whenever the page is shown, the ticked positions or its option change, or the draw
// range changes (the window puts its rebuild into the main window's range-change hook while it exists).
//
// "Num_Dis_Next.nxt" (game folder): the next-draw marks of the trend grid, one line of 2 x MaxNumber characters, two
// a number in number order: "==" for a number not marked, its two-digit text for one marked for the next draw.
#pragma once

#include "shell/U_FrmMain.h"
#include "statistics/StatisticsBuilders.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int StatisticsPageCount = 11;
enum TStatisticsPage : int {
    TrendPage = 0,
    BasePage = 1,
    ACPage = 2,
    SumPage = 3,
    UnitsPage = 4,
    GroupsPage = 5,
    PastDrawsPage = 6,
    HotColdPage = 7,
    PrimePage = 8,
    DivisorPage = 9,
    MultiplePage = 10,
};

// The text an option combo is set to when its page is shown, and the number a text that is no number stands for.
inline constexpr const char* DefaultStatOption = "3";
int StatOptionNumber(const std::string& comboText);

// The eight "Contain the position" boxes.
struct TStatPositionBoxes {
    std::array<bool, MaxStatPositions> Enabled{};
    std::array<bool, MaxStatPositions> Ticked{};
    bool operator==(const TStatPositionBoxes&) const = default;
};
// The boxes when the window is shown: box i + 1 is enabled for every drawn and bonus position i below 8, and ticked
// for the drawn ones; StatPositions is then the ticked positions.
TStatPositionBoxes StatPositionBoxesAtShow(int pickCount, int bonusCount);
// The positions of the ticked boxes, ascending (k for box k); no box need be ticked.
std::vector<int> TickedStatPositions(const std::array<bool, MaxStatPositions>& ticked);
// Whether a page's table depends on the ticked positions (every page but the trend and the hot-cold one).
bool PageUsesPositions(int page);

// The trend grid's filters and which of its number columns each shows: All every number, High those above
// MaxNumber / 2, Low the others, Odd and Even by parity (49 gives Low 1-24, High 25-49). Column 0, the date, always.
enum class TTrendFilter { All, High, Low, Odd, Even };
bool TrendNumberShown(TTrendFilter filter, int number, int maxNumber);
// The grid hint a filter sets ("All number distribute", "Big number distribute", ...).
std::string TrendGridHint(TTrendFilter filter);

// The page kept in line 1 of the game folder's "mainset.ini"; nothing when there is none to read.
std::optional<int> ReadStatisticsPage(const std::string& lotteryDir);
// Keeps the page in line 1 of an existing "mainset.ini" (false when there is none); raises the file error.
bool WriteStatisticsPage(const std::string& lotteryDir, int page);

// A click on the trend grid's cell of the current row of Table ("Numberdistribute", open) in Column: on the next-draw
// row (the row without a date) and a number column, toggles the cell's mark (empty or "==" becomes the number's
// two-digit text, anything else "==") and posts it, then writes "Num_Dis_Next.nxt" in GameFolder whole with the
// row's marks, an empty cell written "==" so that every number keeps its place in the line. A dated row or the date
// column changes nothing (false). A failed write raises the file error; the mark posted stays until the next build.
bool ToggleNextDrawMark(db::TQuery& table, int column, int maxNumber, const std::string& gameFolder);

class TfrmSta {
public:
    // The window exists: StatisticsOpen is set, the main window's draw-range bar shown, and the range change rebuilds
    // the page showing (without re-running the trend filter) through Main's RebuildStatisticsPage.
    explicit TfrmSta(TfrmMain& main);
    ~TfrmSta();
    TfrmSta(const TfrmSta&) = delete;
    TfrmSta& operator=(const TfrmSta&) = delete;

    // The show: sets the position boxes and StatPositions for the current game, then shows the page kept in
    // "mainset.ini" when it names a page other than the one showing (a failure to read it changes nothing).
    void FormShow();
    // A page shown (tab, menu, restored): pages 5, 6 and 9 first set their combo to "3" (a combo that changes runs
    // its change handler), then the page's table is built and shown; the trend page then re-applies its filter.
    // A failure of the trend page is swallowed; one of another page is raised (the page still shows).
    void PageShow(int page);
    // A trend filter chosen.
    void RadioButtonClick(TTrendFilter filter);
    // A position box clicked (its Ticked state already changed): closes the graph window, rebuilds StatPositions and
    // the page showing when its table depends on them.
    void baCheckBox1Click();
    // An option combo of page 5, 6 or 9 changed (its text already set): closes the graph window and rebuilds the page.
    void OptionChange(int page);
    // Closing: StatisticsOpen cleared, the draw-range bar hidden unless the ticket window is open, the page kept in
    // "mainset.ini". A page that cannot be kept is reported ("Error!", naming the file and the cause) and the close
    // goes on all the same.
    void FormClose();

    // Builds page Page's table with the window's options and positions; the look its grid gets.
    TStatGridLook BuildPage(int page);

    // The state of the window's controls.
    int ActivePage = TrendPage; // -1: no page (a "mainset.ini" line outside 0 to 10)
    std::string zoneListComboBox = DefaultStatOption;
    std::string pdListComboBox = DefaultStatOption;
    std::string divListComboBox = DefaultStatOption;
    TStatPositionBoxes PositionBoxes;
    TTrendFilter TrendFilter = TTrendFilter::All;

    // What the window does with a build.
    std::function<void(int page, const TStatGridLook& look)> ShowTable;
    std::function<void(TTrendFilter filter)> ApplyTrendFilter;
    // Closes the graph window when it is visible.
    std::function<void()> CloseGraphWindow;

private:
    void Rebuild(int page);
    std::string* OptionCombo(int page);
    TfrmMain& main_;
    bool closed_ = false;
};
