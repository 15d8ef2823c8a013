// The game-selection dialog's logic (see U_SeLotto.h).
#include "shell/U_SeLotto.h"

#include "platform/rtl/UserMessage.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"

TFrmSelect* FrmSelect = nullptr;

void TFrmSelect::FormShow() {
    bool unitedStates = LotteryGroup == UnitedStatesGroup;
    usRadioButton.Checked = unitedStates;
    ocRadioButton.Checked = !unitedStates;
    if (unitedStates)
        usRadioButtonClick();
    else
        ocRadioButtonClick();
}

void TFrmSelect::usRadioButtonClick() {
    usRadioButton.Checked = true;
    ocRadioButton.Checked = false;
    ShowCatalogue(UnitedStatesGroup);
}

void TFrmSelect::ocRadioButtonClick() {
    ocRadioButton.Checked = true;
    usRadioButton.Checked = false;
    ShowCatalogue(OtherCountriesGroup);
}

std::string TFrmSelect::CheckedGroup() const {
    return usRadioButton.Checked ? UnitedStatesGroup : OtherCountriesGroup;
}

void TFrmSelect::ShowCatalogue(const std::string& group) {
    db::TQuery& q = *DaModule->selottoQuery;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("select * from " + CatalogueTableOfGroup(group));
    q.Open();
}

bool TFrmSelect::LMDTextButton2Click() {
    db::TQuery& q = *DaModule->selottoQuery;
    if (!q.Active() || q.IsEmpty()) return false;
    auto field = [&](int i) { return i < q.FieldCount() ? q.Fields(i)->AsString() : std::string(); };
    TCatalogueRow row{field(0), field(1), field(2), field(3), field(4)};
    if (std::string fault = CatalogueRowFault(row); !fault.empty()) {
        rtl::ShowUserMessage("Error!", fault, rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    WriteLottoSet(AppDir + LottoSetFileName, LottoSetLinesOfRow(CheckedGroup(), row));
    q.Close();
    frmMain->LoadLottery();
    return true;
}
