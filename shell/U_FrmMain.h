// The main window's unit: the main window TfrmMain, the MDI frame of the program (its description: U_FrmMain.form).
//
// What is here: the main window's start-up steps (the alias set-up, loading the current game, the placement on a
// small screen, the files written at start, the drawings editor), LoadLottery, UpdateRangeDates and the range
// change, the commands that open and close child windows, the help, web and update commands (through the desktop's
// opener, rtl::Desktop) and "mainset.ini". The game settings file and the name rule are in LotteryGame, the
// databases and queries in U_DaModal, the start-up of the program in Morvenna.
//
// The globals themselves are in CurrentGame.h, which the engines include instead of this header; only LoadLottery and
// the range change write them (and the Check Winning page writes RangeFrom).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "shell/CurrentGame.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace db {
class TQuery;
}
namespace vcl {
class TCoolBar;
class TImageList;
class TLabel;
class TMainMenu;
class TMenuItem;
class TToolBar;
class TToolButton;
} // namespace vcl
class TALStatusBar;
class TLMDComboBox;
class TLMDInformationLabel;
class TLMDLabel;
class TLMDSimpleLabel;
class TLMDStatusBar;

// A child window of the main window: the statistics window, the ticket window or the drawings editor. Its flag says
// whether it exists; Window is its form variable, set when it is made and never cleared (look at the flag first).
// The statistics and ticket windows live in libraries that link this one, so their units fill Create (and SelectPage)
// when the program starts (InstallShellWindows does the drawings editor's); a test that leaves Create empty runs the
// main window without that window, and the commands that would open it do nothing.
struct TChildWindow {
    explicit TChildWindow(bool* open) : Open(open) {}
    bool* Open;
    vcl::TForm* Window = nullptr;
    // Makes the window with the main window as owner.
    std::function<vcl::TForm*(vcl::TComponent* Owner)> Create;
    // Shows page Page of the window (the statistics and ticket windows), and tells the page showing (-1: none).
    std::function<void(vcl::TForm* Window, int Page)> SelectPage;
    std::function<int(vcl::TForm* Window)> PageIndex;
};

extern TChildWindow StatisticsWindow; // flag StatisticsOpen
extern TChildWindow TicketWindow;     // flag TicketsOpen
extern TChildWindow DrawingsEditor;   // flag DrawEditOpen

// What the main window's commands start of windows and grids whose code lies outside this unit: InstallShellWindows
// (Morvenna.h) and the windows' libraries fill them at start; while one is empty, its commands do nothing (tests run
// the main window so). ShowGameSelection shows the game-selection dialog
// modally; SizeGraphWindow gives the graph window a height; GridExport writes a grid to a file the user names (all
// rows or the selected ones; kind 1 text, 2 spreadsheet, 3 HTML); GridCopy puts a grid's selected rows on the
// clipboard.
extern std::function<void()> ShowGameSelection;
extern std::function<void(int Height)> SizeGraphWindow;
extern std::function<void(vcl::TWinControl* Grid, bool Whole, int Kind)> GridExport;
extern std::function<void(vcl::TWinControl* Grid)> GridCopy;

// The grid the grid commands work on: of the open windows, in the order statistics window, ticket window, drawings
// editor, the first grid (a component of exactly the class "TDBGridEh") that has the focus; when none has it, the
// last grid of the last open window in that order; nullptr when there is no grid.
vcl::TWinControl* FindCommandGrid();

// The enabled states the Tickets menu's opening gives its items; nothing: the item keeps its state.
struct TTicketsMenuStates {
    std::optional<bool> AddBonusNumbers; // "Add Bonus Numbers..."
    std::optional<bool> Commands;        // "Smart...", "Generate...", "Add To Filters", "Save As...", "Prints..."
    std::optional<bool> BeginFilters;    // "Filtering Now..."
    std::optional<bool> CancelFilters;   // "Cancel Filtersing"
};
// With the ticket window open or not, the page it shows and whether its "Cancel" button is enabled: all off when it
// is closed or shows page 4; the bonus item and the commands on for pages 0 to 2; on page 3 the bonus item and
// "Filtering Now..." on and "Cancel Filtersing" as the button.
TTicketsMenuStates TicketsMenuStates(bool ticketsOpen, int page, bool cancelEnabled);

