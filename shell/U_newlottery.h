// The New Lottery dialog's unit: creating a game. TfrmNewLotto (its description: U_newlottery.form) is made by the
// selection dialog's New button, shown modally and freed when it closes; CreateNewLottery is its logic on the texts
// of its controls, and the dialog gives the focus where the result says.
//
// A new game gets its draw table in "lottery data", named by the game name, the Match and the From texts
// ("Jackpot" with Match 6 and From 49 gives Jackpot649), and a row in the catalogue of the chosen group. The name
// follows the rule the dialog states (a letter first, then letters and digits), and Match, From and Bonus must be
// values the dialog's lists offer, before anything is created: the name becomes a file name and part of SQL.
#pragma once

#include "platform/vcl/Forms.h"

#include <string>

namespace vcl {
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
} // namespace vcl
class TLMDTextButton;

// The texts of the dialog's controls.
struct TNewLottery {
    std::string Group;      // "United States" or "Other"
    std::string Country;    // "Country  or States:"
    std::string Name;       // "Lottery Name:"
    bool WithBonus = false; // "Lotto with Bonus" checked: the Bonus list is shown
    std::string Match;      // "3" to "8"
    std::string From;       // "15" to "59"
    std::string Bonus;      // "1" or "2"
};

enum class TNewLotteryResult {
    Created,        // the table and the catalogue row exist; the selection dialog shows its catalogue again
    CountryMissing, // the country is empty or blank: focus the country edit, no message
    CountryRefused, // the country is longer than the catalogue holds (a message was shown): select the country
    NameMissing,    // the name is empty: focus the name edit, no message
    NameRefused,    // the name breaks the rule or clashes with a table (a message was shown): select the name
    ChoiceRefused,  // Match, From or Bonus is not one the lists offer (a message was shown)
};

// Ok of the dialog: checks the entries, creates the draw table and appends the catalogue row. When the row cannot
// be appended the new table is dropped again, so a failed attempt leaves nothing behind; the engine's error is
// raised.
TNewLotteryResult CreateNewLottery(const TNewLottery& entries);
// The create statement of a draw table of Fields number fields:
// "create table Jackpot649(Dates date, PK1 char(2),PK2 char(2))".
std::string DrawTableStatement(const std::string& table, int fields);

class TfrmNewLotto : public vcl::TForm {
    VCL_CLASS(TfrmNewLotto, vcl::TForm)
public:
    explicit TfrmNewLotto(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TGroupBox* GroupBox1 = nullptr; // "Information:"
    vcl::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
                *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    vcl::TComboBox* ComboBox1 = nullptr;       // "Group:"
    vcl::TEdit* Edit1 = nullptr;               // "Country  or States:"
    vcl::TEdit* Edit2 = nullptr;               // "Lottery Name:"
    vcl::TRadioButton* RadioButton1 = nullptr; // "Lotto with no Bonus"
    vcl::TRadioButton* RadioButton2 = nullptr; // "Lotto with Bonus"
    vcl::TComboBox* ComboBox2 = nullptr;       // "Match:"
    vcl::TComboBox* ComboBox3 = nullptr;       // "From:"
    vcl::TComboBox* ComboBox4 = nullptr;       // "Bonus:", shown with "Lotto with Bonus"
    TLMDTextButton* LMDTextButton4 = nullptr;  // "Ok(&Y)"
    TLMDTextButton* LMDTextButton3 = nullptr;  // "Close(&N)"

    // The group list shows the group of the selection dialog's checked button.
    void FormShow(vcl::TObject* Sender);
    // The Bonus label and list hide with "Lotto with no Bonus" and show with "Lotto with Bonus".
    void RadioButton1Click(vcl::TObject* Sender);
    void RadioButton2Click(vcl::TObject* Sender);
    // Ok: CreateNewLottery on the entries; an empty or refused entry gets the focus (its text selected), a created
    // game closes the dialog.
    void LMDTextButton4Click(vcl::TObject* Sender);
    void LMDTextButton3Click(vcl::TObject* Sender);
};
