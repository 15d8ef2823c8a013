// The game-selection dialog's logic (see U_SeLotto.h).
#include "shell/U_SeLotto.h"

#include "platform/rtl/Files.h"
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

namespace {

void ShowError(const std::string& text) {
    rtl::ShowUserMessage("Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
}

// Why the row's draw table cannot serve its game (it is missing, damaged or has other fields); empty when it can.
std::string DrawTableOfRowFault(const TCatalogueRow& row) {
    const std::string table = DrawTableOfEntry(row.Entry);
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + table);
    std::string fault;
    try {
        q.Open();
        fault = DrawTableFault(q, table, rtl::StrToInt(row.PickCount), rtl::StrToInt(row.BonusCount),
                               rtl::StrToInt(row.MaxNumber));
    } catch (const db::EDatabaseError& e) {
        fault = rtl::Format("The drawings of the game '%s' cannot be opened: %s\nThe game was not changed.", row.Entry,
                            e.Message);
    }
    q.Close();
    return fault;
}

} // namespace

bool TFrmSelect::LMDTextButton2Click() {
    db::TQuery& q = *DaModule->selottoQuery;
    if (!q.Active() || q.IsEmpty()) return false;
    auto field = [&](int i) { return i < q.FieldCount() ? q.Fields(i)->AsString() : std::string(); };
    TCatalogueRow row{field(0), field(1), field(2), field(3), field(4)};
    std::string fault = CatalogueRowFault(row);
    if (fault.empty()) fault = DrawTableOfRowFault(row);
    if (!fault.empty()) {
        ShowError(fault);
        return false;
    }
    // The settings file is written before the load reads it; a load that fails all the same gets the old one back.
    const std::string settings = AppDir + LottoSetFileName;
    const bool hadSettings = rtl::FileExists(settings);
    const std::string old = hadSettings ? rtl::ReadWholeFile(settings) : std::string();
    WriteLottoSet(settings, LottoSetLinesOfRow(CheckedGroup(), row));
    try {
        frmMain->LoadLottery();
    } catch (const rtl::Exception& e) {
        if (hadSettings)
            rtl::WriteWholeFile(settings, old);
        else
            rtl::DeleteFile(settings);
        if (const auto* message = dynamic_cast<const rtl::EUserMessage*>(&e))
            rtl::ShowUserMessage(message->Msg);
        else
            ShowError(e.Message);
        return false;
    }
    q.Close();
    return true;
}