enum class TTicketCommand { Smart, Builder, AddToFilters, SaveAs, Prints, BeginFilters, CancelFilters };
// The ticket window's button a Tickets command clicks on the page showing; nullptr where that page has none.
const char* TicketCommandButton(TTicketCommand command, int page);
// The statistics grid of page 1 to 10 whose double-click shows its graph; nullptr for another page.
const char* StatisticsGraphGrid(int page);

// The main window: the MDI frame with the menu bar, the tool bar, the draw-range bar and the status bar
// (U_FrmMain.form). Its constructor runs before the data module exists; its first show completes the start-up.
class TfrmMain : public vcl::TForm {
    VCL_CLASS(TfrmMain, vcl::TForm)
public:
    // Loads the description, makes ShowHint the application's hint handler, records AppDir and empties
    // workingLabel. Uses nothing of the data module.
    explicit TfrmMain(vcl::TComponent* AOwner);
    ~TfrmMain() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- components ----
    // The menu bar (the Tickets menu hidden, its shortcuts live) and its items; separators N3 to N8.
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TMenuItem *N1 = nullptr, *LotteryN = nullptr, *DrawsN = nullptr, *N3 = nullptr, *N2 = nullptr,
                   *EditE1 = nullptr, *Copy1 = nullptr, *CopySelected1 = nullptr, *N4 = nullptr,
                   *SaveTicketsToHTML1 = nullptr, *SaveGridToHtmlH1 = nullptr, *SaveTicketsToTxt1 = nullptr,
                   *SaveSelectedGridToTxtT1 = nullptr, *SaveTicketsToExcelE1 = nullptr,
                   *SaveSelectedGridToExcelE1 = nullptr, *StatisticsA1 = nullptr, *Numberdistribute1 = nullptr,
                   *BaseAnalyze1 = nullptr, *ACAnalyze1 = nullptr, *NumberSumAnalyze1 = nullptr,
                   *UnitsOrderAnalyze1 = nullptr, *TheZoneAnalyze1 = nullptr, *PastDrawsAnalyze1 = nullptr,
                   *HotColdAnalyze1 = nullptr, *PrimeAnalyze1 = nullptr, *DivisorAnalyze1 = nullptr,
                   *MultipeAnalyze1 = nullptr, *N5 = nullptr, *ShowAnalyzeChart1 = nullptr, *BuildTicketT1 = nullptr,
                   *BuyTickets1 = nullptr, *N6 = nullptr, *FullWheel1 = nullptr, *RotateMatrix1 = nullptr,
                   *HotColdPrior1 = nullptr, *Filters1 = nullptr, *CheckforWinningTickets1 = nullptr,
                   *AddBonusNumbers1 = nullptr, *N7 = nullptr, *Smart1 = nullptr, *Builder1 = nullptr,
                   *AddToFilters1 = nullptr, *SaveAs1 = nullptr, *Prints1 = nullptr, *BeginFilters1 = nullptr,
                   *CancelFilters1 = nullptr, *WinNumbers1 = nullptr, *Drawings1 = nullptr,
                   *Drawingsonlineupdate1 = nullptr, *Winnings1 = nullptr, *NextWindows1 = nullptr,
                   *CloseWindows1 = nullptr, *CloseAllWindows1 = nullptr, *Helph1 = nullptr, *Help1 = nullptr,
                   *OnlineHelp1 = nullptr, *Softwareonlineupdate1 = nullptr, *Letterydrawingsonlineupdate1 = nullptr,
                   *BrasketWebSite1 = nullptr, *Fernhollow1 = nullptr, *N8 = nullptr, *About1 = nullptr;
    // The glyphs of the menus and the tool bar.
    vcl::TImageList* common_glyfx16 = nullptr;
    // The tool band with the flat tool bar; ToolButton3, 6, 4, 9, 10 and 12 are the separators.
    vcl::TCoolBar* CoolBar1 = nullptr;
    vcl::TToolBar* ToolBar1 = nullptr;
    vcl::TToolButton *ToolButton14 = nullptr, *ToolButton3 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr,
                     *ToolButton8 = nullptr, *ToolButton4 = nullptr, *ToolButton2 = nullptr, *ToolButton9 = nullptr,
                     *ToolButton1 = nullptr, *ToolButton10 = nullptr, *ToolButton7 = nullptr, *ToolButton12 = nullptr,
                     *ToolButton11 = nullptr;
    TALStatusBar* fwStatusBar = nullptr;  // the draw-range bar: shown while the statistics or the ticket window exists
    vcl::TLabel* DrawLabel = nullptr;     // "Total Drawings:" and the game's draw count
    vcl::TLabel* Label1 = nullptr;        // "From:"
    TLMDComboBox* qhfrComboBox = nullptr; // From
    vcl::TLabel* Label2 = nullptr;        // "To:"
    TLMDComboBox* qhtoComboBox = nullptr; // To
    TLMDLabel* workingLabel = nullptr;    // status text of long ticket commands, hidden
    vcl::TLabel* ABLabel = nullptr;       // the draw count of the range
    TLMDStatusBar* StatusBar = nullptr;
    TLMDSimpleLabel* LMDSimpleLabel1 = nullptr;           // the hint of the control under the mouse
    TLMDInformationLabel* LMDInformationLabel1 = nullptr; // the date
    TLMDInformationLabel* LMDInformationLabel2 = nullptr; // "Num:"
    TLMDInformationLabel* LMDInformationLabel3 = nullptr; // "Scroll:"
    TLMDInformationLabel* LMDInformationLabel4 = nullptr; // "Caps:"

