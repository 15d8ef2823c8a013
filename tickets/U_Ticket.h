// The ticket window TfrmTicket (its description: U_Ticket.form), an MDI child of the main window with five pages:
// Generate, Wheels, Hot-Cold-Prior, Filters and Check Winning. Here: the window's making, showing and closing, the
// pick edits of the Generate and Wheels pages with their keys and mouse, the pick counts, Random, the Generate
// buttons of both pages, the wheel formula list, the hidden "Compositor" buttons, Save As and the "Pick Panel"
// buttons that open the number picker (U_select).
//
// Not here: the engines (TicketFiles, Combinations, WheelTickets, TicketWindow: the files, generators and Save As
// behind the buttons) and the filter panel's logic (filters/). The window only reads its controls, calls them and
// shows what they give.
//
// Controls that come in families are found by their Tag and exact class name, walking the window's components in
// creation order: the Generate pick edits are Tags 1 to 50, the Wheels pick edits 51 to 85, the filter controls 301
// to 322. Their component names do not follow the Tags everywhere, so nothing finds them by name.
#pragma once

#include "filters/FilterPanel.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "shell/U_FrmMain.h"

#include "tickets/HotColdPrior.h"

#include <string>
#include <vector>

namespace vcl {
class TCheckListBox;
class TControl;
class TImage;
class TLabel;
class TMemo;
class TRadioButton;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TSaveDialog;
} // namespace vcl
namespace gauge {
class TCGauge;
}
namespace db {
class TQuery;
class TDataSource;
} // namespace db
class TDBGridEh;
class TLMDButton;
class TLMDCheckBox;
class TLMDComboBox;
class TLMDEdit;
class TLMDLabel;
class TLMDPageControl;
class TLMDScrollBox;
class TLMDSpinEdit;
class TLMDTabSheet;
class TLMDTextButton;

// The unit's globals: the chosen wheel formula table, empty at start; the drawing the Check Winning page checks
// against, its main numbers followed by its bonus numbers (emptied at every choice of a drawing).
extern std::string WheelName;
extern std::vector<int> WinningNumbers;

// The page indices of the window's page control.
inline constexpr int TicketGeneratePage = 0;
inline constexpr int TicketWheelsPage = 1;
inline constexpr int TicketHotColdPriorPage = 2;
inline constexpr int TicketFiltersPage = 3;
inline constexpr int TicketCheckWinningPage = 4;

// What the window shows in the main window's status label while a long command runs.
inline constexpr const char* TicketWorkingText = "Working... Please wait a minute!";

