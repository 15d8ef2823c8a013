// The game-selection dialog's unit. Until the window layer exists, TFrmSelect holds the dialog's logic and the state
// of the controls it reads and writes: which group button is checked and the "Current Line" label. Choosing a game
// rewrites "lottoset.ini" from the catalogue's current row and loads that game; the rules that turn a row into the
// seven lines are in LotteryGame, the catalogue query in the data module.
#pragma once

#include "shell/U_FrmMain.h"

struct TCheckState {
    bool Checked = false;
};

class TFrmSelect {
public:
    TFrmSelect() = default;
    TFrmSelect(const TFrmSelect&) = delete;
    TFrmSelect& operator=(const TFrmSelect&) = delete;

    // Shows the current game's catalogue: checks "United States" when LotteryGroup is "1", otherwise "Other", and
    // runs that button's click.
    void FormShow();
    // Open the catalogue of their group in selottoQuery.
    void usRadioButtonClick();
    void ocRadioButtonClick();
    // Select: makes the catalogue's current row the current game. Writes the seven lines of "lottoset.ini" (a missing
    // or short file is completed), runs LoadLottery and closes the catalogue. The row is checked whole first: a row
    // that names no valid draw table, sizes the program does not handle, a draw table that is missing, damaged or has
    // other fields than the row's sizes is refused with a message naming it, and so is an empty catalogue; the
    // current game and "lottoset.ini" then stay as they were. Should the load fail all the same, "lottoset.ini" is
    // put back and the message shown. True when the game was selected (the dialog then closes).
    bool LMDTextButton2Click();
    // The group of the checked button: "1" for United States, "2" for Other.
    std::string CheckedGroup() const;

    TCheckState usRadioButton; // "United States"
    TCheckState ocRadioButton; // "Other"
    TCaptionText Label;        // "Current Line: " and the catalogue's record number

private:
    void ShowCatalogue(const std::string& group);
};

extern TFrmSelect* FrmSelect;
