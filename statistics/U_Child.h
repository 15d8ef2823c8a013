// The statistics window's unit: the window TfrmSta (an MDI child of the main window, its description U_Child.form) with
// its eleven pages, their grids, the trend filters, the position boxes and the option combos, and the logic its
// handlers share. The tables come from StatisticsBuilders, the graphs of the grids' columns from U_chart; the graph
// window itself shows them through ShowGraphWindow.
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

#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "shell/U_FrmMain.h"
#include "statistics/GraphTotal.h"
#include "statistics/StatisticsBuilders.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
// The page the window opens on for a kept page: the page itself, -1 (no page selected until a tab or a menu item
// chooses one; closing then keeps -1) for a number that names no page, nothing (the page stays) when none is kept.
std::optional<int> StatisticsPageToOpen(std::optional<int> kept);
// Keeps the page in line 1 of an existing "mainset.ini" (false when there is none); raises the file error.
bool WriteStatisticsPage(const std::string& lotteryDir, int page);

// A click on the trend grid's cell of the current row of Table ("Numberdistribute", open) in Column: on the next-draw
// row (the row without a date) and a number column, toggles the cell's mark (empty or "==" becomes the number's
// two-digit text, anything else "==") and posts it, then writes "Num_Dis_Next.nxt" in GameFolder whole with the
// row's marks, an empty cell written "==" so that every number keeps its place in the line. A dated row or the date
// column changes nothing (false). A failed write raises the file error; the mark posted stays until the next build.
bool ToggleNextDrawMark(db::TQuery& table, int column, int maxNumber, const std::string& gameFolder);

// The text colour a value-coloured cell gets: its value 0 to 6 picks one of seven colours; any other value (a text
// that is no integer counts as 0) keeps the column's colour (StatKeepColor).
TStatColor StatValueColor(const std::string& cellText);
// The text colour a cell shows on its background: the colour itself where the two stand a contrast ratio of 4.5:1
// apart (their relative luminances plus 0.05, the lighter over the darker), else the colour lightened toward white on
// a dark background or darkened toward black on a light one until they do, so that it keeps its hue (green 1 on the
// green focused cell, a red hot number on the navy selection, fuchsia 4 on the pale yellow). Both are plain RGB
// colours.
TStatColor StatReadableTextColor(TStatColor text, TStatColor background);
inline constexpr TStatColor StatFocusedCellColor = 0x008000; // green: the background of the focused cell
inline constexpr TStatColor StatNextDrawRowColor = 0x000080; // maroon: the text of the trend grid's next-draw row
inline constexpr TStatColor StatHotNumberColor = 0x0000FF;   // red: the hot-cold grid's numbers of the last draw

// Shows a column's graph in the graph window (filled by the graph window's unit); a double click without it builds
// the graph table only.
extern std::function<void(const TGraphTotal& Graph)> ShowGraphWindow;

class TLMDCheckBox;
class TLMDLabel;
class TLMDListComboBox;
class TLMDPageControl;
class TLMDScrollBox;
class TLMDTabSheet;
class TDBGridEh;
class TColumnEh;
namespace vcl {
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSplitter;
} // namespace vcl