class TfrmTicket : public TEditMenuChild {
    VCL_CLASS(TfrmTicket, TEditMenuChild)
public:
    // Loads the description and writes the page files "Custom_Tickets.Txt", "Wheels_Tickets.Txt",
    // "Random_Tickets.Txt" and "Filters_Tickets.Txt" empty in the game folder where they are missing. The
    // description shows the window at once (its FormShow runs before the constructor's caller goes on), so a
    // command that opens the window on a page selects that page after the remembered one was restored.
    explicit TfrmTicket(vcl::TComponent* AOwner);
    ~TfrmTicket() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- components (the others are found by Tag) ----
    TLMDPageControl* PageControl = nullptr;
    TLMDTabSheet *ctTabSheet = nullptr, *wtTabSheet = nullptr, *rtTabSheet = nullptr, *FilterTabSheet = nullptr,
                 *LMDTabSheet4 = nullptr;
    TLMDScrollBox *LMDScrollBox1 = nullptr, *LMDScrollBox2 = nullptr, *LMDScrollBox3 = nullptr,
                  *LMDScrollBox4 = nullptr, *LMDScrollBox5 = nullptr;
    // Generate
    vcl::TLabel* CountLabel = nullptr;
    TDBGridEh* ctDBGridEh = nullptr;
    TLMDComboBox* seComboBox = nullptr;
    vcl::TPanel* Panel3 = nullptr;
    TLMDTextButton *LMDTextButton1 = nullptr, *LMDTextButton2 = nullptr, *LMDTextButton3 = nullptr,
                   *LMDTextButton13 = nullptr, *LMDTextButton19 = nullptr, *LMDTextButton22 = nullptr,
                   *LMDTextButton25 = nullptr;
    gauge::TCGauge* fuGauge = nullptr;
    vcl::TImage* Image1 = nullptr; // the window's picture, beside the picks
    // Wheels
    vcl::TLabel* count2Label = nullptr;
    TDBGridEh* ftDBGridEh = nullptr;
    TLMDComboBox *ftComboBox = nullptr, *jzComboBox = nullptr;
    TLMDLabel *LMDLabel3 = nullptr, *LMDLabel4 = nullptr, *LMDLabel5 = nullptr;
    vcl::TPanel* Panel4 = nullptr;
    TLMDTextButton *LMDTextButton4 = nullptr, *LMDTextButton5 = nullptr, *LMDTextButton6 = nullptr,
                   *LMDTextButton7 = nullptr, *LMDTextButton14 = nullptr, *LMDTextButton23 = nullptr,
                   *LMDTextButton24 = nullptr, *LMDTextButton28 = nullptr;
    gauge::TCGauge* ftGauge = nullptr;
    // Hot-Cold-Prior
    vcl::TLabel* stLabel = nullptr;
    TDBGridEh* stDBGridEh = nullptr;
    TLMDTextButton *LMDTextButton9 = nullptr, *LMDTextButton10 = nullptr, *LMDTextButton11 = nullptr,
                   *LMDTextButton12 = nullptr, *LMDTextButton15 = nullptr, *LMDTextButton26 = nullptr;
    gauge::TCGauge* stGauge = nullptr;
    vcl::TRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    vcl::TLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
    vcl::TCheckListBox *hotCheckListBox = nullptr, *coldCheckListBox = nullptr, *priorCheckListBox = nullptr;
    // Filters
    vcl::TLabel* filterLabel = nullptr;
    TDBGridEh* FilterDBGridEh = nullptr;
    TLMDPageControl* LMDPageControl1 = nullptr;
    TLMDCheckBox* rcCheckBox = nullptr;
    TLMDSpinEdit* rcEdit = nullptr;
    TLMDLabel* LMDLabel32 = nullptr;
    TLMDTextButton *LMDTextButton16 = nullptr, *LMDTextButton17 = nullptr, *LMDTextButton18 = nullptr,
                   *LMDTextButton20 = nullptr, *LMDTextButton21 = nullptr, *LMDTextButton27 = nullptr;
    gauge::TCGauge* fiGauge = nullptr;
    // Check Winning
    vcl::TLabel *Label11 = nullptr, *wtndLabel = nullptr, *wtsnLabel = nullptr, *Label14 = nullptr;
    TDBGridEh* wtctDBGridEh = nullptr;
    TLMDComboBox *wtsdComboBox = nullptr, *wtmdComboBox = nullptr;
    vcl::TMemo* winngsMemo = nullptr;
    TLMDButton *LMDButton1 = nullptr, *LMDButton2 = nullptr;
    gauge::TCGauge* ckGauge = nullptr;
    // The grid menu (attached to the five ticket grids), the filter page's menu and the file dialogs.
    vcl::TPopupMenu* editPopupMenu = nullptr;
    vcl::TMenuItem *CopyC1 = nullptr, *CopySelectedS1 = nullptr, *SaveGridToHtmlH1 = nullptr,
                   *SaveSelectedGridToHtmlH1 = nullptr, *SaveGridToTxtT1 = nullptr, *SaveSelectedGridToTxtT1 = nullptr,
                   *SaveGridToExcelE1 = nullptr, *SaveSelectedGridToExcelE1 = nullptr, *AddSpecialNumber1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TSaveDialog* SaveDialog = nullptr;
    vcl::TOpenDialog* OpenDialog = nullptr;

    // The picked texts of the last Generate (sorted on the Generate page, in edit order on the Wheels page).
    rtl::TStringList PickedNumbers;

