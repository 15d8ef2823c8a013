// The drawings editor's unit: the MDI child TFrmEdit (its description: U_nuEdit.form) and its logic on the data
// module's priQuery, the live query over the current game's draw table that the editor's grid shows:
//   FormShow            OpenDrawsForEditing
//   "Add "/"Add..."     AddDraw            "Insert"/"Insert..."  InsertDraw
//   "Delete"            DeleteCurrentDraw  (asks first)
//   "Save To Txt..."    SaveToTxt          (after the save dialog; SaveDrawsToText writes the file)
//   "Load From Txt"     LoadFromTxt        (after the open dialog)
// The draws text file's format and its checks are in DrawsTextFile.
//
// Loading replaces every draw of the game, so it checks the whole file first, names the first bad line and changes
// nothing then; it asks before replacing, and replaces in one transaction: the draws are never half replaced.
//
// A draw typed in the grid follows the rules of the draws text file too, so that Save To Txt writes what Load From
// Txt takes back: each typed text is checked before it is stored (a text the rules refuse is not stored, and the
// message names the field; the editor keeps what was typed), and a draw is posted only with its date. The checks are
// handlers of priQuery and its fields, installed by the editor's show, as is the one that tells the main window of
// every draw stored or deleted (TfrmMain::ReloadDraws: the total, the range lists and the caption follow at once; a
// load tells it once, with the default range and the dates it stored, TfrmMain::ShowLoadedDraws, so that a million
// draws are not read back from the table).
//   "Update"            UpdateDrawsAndEnd
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "shell/U_FrmMain.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gauge {
class TCGauge;
}
namespace rtl {
class ProgressSink;
}
namespace db {
class TDataSet;
class TField;
} // namespace db
namespace vcl {
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TSaveDialog;
class TSpeedButton;
} // namespace vcl
class TDBGridEh;
class TColumnEh;
class TLMDLabel;
class TLMDSimplePanel;

// The editor's show: priQuery holds "select * from " + DrawTable, open, on the newest (last) draw, and checks every
// draw typed into it (CheckedDrawText, CheckDrawBeforePost).
void OpenDrawsForEditing();

// The text typed into a field of a draw stored as the field stores it: the date field takes a date of the short
// date form (years 1900 to 9999) or the empty text; a number field takes the empty text or a number from 1 to
// MaxNumber of one or two digits, a single digit widened to two ("7" becomes "07"). Any other text raises
// rtl::EUserMessage (title "Error!") that names the field, and nothing is stored.
void StoreTypedDrawText(db::TField& field, std::string_view typed, int maxNumber);
// Before a draw is posted: its date is set and every number field holds the empty text or a number from 1 to
// MaxNumber. rtl::EUserMessage naming the first field that breaks this; the draw then stays in the editing state
// with what was typed, and nothing is stored.
void CheckDrawBeforePost(db::TDataSet& draw, int maxNumber);
// A new empty draw after the last / before the current one; it is stored when the user leaves it modified.
void AddDraw();
void InsertDraw();
// Asks "Delete current line?"; Yes deletes the current draw. True when a draw was deleted.
bool DeleteCurrentDraw();

// The name Save To Txt writes: the chosen name, with ".Txt" appended unless it ends in ".Txt" or ".txt".
std::string DrawsTextFileName(const std::string& chosen);
// Save To Txt after the dialog: asks before replacing an existing file, then writes. True when written.
bool SaveToTxt(const std::string& chosen);
// Writes every draw of priQuery, in its order, into the draws text file; the current draw stays current.
void SaveDrawsToText(const std::string& fileName);

// Load From Txt after the dialog: reads and checks the whole file (a bad line is named in a message and nothing
// changes), asks before replacing the game's draws, then replaces them all in one transaction. True when replaced;
// priQuery is then open on the new draws. While the draws are stored, priQuery's controls are off (a grid repainted
// for each of a million draws would take minutes) and Progress (when given) counts the draws stored. Dates (when
// given) receives the date texts of the draws stored, in the table's order, as the date field gives them; it is
// emptied when nothing was replaced.
bool LoadFromTxt(const std::string& fileName, rtl::ProgressSink* progress = nullptr,
                 std::vector<std::string>* dates = nullptr);