    // ---- start-up and closing ----
    void FormCreate(vcl::TObject* Sender);
    // The start-up once the main window is first shown: connects the draws database, registers the tickets alias
    // when missing, loads the current game, places the window on an 800 x 600 screen, applies the range again,
    // writes "update", opens the drawings editor and writes the game folder's "mainset.ini" when missing. An
    // exception leaves it at the failing step (the application shows it; the window stays).
    void FormShow(vcl::TObject* Sender = nullptr);
    // Closes the children (errors swallowed); the close goes on and the program ends.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    // The application's hint handler: the status label shows the application's hint.
    void ShowHint(vcl::TObject* Sender);
    // Asks every MDI child and the graph window to close.
    void CloseAllChildren();

    // ---- the current game and the draw range ----
    // Loads the current game from "lottoset.ini", lists its draw dates in the From and To boxes, chooses the last 50
    // draws (or all when fewer), creates the game folder when missing, clears it of scratch files that killed runs
    // left behind and applies the range. The game's draw table is opened and checked (it must have the settings'
    // fields, DrawTableFault) before anything changes: a game that cannot be loaded raises, and the current game and
    // its range stay as they were. A draw without a date is no item of the boxes (it lies in no range).
    void LoadLottery();
    // The draws of the current game changed (the drawings editor added, changed, deleted or loaded them): the total,
    // the From and To lists and the caption follow at once. With KeepRange the chosen range stays when both its dates
    // are still there (a range that ran to the newest draw runs to the new newest one), else, and without KeepRange,
    // the default range is chosen as on loading the game; then the range is applied.
    void ReloadDraws(bool KeepRange);
    // The draws of the current game were replaced by a load that knows their dates (Dates: their texts in the
    // table's order, as the date field gives them, empty for a draw without a date): what ReloadDraws(false) does,
    // without reading the table again.
    void ShowLoadedDraws(const std::vector<std::string>& Dates);
    // RangeFrom and RangeTo from the texts of the two boxes; nothing changes when either is empty.
    void UpdateRangeDates();
    // The range change: the change handler of both boxes, also run directly with no sender.
    void qhfrComboBoxChange(vcl::TObject* Sender = nullptr);

    // What a range change refreshes besides the range query. The windows that show range results are built on this
    // unit, so they hook themselves in here when they open: CloseGraphWindow closes the graph window when it is
    // visible; RefreshTicketRange runs while TicketsOpen (the ticket window re-runs its Hot-Cold-Prior page when that
    // page shows; any error of it is ignored); RebuildStatisticsPage runs while StatisticsOpen and rebuilds the page
    // that shows, with the texts of the From and To boxes.
    std::function<void()> CloseGraphWindow;
    std::function<void()> RefreshTicketRange;
    std::function<void(const std::string& from, const std::string& to)> RebuildStatisticsPage;

    // ---- the child windows ----
    // Opens the statistics or the ticket window: closes the drawings editor, makes the window when it does not exist
    // (the draw-range bar shown, its flag set), selects Page (none when negative) and shows it in front.
    void OpenChildWindow(TChildWindow& child, int page);

