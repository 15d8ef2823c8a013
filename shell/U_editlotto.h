// The Edit Lottery dialog's unit: changing the sizes of a catalogue row. TfrmEditLotto (its description:
// U_editlotto.form) is made by the selection dialog's Edit button, shown modally and freed when it closes; it works on
// the current row of the data module's selottoQuery, the catalogue the selection dialog shows. EditLotteryRow is its
// logic on the texts of its lists.
//
// The dialog changes only the row: From (field 2), Match (field 3) and Bonus (field 4). The draw table, its name and
// "lottoset.ini" stay as they are, so the row must still fit its draw table afterwards: the Match and Bonus chosen
// must give the table's count of number fields.
#pragma once

#include "platform/vcl/Forms.h"

#include <string>

namespace vcl {
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
} // namespace vcl
class TLMDTextButton;

// The texts of the dialog's lists.
struct TEditLottery {
    std::string Match; // "3" to "8"
    std::string From;  // "15" to "59"
    std::string Bonus; // "0" to "2"
};

// Ok of the dialog: writes From, Match and Bonus into fields 2, 3 and 4 of the current catalogue row and posts it.
// Refused with a message, the row unchanged, when a list shows no choice (or the empty From), when the row's draw
// table cannot be opened, or when Match and Bonus do not give its count of number fields. True when the row was
// written.
bool EditLotteryRow(const TEditLottery& sizes);

class TfrmEditLotto : public vcl::TForm {
    VCL_CLASS(TfrmEditLotto, vcl::TForm)
public:
    explicit TfrmEditLotto(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TGroupBox* GroupBox1 = nullptr; // "Information:"
    vcl::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    vcl::TEdit* Edit1 = nullptr;              // "Lottery Name:", disabled
    vcl::TComboBox* ComboBox1 = nullptr;      // "Match:"
    vcl::TComboBox* ComboBox2 = nullptr;      // "From:"
    vcl::TComboBox* ComboBox3 = nullptr;      // "Bonus:", hidden with its label
    TLMDTextButton* LMDTextButton4 = nullptr; // "Ok"
    TLMDTextButton* LMDTextButton3 = nullptr; // "Close"

    // Shows the current catalogue row: the name is field 1, and each list chooses the entry equal to its field's
    // text (Match field 3, From field 2, Bonus field 4); a list without such an entry shows no choice.
    void FormShow(vcl::TObject* Sender);
    // Ok: EditLotteryRow on the lists' texts; the dialog closes once the row is written.
    void LMDTextButton4Click(vcl::TObject* Sender);
    void LMDTextButton3Click(vcl::TObject* Sender);
};