// "Update": starts the update program (AppDir + "data update.exe") and ends the program (the main window's
// TerminateApplication). An update program that is missing or cannot be started is named in a message instead, and
// the program goes on.
void UpdateDrawsAndEnd();

// ---- the window -----------------------------------------------------------------------------------------------------

// The drawings editor: made by the main window's Drawings command (and at start-up), shown maximized with the newest
// draw current; closing it clears DrawEditOpen and frees it. Enter moves one cell like Tab (the grid's own
// Enter-as-Tab); a double click graphs the clicked number column; the pop-up menu's copy and export items click the
// main window's Edit items of the same captions.
class TFrmEdit : public TEditMenuChild {
    VCL_CLASS(TFrmEdit, TEditMenuChild)
public:
    explicit TFrmEdit(vcl::TComponent* AOwner);
    ~TFrmEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDSimplePanel* LMDSimplePanel1 = nullptr; // fills the window and holds its controls; draws no frame
    vcl::TPanel* Panel1 = nullptr;
    TLMDLabel* LMDLabel = nullptr;       // RegionName + ": " + GameTitle
    gauge::TCGauge* LoadGauge = nullptr; // shown while Load From Txt stores the draws
    vcl::TPanel* Panel2 = nullptr;
    vcl::TSpeedButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton2 = nullptr,
                      *SpeedButton5 = nullptr, *SpeedButton4 = nullptr;
    TDBGridEh* DBGridEh = nullptr;
    vcl::TPopupMenu* editPopupMenu = nullptr;
    vcl::TMenuItem *CopyC1 = nullptr, *CopySelectedS1 = nullptr, *N1 = nullptr, *SaveGridToHtmlH1 = nullptr,
                   *SaveSelectedGridToHtmlH1 = nullptr, *N2 = nullptr, *SaveGridToTxtT1 = nullptr,
                   *SaveSelectedGridToTxtT1 = nullptr, *N3 = nullptr, *SaveGridToExcelE1 = nullptr,
                   *SaveSelectedGridToExcelE1 = nullptr, *N4 = nullptr, *SaveToTxt1 = nullptr, *LoadFromText1 = nullptr,
                   *N5 = nullptr, *Add1 = nullptr, *InsertDrawn1 = nullptr, *Delete1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;

    // The label, the draws (OpenDrawsForEditing: the newest current) and the column layout.
    void FormShow(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    // "Add " and "Add...": the first column selected, a new draw appended. "Insert": the first column selected, a
    // new draw before the current one; "Insert..." keeps the column.
    void SpeedButton1Click(vcl::TObject* Sender);
    void Add1Click(vcl::TObject* Sender);
    void SpeedButton3Click(vcl::TObject* Sender);
    void InsertDrawn1Click(vcl::TObject* Sender);
    // "Delete" and "Delete...": asks, then deletes the current draw.
    void SpeedButton2Click(vcl::TObject* Sender);
    void SaveToTxt1Click(vcl::TObject* Sender);
    void LoadFromText1Click(vcl::TObject* Sender);
    void SpeedButton5Click(vcl::TObject* Sender);
    void DBGridEhDblClick(vcl::TObject* Sender);
    // Enter needs nothing here: the grid moves one cell itself (dghEnterAsTab).
    void DBGridEhKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    void DBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                vcl::TGridDrawState State);

    // The date column 100 pixels wide, the others 50 with titles of size 8, the last BonusCount columns in blue.
    void ApplyColumnLayout();
};

extern TFrmEdit* FrmEdit;

// Makes the drawings editor (the main window's DrawingsEditor maker).
vcl::TForm* CreateDrawingsEditor(vcl::TComponent* Owner);

// The graph of a number column of the editor's grid: the graph window's unit fills it (its caption "Draws Graph").
extern std::function<void(TDBGridEh* Grid, int Column, const std::string& ColumnTitle)> ShowDrawsGraph;
