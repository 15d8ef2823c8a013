// Creating a game (see U_newlottery.h).
#include "shell/U_newlottery.h"

#include "controls/LMDTextButton.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/LotteryGame.h"
#include "shell/U_FrmMain.h"
#include "controls/LMDRadioButton.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/U_SeLotto.h"

#include "U_newlottery.form.h"

namespace {

// A choice of one of the dialog's lists: the text as a number within the list's range, or 0.
int Newlottery_ListChoice(const std::string& text, int low, int high) {
    // The text itself later becomes part of the table name and the row, so " 5" is refused even
    // where 5 is in range. Returning 0 for no choice works only while low is above 0, which is why
    // the bonus is asked for from 1.
    int value = 0;
    return rtl::TryStrToInt(text, value) && value >= low && value <= high && rtl::Trim(text) == text ? value : 0;
}

} // namespace

// Builds one two-character column for each number of a drawing: table T with 2 fields gives
// "create table T(Dates date, PK1 char(2),PK2 char(2))". The pop_back removes the loop's last
// comma, so fields must be at least 1.
std::string DrawTableStatement(const std::string& table, int fields) {
    std::string sql = "create table " + table + "(Dates date, ";
    for (int i = 1; i <= fields; ++i) sql += "PK" + rtl::IntToStr(i) + " char(2),";
    sql.pop_back();
    return sql + ")";
}

// Checks the entries one after another and stops at the first that fails; the result tells the
// dialog which entry to return to. A missing country or name is reported by the result alone,
// while the refusals show a message first. Database errors are not turned into results but reach
// the caller as exceptions.
TNewLotteryResult CreateNewLottery(const TNewLottery& entries) {
    std::string country = rtl::Trim(entries.Country);
    if (country.empty()) return TNewLotteryResult::CountryMissing;
    if (entries.Name.empty()) return TNewLotteryResult::NameMissing;
    if (static_cast<int>(country.size()) > MaxRegionLength) {
        rtl::ShowUserMessage("Error!", "Country or States is too long for the catalogue!", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Error);
        return TNewLotteryResult::CountryRefused;
    }

    std::string name = rtl::Trim(entries.Name);
    if (!IsGameName(name)) {
        rtl::ShowUserMessage("Error!",
                             rtl::Format("Lottery Name must begin with a letter and hold only letters and digits, at "
                                         "most %d of them!",
                                         MaxGameNameLength),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return TNewLotteryResult::NameRefused;
    }
    int match = Newlottery_ListChoice(entries.Match, MinPickCount, MaxPickCount);
    int from = Newlottery_ListChoice(entries.From, MinMaxNumber, MaxMaxNumber);
    // Without a bonus this stays 0 and is no fault, so the test below looks at bonus only when
    // WithBonus is set.
    int bonus = entries.WithBonus ? Newlottery_ListChoice(entries.Bonus, 1, MaxBonusCount) : 0;
    if (match == 0 || from == 0 || (entries.WithBonus && bonus == 0)) {
        rtl::ShowUserMessage("Empty!", "Please choose Match, From and Bonus from their lists!", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Warning);
        return TNewLotteryResult::ChoiceRefused;
    }

    // Name "Lotto" with Match "6" and From "49" gives the table "Lotto649"; the catalogue row
    // written below holds "Lotto-649", the same text with a hyphen after the name.
    std::string table = name + entries.Match + entries.From;
    if (rtl::FileExists(AppDir + "lottery data/" + table + ".db")) {
        rtl::ShowUserMessage("Morvenna", "lottery Name clash, please replace other name!");
        return TNewLotteryResult::NameRefused;
    }

    // The dialog's own query on the draws database.
    db::TQuery q;
    q.DatabaseName = "ldData";
    // A query's result is read-only unless a live one is requested, and the Append below needs to
    // write to it.
    q.RequestLive = true;
    q.SQL().Add(DrawTableStatement(table, match + bonus));
    // Stays outside the try block: when the create itself fails, this call has made no table, and
    // the drop below must not run. With Match 5 and Bonus 1 the table gets PK1 to PK6.
    q.ExecSQL();
    try {
        q.SQL().Clear();
        q.SQL().Add("select * from " +
                    CatalogueTableOfGroup(entries.Group == "United States" ? UnitedStatesGroup : OtherCountriesGroup));
        q.Open();
        q.Append();
        q.Fields(0)->SetAsString(country);
        q.Fields(1)->SetAsString(name + "-" + entries.Match + entries.From);
        q.Fields(2)->SetAsString(entries.From);
        q.Fields(3)->SetAsString(entries.Match);
        // The Bonus list may still hold a text from before it was hidden, so WithBonus decides and
        // not the list.
        q.Fields(4)->SetAsString(entries.WithBonus ? entries.Bonus : "0");
        q.Post();
        q.Close();
    } catch (...) {
        // The new table is dropped when its row cannot be added. If its file stayed behind, the
        // clash check above would refuse the same name and sizes at the next try.
        q.Close();
        q.SQL().Clear();
        q.SQL().Add("drop table " + table);
        try {
            q.ExecSQL();
        } catch (const std::exception&) {
            // The first error is the one to show.
        }
        // The inner handler has ended by now, so this passes on the error that stopped the row,
        // even if the drop failed too.
        throw;
    }

    // The selection dialog shows its own group again, which need not be the new row's.
    if (FrmSelect) {
        // Running the checked button's click reopens the catalogue query, which brings a new row
        // of that group into the grid.
        if (FrmSelect->usRadioButton->Checked())
            FrmSelect->usRadioButtonClick();
        else
            FrmSelect->ocRadioButtonClick();
    }
    return TNewLotteryResult::Created;
}

// ---- the window -----------------------------------------------------------------------------------------------------

TfrmNewLotto::TfrmNewLotto(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_newlottery_form, "U_newlottery.form");
}