// The statistics window. Made by the main window's openers (RegisterStatisticsWindow fills its hooks); its
// description says visible, so it shows during its construction: the Drawings Trend page first, then FormShow
// selects the page kept in "mainset.ini". While it exists StatisticsOpen is set and the main window's range change
// rebuilds the page showing. Closed, it keeps its page in "mainset.ini" and frees itself.
class TfrmSta : public TEditMenuChild {
    VCL_CLASS(TfrmSta, TEditMenuChild)
public:
    explicit TfrmSta(vcl::TComponent* AOwner);
    ~TfrmSta() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- components ----
    TLMDPageControl* PageControl = nullptr;
    TLMDTabSheet *LMDTabSheet1 = nullptr, *bsLMDTabSheet = nullptr, *ACTabSheet = nullptr, *LMDTabSheet2 = nullptr,
                 *LMDTabSheet3 = nullptr, *LMDTabSheet4 = nullptr, *LMDTabSheet5 = nullptr, *LMDTabSheet6 = nullptr,
                 *LMDTabSheet7 = nullptr, *LMDTabSheet8 = nullptr, *LMDTabSheet9 = nullptr;
    TLMDScrollBox *LMDScrollBox1 = nullptr, *LMDScrollBox2 = nullptr, *LMDScrollBox3 = nullptr,
                  *LMDScrollBox4 = nullptr, *LMDScrollBox5 = nullptr, *LMDScrollBox6 = nullptr,
                  *LMDScrollBox7 = nullptr, *LMDScrollBox8 = nullptr, *LMDScrollBox9 = nullptr,
                  *LMDScrollBox10 = nullptr, *LMDScrollBox11 = nullptr;
    // The grids, page by page.
    TDBGridEh *ndDBGridEh = nullptr, *bsDBGridEh = nullptr, *ACDBGridEh = nullptr, *anDBGridEh = nullptr,
              *uoDBGridEh = nullptr, *zoDBGridEh = nullptr, *pdDBGridEh = nullptr, *chDBGridEh = nullptr,
              *pDBGridEh = nullptr, *divDBGridEh = nullptr, *mDBGridEh = nullptr;
    // The bottom bars, page by page (Panel20 of the hot-cold page stays empty).
    vcl::TPanel *Panel8 = nullptr, *baPanel = nullptr, *acPanel = nullptr, *anPanel = nullptr, *uoPanel = nullptr,
                *zoPanel = nullptr, *pdPanel = nullptr, *Panel20 = nullptr, *pPanel = nullptr, *divPanel = nullptr,
                *mPanel = nullptr;
    // The trend filters All, High, Low, Odd and Even.
    vcl::TRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                      *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    // The one row of position boxes, moved into the bar of the page shown.
    vcl::TPanel* posPanel = nullptr;
    TLMDCheckBox *baCheckBox1 = nullptr, *baCheckBox2 = nullptr, *baCheckBox3 = nullptr, *baCheckBox4 = nullptr,
                 *baCheckBox5 = nullptr, *baCheckBox6 = nullptr, *baCheckBox7 = nullptr, *baCheckBox8 = nullptr;
    TLMDLabel *LMDLabel1 = nullptr, *LMDLabel2 = nullptr, *LMDLabel3 = nullptr;
    TLMDListComboBox *zoneListComboBox = nullptr, *pdListComboBox = nullptr, *divListComboBox = nullptr;
    vcl::TMemo *ysMemo = nullptr, *mMemo = nullptr;
    vcl::TSplitter *Splitter1 = nullptr, *Splitter2 = nullptr;
    vcl::TPopupMenu* editPopupMenu = nullptr;
    vcl::TMenuItem *CopyC1 = nullptr, *CopySelectedS1 = nullptr, *N3 = nullptr, *SaveGridToHtmlH1 = nullptr,
                   *SaveSelectedGridToHtmlH1 = nullptr, *N4 = nullptr, *SaveGridToTxtT1 = nullptr,
                   *SaveSelectedGridToTxtT1 = nullptr, *N5 = nullptr, *SaveGridToExcelE1 = nullptr,
                   *SaveSelectedGridToExcelE1 = nullptr;

    // ---- the window ----
    // Sets the position boxes and StatPositions for the current game, then selects the page kept in "mainset.ini"
    // (StatisticsPageToOpen).
    void FormShow(vcl::TObject* Sender);
    // StatisticsOpen cleared, the draw-range bar hidden unless the ticket window is open, the page kept in an
    // existing "mainset.ini" (a file that cannot be written is said, "Error!", and the close goes on), the window
    // freed.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

    // ---- the pages shown: each builds its table; the per-draw pages first take posPanel into their bar, pages 5,
    // 6 and 9 set their combo to "3" (a combo that changes runs its change handler). The trend page then re-applies
    // its filter and swallows failures; another page's failure goes to the application's exception display.
    void LMDTabSheet1Show(vcl::TObject* Sender);
    void bsLMDTabSheetShow(vcl::TObject* Sender);
    void ACTabSheetShow(vcl::TObject* Sender);
    void LMDTabSheet2Show(vcl::TObject* Sender);
    void LMDTabSheet3Show(vcl::TObject* Sender);
    void LMDTabSheet4Show(vcl::TObject* Sender);
    void LMDTabSheet5Show(vcl::TObject* Sender);
    void LMDTabSheet6Show(vcl::TObject* Sender);
    void LMDTabSheet7Show(vcl::TObject* Sender);
    void LMDTabSheet8Show(vcl::TObject* Sender);
    void LMDTabSheet9Show(vcl::TObject* Sender);

