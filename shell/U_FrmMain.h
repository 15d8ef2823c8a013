// The main window's unit: the program's globals (the application folder, the current game, the draw range, the
// window-open flags) and the main window's logic. The main window itself (menus, tool bar, the draw-range bar's
// controls) comes with the window layer; until then TfrmMain holds only its logic and the state of the controls that
// logic writes: the From and To boxes are plain item lists, the labels and the caption plain texts.
//
// What is here: the start-up steps that open no window (the alias set-up, loading the current game, the files
// written at start), LoadLottery, UpdateRangeDates and the range change. The game settings file and the name rule are
// in LotteryGame, the databases and queries in U_DaModal.
//
// Every other part of the program includes this header for the current game and reads the globals; only LoadLottery
// and the range change write them (and the Check Winning page writes RangeFrom).
#pragma once

#include "platform/rtl/Classes.h"

#include <functional>
#include <string>

// The application folder, ending with "/": every file of the program is named from it. Set by the main window's
// constructor from the folder the program was started for.
extern std::string AppDir;
// The current game, read from "lottoset.ini" by LoadLottery: empty texts and zeros until a game is loaded.
extern std::string LotteryDir;   // the game folder: AppDir + DrawTable + "/"
extern std::string LotteryGroup; // "1" for the catalogue "UnitedStates", "2" for "OtherCountris"
extern std::string RegionName;   // country or state
extern std::string DrawTable;    // the game's draw table in the draws database
extern int MaxNumber;            // highest ball number
extern int PickCount;            // numbers drawn per draw (and per ticket line)
extern int BonusCount;           // bonus numbers per draw
extern std::string GameTitle;
// The draw range as month/day/year without leading zeros ("1/5/2004"), the form the range query compares.
extern std::string RangeFrom;
extern std::string RangeTo;
// True while the statistics window, the ticket window or the drawings editor exists.
extern bool StatisticsOpen;
extern bool TicketsOpen;
extern bool DrawEditOpen;

// The six ticket files a new game folder receives, empty.
inline constexpr const char* GameFolderFiles[] = {"Custom_Tickets.Txt", "Filters_Tickets.Txt", "Random_Tickets.Txt",
                                                  "Wheels_Tickets.Txt", "Check_Winnings.Txt",  "Winnings_Tickets.Txt"};

// A drop-down list without typing, as the range logic sees it: the items and the chosen one. Choosing an item from
// code runs no change handler.
struct TRangeComboBox {
    rtl::TStringList Items;
    int ItemIndex = -1;
    // The chosen item's text; empty when nothing is chosen.
    std::string Text() const;
};

struct TCaptionText {
    std::string Caption;
};

struct TVisibleState {
    bool Visible = false;
};

class TfrmMain {
public:
    // Records AppDir. Runs before the data module exists and must not use it.
    TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // The start-up once the main window is first shown, less what needs windows: connects the draws database,
    // registers the tickets alias when missing, loads the current game, applies the range, writes "update" and, when
    // missing, the game folder's "mainset.ini". An exception leaves it at the failing step.
    void FormShow();
    // Loads the current game from "lottoset.ini", lists its draw dates in the From and To boxes, chooses the last 50
    // draws (or all when fewer), creates the game folder when missing and applies the range.
    void LoadLottery();
    // RangeFrom and RangeTo from the texts of the two boxes; nothing changes when either is empty.
    void UpdateRangeDates();
    // The range change: the change handler of both boxes, also run directly with no sender.
    void qhfrComboBoxChange();

    // The state of the window's controls that the logic writes.
    std::string Caption = "Morvenna";
    std::string Hint;
    TRangeComboBox qhfrComboBox; // From
    TRangeComboBox qhtoComboBox; // To
    TCaptionText DrawLabel;      // "Total Drawings:" and the game's draw count
    TCaptionText ABLabel;        // the draw count of the range
    TCaptionText workingLabel;   // status text of long ticket commands
    TVisibleState fwStatusBar;   // the draw-range bar: shown while the statistics or the ticket window exists

    // What a range change refreshes besides the range query. The windows that show range results are built on this
    // unit, so they hook themselves in here when they open: CloseGraphWindow closes the graph window when it is
    // visible; RefreshTicketRange runs while TicketsOpen (the ticket window re-runs its Hot-Cold-Prior page when that
    // page shows; any error of it is ignored); RebuildStatisticsPage runs while StatisticsOpen and rebuilds the page
    // that shows, with the texts of the From and To boxes.
    std::function<void()> CloseGraphWindow;
    std::function<void()> RefreshTicketRange;
    std::function<void(const std::string& from, const std::string& to)> RebuildStatisticsPage;
};

extern TfrmMain* frmMain;

// The file "update" in AppDir: the line "10001", written at every start for the update program.
void WriteUpdateFile();
// "mainset.ini" in LotteryDir with fifty lines "0", written only when missing.
void WriteMainSetWhenMissing();
// The game folder LotteryDir with its six empty ticket files, created only when the folder is missing.
void CreateGameFolderWhenMissing();