    // ---- the window ----
    // Connects the ticket and wheel databases, fills the count combos, restores the picks of both pages, opens the
    // Generate and Filters tables, shows the ticket count, refreshes the draw range and restores the page kept in
    // "mainset.ini" (a failure of the last two is ignored).
    void FormShow(vcl::TObject* Sender = nullptr);
    // Keeps the picks ("Full_Number.ini", "Rotate_Number.ini"), the filter panel ("Filters.INI") and the page
    // (line 0 of "mainset.ini", when the file exists), disconnects the databases, hides the draw-range bar unless
    // the statistics window is open, and frees the window.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    // "Tickets Count : " and the Generate table's count, while the Generate page shows and its table is open.
    void UpdateTicketCount();

    // ---- pick edits and counts ----
    // Every TLMDEdit is visible exactly when its Tag is at most the Generate count (the other pages' edits too:
    // their pages show them again).
    void seComboBoxChange(vcl::TObject* Sender = nullptr);
    void ctTabSheetShow(vcl::TObject* Sender = nullptr);
    // "Random" of the Generate page: distinct numbers 01 .. MaxNumber, sorted, into the visible edits.
    void LMDTextButton1Click(vcl::TObject* Sender = nullptr);
    // A key typed into an edit that holds one character moves the focus to the visible edit of the next Tag; the
    // key still goes into the edit it was typed in.
    void LMDEdit1KeyPress(vcl::TObject* Sender, char32_t& Key);
    void LMDEdit51KeyPress(vcl::TObject* Sender, char32_t& Key);
    // Enter moves the focus on in tab order.
    void LMDEdit1KeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    // Leaving an edit that holds one character that is no digit shows "Error format!" and puts the focus back; the
    // next visible edit of the page gets its two characters selected.
    void LMDEdit1Exit(vcl::TObject* Sender);
    // The mouse on a visible edit: red font, the focus, both characters selected; leaving it: the font's colour back.
    void LMDEdit1MouseEnter(vcl::TObject* Sender);
    void LMDEdit1MouseExit(vcl::TObject* Sender);

    // ---- Generate ----
    // Writes every combination of the picks as "Custom_Tickets.Txt", imports it and shows it with its count.
    void LMDTextButton2Click(vcl::TObject* Sender = nullptr);

    // ---- Wheels ----
    // Shows the count's edits and lists the wheel formulas for it, none chosen.
    void ftComboBoxChange(vcl::TObject* Sender = nullptr);
    // A formula chosen: WheelName and the three guarantee lines.
    void jzComboBoxChange(vcl::TObject* Sender = nullptr);
    void wtTabSheetShow(vcl::TObject* Sender = nullptr);
    // Opens the Wheels page's table as it was last written, when it exists and is not open; true when it is open.
    bool OpenWheelsTable();
    // "Random" of the Wheels page: distinct numbers in the order drawn.
    void LMDTextButton6Click(vcl::TObject* Sender = nullptr);
    // Writes the chosen wheel of the picks as "Wheels_Tickets.Txt", imports it, then sorts the numbers of each line of
    // the file (the table keeps the order written).
    void LMDTextButton4Click(vcl::TObject* Sender = nullptr);
    // The hidden "Compositor" buttons: sort the numbers within each line of the Wheels file (the table is not
    // imported again) and of the Hot-Cold-Prior file (imported again).
    void LMDTextButton7Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton12Click(vcl::TObject* Sender = nullptr);

    // ---- Hot-Cold-Prior (U_Ticket_Hcp.cpp) ----
    // The page shown, and the draw range changed while it shows: the page's table and count, the three lists ranked
    // afresh over the draws of the range, a random choice of checks and the grid focused.
    void rtTabSheetShow(vcl::TObject* Sender = nullptr);
    // "Random": hot items / 3, cold / 6 and prior / 3 checked at random (repeats allowed), the rest unchecked.
    void LMDTextButton11Click(vcl::TObject* Sender = nullptr);
    // The radio buttons: the lists and their captions enabled for the dialog's tickets, disabled for smart ones.
    void RadioButton1Click(vcl::TObject* Sender = nullptr);
    void RadioButton2Click(vcl::TObject* Sender = nullptr);
    // "Generate": the hot-cold-prior dialog, or 100 smart tickets written, sorted and imported.
    void LMDTextButton9Click(vcl::TObject* Sender = nullptr);
    // Writes the tickets as "Random_Tickets.Txt", sorts the numbers of each and builds the page's table from the
    // file: file and table change together or not at all (ReplaceTicketPage). Shows the count.
    void ReplaceRandomTickets(const std::vector<std::vector<int>>& Tickets);
    // What the Hot-Cold-Prior dialog reads: the three lists with their check marks.
    THotColdPriorLists HotColdPriorLists() const;