    // ---- options ----
    // The trend filters: the number columns each shows (TrendNumberShown) and the grid's hint; All also gives the
    // number columns their titles and fonts again.
    void RadioButton1Click(vcl::TObject* Sender);
    void RadioButton2Click(vcl::TObject* Sender);
    void RadioButton3Click(vcl::TObject* Sender);
    void RadioButton4Click(vcl::TObject* Sender);
    void RadioButton5Click(vcl::TObject* Sender);
    // Any position box clicked: the graph window closes, StatPositions follows the ticked boxes and the page showing
    // is built again when its table depends on them.
    void baCheckBox1Click(vcl::TObject* Sender);
    // An option combo changed: the graph window closes and the combo's page is built again with its number.
    void zoneListComboBoxChange(vcl::TObject* Sender);
    void pdListComboBoxChange(vcl::TObject* Sender);
    void divListComboBoxChange(vcl::TObject* Sender);

    // ---- the grids ----
    // A click on the trend grid: on the next-draw row's number cells toggles the mark and rewrites the marks file.
    void ndDBGridEhCellClick(TColumnEh* Column);
    // The cell colours of each grid.
    void ndDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void bsDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void ACDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void anDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void uoDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void zoDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void pdDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void chDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                  vcl::TGridDrawState State);
    void pDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                 vcl::TGridDrawState State);
    void divDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                   vcl::TGridDrawState State);
    void mDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                 vcl::TGridDrawState State);
    // A double click: the graph of the grid's selected column, unless the grid refuses that column. The main
    // window's "Show Graph..." runs them too, with no sender.
    void bsDBGridEhDblClick(vcl::TObject* Sender);
    void ACDBGridEhDblClick(vcl::TObject* Sender);
    void anDBGridEhDblClick(vcl::TObject* Sender);
    void uoDBGridEhDblClick(vcl::TObject* Sender);
    void zoDBGridEhDblClick(vcl::TObject* Sender);
    void pdDBGridEhDblClick(vcl::TObject* Sender);
    void chDBGridEhDblClick(vcl::TObject* Sender);
    void pDBGridEhDblClick(vcl::TObject* Sender);
    void divDBGridEhDblClick(vcl::TObject* Sender);
    void mDBGridEhDblClick(vcl::TObject* Sender);

    // ---- what the main window and the tests use ----
    // The page showing (-1: none).
    int ActivePage() const;
    // The grid of a page (nullptr for a number that names no page).
    TDBGridEh* PageGrid(int page) const;
    // Builds page Page's table with the window's options and positions and shows it in the page's grid.
    void RebuildPage(int page);
    // The selected trend filter.
    TTrendFilter SelectedTrendFilter() const;

private:
    TStatGridLook Sta_BuildPage(int page);
    void Sta_ShowTable(int page, const TStatGridLook& look);
    void Sta_ShowPage(int page);
    void Sta_ApplyTrendFilter(TTrendFilter filter);
    void Sta_OptionChanged(int page);
    void Sta_CloseGraphWindow();
    void Sta_GraphColumn(int page, TDBGridEh* grid);
    // Paints one cell: the focused cell on green (when FocusGreen), the text in Color unless it is StatKeepColor.
    void Sta_DrawCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                      vcl::TGridDrawState State, bool FocusGreen, TStatColor Color);
    // Paints a cell of a value-coloured grid: the columns from FirstColumn on (and not beyond LastColumn) by value.
    void Sta_DrawValueCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                           vcl::TGridDrawState State, int FirstColumn, int LastColumn);
    bool closed_ = false;
    // The drawn numbers (not the bonus numbers) of the range's last draw, taken when the hot-cold table is built.
    std::vector<std::string> hotNumbers_;
};

extern TfrmSta* frmSta;

// Fills the main window's hooks for the statistics window: its making, its pages. The program calls it once before
// the main window's commands can run.
void RegisterStatisticsWindow();
