// Changing the sizes of a game (see U_editlotto.h).
#include "shell/U_editlotto.h"

#include "controls/LMDTextButton.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"

#include "U_editlotto.form.h"

namespace {

bool EditLotto_Refuse(const std::string& text) {
    rtl::ShowUserMessage("Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
    return false;
}

// The count of number fields of the row's draw table; raises the data layer's error when it cannot be opened.
int EditLotto_NumberFieldsOfTable(const std::string& table) {
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + table);
    q.Open();
    const int fields = q.FieldCount() - 1;
    q.Close();
    return fields;
}

// A list's text as one of its numbers from Low to High; -1 when it is none of them.
int EditLotto_Choice(const std::string& text, int low, int high) {
    int value = 0;
    return rtl::TryStrToInt(text, value) && value >= low && value <= high && rtl::Trim(text) == text ? value : -1;
}

} // namespace

bool EditLotteryRow(const TEditLottery& sizes) {
    db::TQuery& q = *DaModule->selottoQuery;
    if (!q.Active() || q.IsEmpty()) return false;
    const int match = EditLotto_Choice(sizes.Match, MinPickCount, MaxPickCount);
    const int from = EditLotto_Choice(sizes.From, MinMaxNumber, MaxMaxNumber);
    const int bonus = EditLotto_Choice(sizes.Bonus, 0, MaxBonusCount);
    if (match < 0 || from < 0 || bonus < 0)
        return EditLotto_Refuse("Please choose Match, From and Bonus from their lists!");
    const std::string entry = q.Fields(1)->AsString();
    const std::string table = DrawTableOfEntry(entry);
    if (!IsGameTableName(table))
        return EditLotto_Refuse(rtl::Format("The game '%s' has no valid drawings table name!", rtl::ShownName(entry)));
    int fields = 0;
    try {
        fields = EditLotto_NumberFieldsOfTable(table);
    } catch (const db::EDatabaseError& e) {
        return EditLotto_Refuse(
            rtl::Format("The drawings of the game '%s' cannot be opened: %s", rtl::ShownName(entry), e.Message));
    }
    if (match + bonus != fields)
        return EditLotto_Refuse(rtl::Format("The drawings table '%s' holds %d numbers a drawing: Match %s and Bonus %s "
                                            "would make %d. The game was not changed.",
                                            rtl::ShownName(table), fields, sizes.Match, sizes.Bonus, match + bonus));
    q.Edit();
    q.Fields(2)->SetAsString(sizes.From);
    q.Fields(3)->SetAsString(sizes.Match);
    q.Fields(4)->SetAsString(sizes.Bonus);
    q.Post();
    return true;
}

// ---- the window -----------------------------------------------------------------------------------------------------

TfrmEditLotto::TfrmEditLotto(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_editlotto_form, "U_editlotto.form");
}

void TfrmEditLotto::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmEditLotto, GroupBox1, Label1, Label2, Label3, Label4, Edit1, ComboBox1, ComboBox2, ComboBox3,
               LMDTextButton4, LMDTextButton3);
    VCL_METHODS(p, TfrmEditLotto, FormShow, LMDTextButton4Click, LMDTextButton3Click);
}

void TfrmEditLotto::FormShow(vcl::TObject*) {
    db::TQuery& q = *DaModule->selottoQuery;
    auto field = [&](int i) {
        return q.Active() && !q.IsEmpty() && i < q.FieldCount() ? q.Fields(i)->AsString() : std::string();
    };
    // The entry of exactly the field's text; the lists hold numbers only, so no other entry can stand for it.
    auto choose = [](vcl::TComboBox* list, const std::string& text) {
        int index = -1;
        for (int i = 0; i < list->Items()->Count() && index < 0; ++i)
            if (list->Items()->Strings(i) == text) index = i;
        list->SetItemIndex(index);
    };
    Edit1->SetText(field(1));
    choose(ComboBox1, field(3));
    choose(ComboBox2, field(2));
    choose(ComboBox3, field(4));
}

void TfrmEditLotto::LMDTextButton4Click(vcl::TObject*) {
    // The chosen entries: the hidden Bonus list has no window of its own to ask for its text.
    auto chosen = [](vcl::TComboBox* list) {
        const int index = list->ItemIndex();
        return index >= 0 && index < list->Items()->Count() ? list->Items()->Strings(index) : std::string();
    };
    if (EditLotteryRow({chosen(ComboBox1), chosen(ComboBox2), chosen(ComboBox3)})) Close();
}

void TfrmEditLotto::LMDTextButton3Click(vcl::TObject*) {
    Close();
}