void TfrmNewLotto::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmNewLotto, GroupBox1, Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, ComboBox1,
               Edit1, Edit2, RadioButton1, RadioButton2, ComboBox2, ComboBox3, ComboBox4, LMDTextButton4,
               LMDTextButton3);
    VCL_METHODS(p, TfrmNewLotto, FormShow, RadioButton1Click, RadioButton2Click, LMDTextButton4Click,
                LMDTextButton3Click);
}

void TfrmNewLotto::FormShow(vcl::TObject*) {
    // With no selection dialog to ask, the first entry is preselected.
    const bool unitedStates = !FrmSelect || FrmSelect->usRadioButton->Checked();
    ComboBox1->SetItemIndex(unitedStates ? 0 : 1);
}

void TfrmNewLotto::RadioButton1Click(vcl::TObject*) {
    // Hiding the list does more than tidy the window: the Ok handler reads its visibility as
    // WithBonus.
    Label7->SetVisible(false);
    ComboBox4->SetVisible(false);
}

void TfrmNewLotto::RadioButton2Click(vcl::TObject*) {
    Label7->SetVisible(true);
    ComboBox4->SetVisible(true);
}

void TfrmNewLotto::LMDTextButton4Click(vcl::TObject*) {
    // The braces fill TNewLottery by position, so this order has to follow its declaration.
    const TNewLottery entries{ComboBox1->Text(), Edit1->Text(),     Edit2->Text(),    ComboBox4->Visible(),
                              ComboBox2->Text(), ComboBox3->Text(), ComboBox4->Text()};
    // A refused text is selected so that typing replaces it; a missing one has nothing to select.
    auto focus = [](vcl::TEdit* edit, bool select) {
        if (edit->CanFocus()) edit->SetFocus();
        if (select) edit->SelectAll();
    };
    switch (CreateNewLottery(entries)) {
    case TNewLotteryResult::Created: Close(); break;
    case TNewLotteryResult::CountryMissing: focus(Edit1, false); break;
    case TNewLotteryResult::CountryRefused: focus(Edit1, true); break;
    case TNewLotteryResult::NameMissing: focus(Edit2, false); break;
    case TNewLotteryResult::NameRefused: focus(Edit2, true); break;
    // The result does not say which list was at fault, so the focus stays where it is.
    case TNewLotteryResult::ChoiceRefused: break;
    }
}

void TfrmNewLotto::LMDTextButton3Click(vcl::TObject*) {
    Close();
}