    // ---- commands ----
    // "Select Lottery(&L) " and "Lottery": every child closes, the game-selection dialog shows, and the range is
    // applied again whatever was chosen.
    void LotteryNClick(vcl::TObject* Sender = nullptr);
    void ToolButton14Click(vcl::TObject* Sender = nullptr);
    // "Edit Drawings(&D)": clicks "Drawings".
    void DrawsNClick(vcl::TObject* Sender = nullptr);
    // The Edit menu opened (or one of its shortcuts): its items are enabled while a child window exists.
    void EditE1Click(vcl::TObject* Sender = nullptr);
    // "Copy(C)": Ctrl+C for the focused control (keys injected; the menu does not take them again).
    void Copy1Click(vcl::TObject* Sender = nullptr);
    void CopySelected1Click(vcl::TObject* Sender = nullptr);
    void SaveTicketsToHTML1Click(vcl::TObject* Sender = nullptr);
    void SaveGridToHtmlH1Click(vcl::TObject* Sender = nullptr);
    void SaveTicketsToTxt1Click(vcl::TObject* Sender = nullptr);
    void SaveSelectedGridToTxtT1Click(vcl::TObject* Sender = nullptr);
    void SaveTicketsToExcelE1Click(vcl::TObject* Sender = nullptr);
    void SaveSelectedGridToExcelE1Click(vcl::TObject* Sender = nullptr);
    // The statistics window on a page.
    void Numberdistribute1Click(vcl::TObject* Sender = nullptr);
    void BaseAnalyze1Click(vcl::TObject* Sender = nullptr);
    void ACAnalyze1Click(vcl::TObject* Sender = nullptr);
    void NumberSumAnalyze1Click(vcl::TObject* Sender = nullptr);
    void UnitsOrderAnalyze1Click(vcl::TObject* Sender = nullptr);
    void TheZoneAnalyze1Click(vcl::TObject* Sender = nullptr);
    void PastDrawsAnalyze1Click(vcl::TObject* Sender = nullptr);
    void HotColdAnalyze1Click(vcl::TObject* Sender = nullptr);
    void PrimeAnalyze1Click(vcl::TObject* Sender = nullptr);
    void DivisorAnalyze1Click(vcl::TObject* Sender = nullptr);
    void MultipeAnalyze1Click(vcl::TObject* Sender = nullptr);
    // "Show Graph...": the graph window half the screen high, then the graph of the statistics grid showing.
    void ShowAnalyzeChart1Click(vcl::TObject* Sender = nullptr);
    // The Tickets menu opened (or one of its shortcuts): the enabled states of TicketsMenuStates.
    void BuildTicketT1Click(vcl::TObject* Sender = nullptr);
    // The ticket window on a page (F5 to F9).
    void FullWheel1Click(vcl::TObject* Sender = nullptr);
    void RotateMatrix1Click(vcl::TObject* Sender = nullptr);
    void HotColdPrior1Click(vcl::TObject* Sender = nullptr);
    void Filters1Click(vcl::TObject* Sender = nullptr);
    void CheckforWinningTickets1Click(vcl::TObject* Sender = nullptr);
    // The ticket window's buttons of the page showing, and its "Add Bonus Numbers..." pop-up item.
    void Smart1Click(vcl::TObject* Sender = nullptr);
    void Builder1Click(vcl::TObject* Sender = nullptr);
    void AddToFilters1Click(vcl::TObject* Sender = nullptr);
    void SaveAs1Click(vcl::TObject* Sender = nullptr);
    void Prints1Click(vcl::TObject* Sender = nullptr);
    void BeginFilters1Click(vcl::TObject* Sender = nullptr);
    void CancelFilters1Click(vcl::TObject* Sender = nullptr);
    void AddBonusNumbers1Click(vcl::TObject* Sender = nullptr);
    // "Drawings" and "Drawings Edit": every child closes, then a new drawings editor opens as the only child.
    void ToolButton8Click(vcl::TObject* Sender = nullptr);
    // "Statistics": the statistics window on the page it keeps; nothing when the From box is empty.
    void ToolButton2Click(vcl::TObject* Sender = nullptr);
    // "Tickets": the ticket window on the page it keeps.
    void ToolButton1Click(vcl::TObject* Sender = nullptr);
    // "Close" and "Close Windows": the active child closes (when there is one).
    void ToolButton7Click(vcl::TObject* Sender = nullptr);
    void CloseWindows1Click(vcl::TObject* Sender = nullptr);
    void CloseAllWindows1Click(vcl::TObject* Sender = nullptr);
    void NextWindows1Click(vcl::TObject* Sender = nullptr);
    // "Exit(&E)": the main window closes and the program ends; the "Exit" button clicks it.
    void N2Click(vcl::TObject* Sender = nullptr);
    void ToolButton11Click(vcl::TObject* Sender = nullptr);