    // ---- Check Winning (U_Ticket_Check.cpp) ----
    // The page shown: the draw dates of the game, the last one chosen (a failure there is ignored).
    void LMDTabSheet4Show(vcl::TObject* Sender = nullptr);
    // A drawing chosen: its numbers shown, the minimum offered afresh with none chosen.
    void wtsdComboBoxChange(vcl::TObject* Sender = nullptr);
    // A minimum chosen: "Please load tickets first!" without tickets, otherwise the check, its lines in the memo.
    void wtmdComboBoxChange(vcl::TObject* Sender = nullptr);
    // "Load Tickets(&L)": a ".Tck" file becomes the page's tickets.
    void LMDButton1Click(vcl::TObject* Sender = nullptr);

    // ---- bonus numbers and printing (U_Ticket_Print.cpp) ----
    // "Add Bonus Numbers...": the bonus dialog, then the active ticket page imported again however it closed.
    void AddSpecialNumber1Click(vcl::TObject* Sender = nullptr);
    // "Bonus" of the Generate and Wheels pages: the menu item's click (nothing while it is disabled).
    void LMDTextButton25Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton28Click(vcl::TObject* Sender = nullptr);
    // "Prints" of the four ticket pages: the page's tickets copied for printing, then a fresh print dialog.
    void LMDTextButton22Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton24Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton26Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton27Click(vcl::TObject* Sender = nullptr);
    // "Prints(&P)" of the Check Winning page: the memo's lines, then a fresh print dialog.
    void LMDButton2Click(vcl::TObject* Sender = nullptr);

    // ---- the Filters page (its commands, Default buttons and filtering run are elsewhere) ----
    // Each show: the position boxes for the page's file, its table and count, the condition edits shown again and
    // filled from "Filters.INI", the count of ticked filters, the bonus item, the permitted-failures edit, and the
    // draw range again; a failing step ends the show silently.
    void FilterTabSheetShow(vcl::TObject* Sender = nullptr);
    // A filter ticked or cleared: "Selected: " and the count of ticked filters.
    void LMDCheckBox1Click(vcl::TObject* Sender = nullptr);
    // "Max permit wrong": its edit enabled (and focused) while it is ticked.
    void rcCheckBoxClick(vcl::TObject* Sender = nullptr);

