// The Edit Lottery dialog's logic (see U_editlotto.h).
#include "shell/U_editlotto.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"

namespace {

void Fill(TRangeComboBox& list, int first, int last) {
    list.Items.Clear();
    for (int i = first; i <= last; ++i) list.Items.Add(rtl::IntToStr(i));
    list.ItemIndex = -1;
}

bool Refuse(const std::string& text) {
    rtl::ShowUserMessage("Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
    return false;
}

// The count of number fields of the row's draw table; raises the data layer's error when it cannot be opened.
int NumberFieldsOfTable(const std::string& table) {
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + table);
    q.Open();
    const int fields = q.FieldCount() - 1;
    q.Close();
    return fields;
}

} // namespace

TfrmEditLotto::TfrmEditLotto() {
    Fill(MatchComboBox, MinPickCount, MaxPickCount);
    Fill(FromComboBox, MinMaxNumber, MaxMaxNumber);
    FromComboBox.Items.Add("");
    Fill(BonusComboBox, 0, MaxBonusCount);
}

void TfrmEditLotto::FormShow() {
    db::TQuery& q = *DaModule->selottoQuery;
    auto field = [&](int i) {
        return q.Active() && !q.IsEmpty() && i < q.FieldCount() ? q.Fields(i)->AsString() : std::string();
    };
    LotteryName = field(1);
    MatchComboBox.SelectText(field(3));
    FromComboBox.SelectText(field(2));
    BonusComboBox.SelectText(field(4));
}

bool TfrmEditLotto::LMDTextButton4Click() {
    db::TQuery& q = *DaModule->selottoQuery;
    if (!q.Active() || q.IsEmpty()) return false;
    const std::string match = MatchComboBox.Text(), from = FromComboBox.Text(), bonus = BonusComboBox.Text();
    if (match.empty() || from.empty() || bonus.empty())
        return Refuse("Please choose Match, From and Bonus from their lists!");
    const std::string entry = q.Fields(1)->AsString();
    const std::string table = DrawTableOfEntry(entry);
    if (!IsGameTableName(table)) return Refuse(rtl::Format("The game '%s' has no valid drawings table name!", entry));
    int fields = 0;
    try {
        fields = NumberFieldsOfTable(table);
    } catch (const db::EDatabaseError& e) {
        return Refuse(rtl::Format("The drawings of the game '%s' cannot be opened: %s", entry, e.Message));
    }
    const int numbers = rtl::StrToInt(match) + rtl::StrToInt(bonus);
    if (numbers != fields)
        return Refuse(rtl::Format("The drawings table '%s' holds %d numbers a drawing: Match %s and Bonus %s would "
                                  "make %d. The game was not changed.",
                                  table, fields, match, bonus, numbers));
    q.Edit();
    q.Fields(2)->SetAsString(from);
    q.Fields(3)->SetAsString(match);
    q.Fields(4)->SetAsString(bonus);
    q.Post();
    return true;
}