    // The help and web commands: each opens its target through the desktop's opener and expects nothing back. Help
    // says in a box when no help file is installed or no program can show it; a web address that "web.ini" does not
    // give shows nothing (a line goes to standard error).
    void Help1Click(vcl::TObject* Sender = nullptr);                 // "Help" (F1): AppDir + "help.chm", or why not
    void OnlineHelp1Click(vcl::TObject* Sender = nullptr);           // "Online Help": the maker's web site
    void Softwareonlineupdate1Click(vcl::TObject* Sender = nullptr); // "Software Update": the maker's download page
    void BrasketWebSite1Click(vcl::TObject* Sender = nullptr);       // "Morvenna Website"
    void Fernhollow1Click(vcl::TObject* Sender = nullptr);           // "Fernhollow ": the sibling product's web site
    void ToolButton5Click(vcl::TObject* Sender = nullptr);           // "Buy Tickets ": the online ticket shop
    // "About Ashcombe": the about box, modally.
    void About1Click(vcl::TObject* Sender = nullptr);
    // "Drawings online update" and "Update Now...": starts AppDir + "data update.exe", then closes the main window
    // (CloseMainWindow: the children close, the message loop is told to end) and ends the program
    // (TerminateApplication). An update program that is missing or cannot be started is named in a message and the
    // program goes on.
    void Letterydrawingsonlineupdate1Click(vcl::TObject* Sender = nullptr);
    // What the update command does to end the program: close the main window; end the application's loop.
    std::function<void()> CloseMainWindow;
    std::function<void()> TerminateApplication;

private:
    // Enables or disables the window's menu item of that name.
    void SetItemEnabled(const char* name, bool on);
    // Steps 4 to 6 of loading the game on the open query Q over the draw table: the total, the dates in both boxes,
    // the range (KeepFrom to KeepTo, or to the newest draw with ToNewest, when those dates are listed; else the
    // default range) and RangeFrom and RangeTo; Q is closed afterwards.
    void ListDrawDates(db::TQuery& Q, const std::string& KeepFrom, const std::string& KeepTo, bool ToNewest = false);
    // The same steps on the dates of every draw, in the table's order (empty for a draw without a date).
    void ListDates(const std::vector<std::string>& Dates, const std::string& KeepFrom, const std::string& KeepTo,
                   bool ToNewest);
};

extern TfrmMain* frmMain;

// A child window of the main window whose grid menu repeats the main window's Edit commands: each item clicks the
// main window's Edit item of the same command (nothing happens while there is no main window).
class TEditMenuChild : public vcl::TForm {
    VCL_CLASS(TEditMenuChild, vcl::TForm)

public:
    explicit TEditMenuChild(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);

    void CopyC1Click(vcl::TObject* Sender = nullptr);
    void CopySelectedS1Click(vcl::TObject* Sender = nullptr);
    void SaveGridToHtmlH1Click(vcl::TObject* Sender = nullptr);
    void SaveSelectedGridToHtmlH1Click(vcl::TObject* Sender = nullptr);
    void SaveGridToTxtT1Click(vcl::TObject* Sender = nullptr);
    void SaveSelectedGridToTxtT1Click(vcl::TObject* Sender = nullptr);
    void SaveGridToExcelE1Click(vcl::TObject* Sender = nullptr);
    void SaveSelectedGridToExcelE1Click(vcl::TObject* Sender = nullptr);
};

// The file "update" in AppDir: the line "10001", written at every start for the update program.
void WriteUpdateFile();
// Starts AppDir + "data update.exe" through the desktop's opener; nothing comes back once it runs. False, after a
// message ("Error!") that says so, when the program is not installed or cannot be started.
bool LaunchUpdateProgram();
