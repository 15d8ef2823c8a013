// The game-selection dialog's unit: TFrmSelect (its description: U_SeLotto.form), made at start-up before the data
// module (its grid and navigator name the module's catalogue data source, bound when the module is made) and shown
// modally by the main window's Lottery command. Choosing a game rewrites "lottoset.ini" from the catalogue's current
// row and loads that game; the rules that turn a row into the seven lines are in LotteryGame, the catalogue query in
// the data module.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

#include <string>

namespace vcl {
class TLabel;
} // namespace vcl
class TDBGridEh;
class TColumnEh;
class TLMDDBNavigator;
class TLMDRadioButton;
class TLMDSimplePanel;
class TLMDTextButton;

class TFrmSelect : public vcl::TForm {
    VCL_CLASS(TFrmSelect, vcl::TForm)
public:
    explicit TFrmSelect(vcl::TComponent* AOwner);
    ~TFrmSelect() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDSimplePanel* LMDSimplePanel1 = nullptr; // fills the dialog and holds its controls; draws no frame
    vcl::TLabel* Label1 = nullptr;              // "Please select a game:"
    TLMDRadioButton* usRadioButton = nullptr;   // "United States"
    TLMDRadioButton* ocRadioButton = nullptr;   // "Other"
    TDBGridEh* DBGridEh = nullptr;
    TLMDDBNavigator* LMDDBNavigator1 = nullptr; // First, Prior, Next, Last
    TLMDTextButton *LMDTextButton1 = nullptr, *LMDTextButton2 = nullptr, *LMDTextButton3 = nullptr,
                   *LMDTextButton4 = nullptr;
    TLMDTextButton* LMDTextButton5 = nullptr; // "Edit": never shown
    vcl::TLabel* Label = nullptr; // "Current Line: " and the catalogue's record number (below the client area)

    // Shows the current game's catalogue: checks "United States" when LotteryGroup is "1", otherwise "Other", and
    // runs that button's click.
    void FormShow(vcl::TObject* Sender = nullptr);
    // Open the catalogue of their group in selottoQuery, lay out its columns and give the grid the focus.
    void usRadioButtonClick(vcl::TObject* Sender = nullptr);
    void ocRadioButtonClick(vcl::TObject* Sender = nullptr);
    // "Select(&S)": SelectCurrentGame, then the dialog closes.
    void LMDTextButton2Click(vcl::TObject* Sender);
    // "Goto Drawings(&G)": Select, then the main window's Drawings button (the editor shows the chosen game).
    void LMDTextButton1Click(vcl::TObject* Sender);
    // "New(&N)": the New Lottery dialog, modally.
    void LMDTextButton4Click(vcl::TObject* Sender);
    // "Edit": the Edit Lottery dialog on the current row, modally.
    void LMDTextButton5Click(vcl::TObject* Sender);
    // "Close(&C)": closes without changing the game.
    void LMDTextButton3Click(vcl::TObject* Sender);
    // The focused cell on green, then the grid's own drawing.
    void DBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                vcl::TGridDrawState State);

    // Makes the catalogue's current row the current game. Writes the seven lines of "lottoset.ini" (a missing or
    // short file is completed), runs LoadLottery and closes the catalogue. The row is checked whole first: a row
    // that names no valid draw table, sizes the program does not handle, a draw table that is missing, damaged or has
    // other fields than the row's sizes is refused with a message naming it, and so is an empty catalogue; the
    // current game and "lottoset.ini" then stay as they were. Should the load fail all the same, "lottoset.ini" is
    // put back and the message shown. True when the game was selected.
    bool SelectCurrentGame();
    // The group of the checked button: "1" for United States, "2" for Other.
    std::string CheckedGroup() const;

private:
    void ShowCatalogue(const std::string& group);
};

extern TFrmSelect* FrmSelect;
