// The Edit Lottery dialog's unit: changing the sizes of a catalogue row. Until the window layer exists TfrmEditLotto
// holds the dialog's logic and the state of its controls: the disabled name edit and the three lists. It works on
// the current row of the data module's selottoQuery, the catalogue the selection dialog shows.
//
// The dialog changes only the row: From (field 2), Match (field 3) and Bonus (field 4). The draw table, its name and
// "lottoset.ini" stay as they are, so the row must still fit its draw table afterwards: the Match and Bonus chosen
// must give the table's count of number fields.
#pragma once

#include "shell/U_FrmMain.h"

#include <string>

class TfrmEditLotto {
public:
    // Fills the lists: Match "3" to "8", From "15" to "59" and an empty entry last, Bonus "0" to "2".
    TfrmEditLotto();
    TfrmEditLotto(const TfrmEditLotto&) = delete;
    TfrmEditLotto& operator=(const TfrmEditLotto&) = delete;

    // Shows the current catalogue row: the name is field 1, and each list chooses the entry equal to its field's
    // text (Match field 3, From field 2, Bonus field 4); a list without such an entry shows no choice.
    void FormShow();
    // Ok: writes the From, Match and Bonus texts into fields 2, 3 and 4 of the current row and posts it. Refused
    // with a message, the row unchanged, when a list shows no choice (or the empty From), when the row's draw table
    // cannot be opened, or when Match and Bonus do not give its count of number fields. True when the row was
    // written (the dialog then closes).
    bool LMDTextButton4Click();

    std::string LotteryName;      // "Lottery Name:", disabled
    TRangeComboBox MatchComboBox; // "Match:"
    TRangeComboBox FromComboBox;  // "From:"
    TRangeComboBox BonusComboBox; // "Bonus:" (hidden)
};