    // ---- the Filters page's commands (U_Ticket_Filters.cpp) ----
    vcl::TMenuItem *Saveascondition = nullptr, *Loadcocondition = nullptr, *Selectall1 = nullptr,
                   *Unselectall1 = nullptr, *Clearfilters1 = nullptr, *Alldefault1 = nullptr;
    vcl::TSaveDialog* filSaveDialog = nullptr;
    vcl::TOpenDialog* filOpenDialog = nullptr;
    static void DescribeFilterPage(vcl::TClassBuilder& p);
    // The page hidden or left: the panel into "Filters.INI".
    void FilterTabSheetHide(vcl::TObject* Sender = nullptr);
    void FilterTabSheetExit(vcl::TObject* Sender = nullptr);
    // The panel as its controls hold it. A line break pasted into a condition becomes a blank (in the edit too):
    // a condition file holds each condition on one line.
    FilterPanelState FilterPanel();
    void SetFilterPanel(const FilterPanelState& Panel);
    // Saves the panel into "Filters.INI"; a refusal is shown.
    void SaveFilterConditions();
    // The position boxes for the page's ticket file: enabled up to its numbers a line, the first PickCount ticked.
    void SetFilterPositionBoxes();
    // The "Contain the position" box 1 to 8.
    TLMDCheckBox* PositionBox(int Position) const;
    // Filter k's (1 to 22) condition edit, check box and Default or Edit button.
    TLMDEdit* FilterEdit(int Filter) const;
    TLMDCheckBox* FilterCheckBox(int Filter) const;
    vcl::TControl* FilterButton(int Filter) const;
    // The Default buttons of filters 1 to 19 (LMDDockButton18 is filter 20's Edit button, so filter 18's Default is
    // LMDDockButton19 and filter 19's LMDDockButton20), and all of them from the menu.
    void LMDDockButton1Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton2Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton3Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton4Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton5Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton6Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton7Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton8Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton9Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton10Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton11Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton12Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton13Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton14Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton15Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton16Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton17Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton19Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton20Click(vcl::TObject* Sender = nullptr);
    void Alldefault1Click(vcl::TObject* Sender = nullptr);
    // The Edit buttons: the rule editors of filters 20 (Number Groups), 21 (Must Contain) and 22 (position sums).
    void LMDDockButton18Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton21Click(vcl::TObject* Sender = nullptr);
    void LMDDockButton23Click(vcl::TObject* Sender = nullptr);
    // "Filters" of the Generate, Wheels and Hot-Cold-Prior pages: their tickets to the Filters page.
    void LMDTextButton3Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton5Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton10Click(vcl::TObject* Sender = nullptr);
    // "Load", "Save As" and "Menu" of the Filters page.
    void LMDTextButton21Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton20Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton16Click(vcl::TObject* Sender = nullptr);
    // The menu's items.
    void SaveasconditionClick(vcl::TObject* Sender = nullptr);
    void LoadcoconditionClick(vcl::TObject* Sender = nullptr);
    void Selectall1Click(vcl::TObject* Sender = nullptr);
    void Unselectall1Click(vcl::TObject* Sender = nullptr);
    void Clearfilters1Click(vcl::TObject* Sender = nullptr);
    // "Filtering Now!" and its undo "Cancel".
    void LMDTextButton17Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton18Click(vcl::TObject* Sender = nullptr);

    // ---- Save As ----
    void LMDTextButton13Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton14Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton15Click(vcl::TObject* Sender = nullptr);

    // ---- the number picker ----
    void LMDTextButton19Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton23Click(vcl::TObject* Sender = nullptr);

    // ---- the grid menu (its Edit items: TEditMenuChild) ----
    // "Add Bonus Numbers..." enabled on pages 0 to 3, disabled on the Check Winning page.
    void editPopupMenuPopup(vcl::TObject* Sender = nullptr);

    // ---- finding controls ----
    // The first TLMDEdit (exactly that class) of that Tag; nullptr when there is none.
    TLMDEdit* PickEdit(int Tag) const;
    // The visible TLMDEdits of Tags First to Last in component order.
    std::vector<TLMDEdit*> VisiblePickEdits(int First, int Last) const;
    int ActivePageIndex() const;
    void SetActivePageIndex(int Page);

private:
    // Runs a long command: the status label says "Working...", every window keeps painting while the command
    // reports progress (nothing else is handled until it ends), and the label is cleared however it ends. A user
    // message the command raises is shown; True when the command ran to its end.
    template <class F> bool RunTicketCommand(F&& Command);
    void SaveTicketPage(const char* PageFile, db::TQuery& PageTickets);
    void ShowHotColdPriorLists(const THotColdPriorLists& Lists);
    void PrintTicketPage(const char* PageFile, TDBGridEh* Grid);
    void ShowPrintDialog();
    void OpenPicker(int Page);
    // The Filters page (U_Ticket_Filters.cpp): a Default button's work, a page's tickets moved over, and the count.
    void FilterDefault(int Filter);
    void MoveToFilters(const char* PageFile, db::TQuery& PageTickets);
    void ShowFilterCount();
    // Leaves the ticket window's edits: a check that puts the focus back does not run the checks of the edits the
    // focus passes on its way back.
    bool restoringFocus_ = false;
};

extern TfrmTicket* frmTicket;

// Puts the ticket window into the main window's hooks: the window made by its menu commands and the Tickets button,
// its page chosen and read, and its Hot-Cold-Prior refresh on a range change.
void RegisterTicketWindow();
