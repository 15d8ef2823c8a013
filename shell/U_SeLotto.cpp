// The game-selection dialog (see U_SeLotto.h).
#include "shell/U_SeLotto.h"

#include "controls/LMDDBBtn.h"
#include "controls/LMDRadioButton.h"
#include "controls/LMDSimplePanel.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_editlotto.h"
#include "shell/U_newlottery.h"

#include "U_SeLotto.form.h"

// Opens a catalogue table and turns its chosen row into the current game. A radio button's click
// opens its group's table in the data module's selottoQuery, which feeds the grid; the select
// buttons pass that query's current row through SelectCurrentGame. There the row and its draw
// table are checked, the settings file is rewritten and the main window loads from it. A
// successful choice closes selottoQuery, so the catalogue has to be opened again, as FormShow
// does, before the next one.
TFrmSelect* FrmSelect = nullptr;

TFrmSelect::TFrmSelect(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_SeLotto_form, "U_SeLotto.form");
    // The callback goes through the global FrmSelect and does not capture this, so a call that
    // comes after the destructor has cleared the pointer does nothing and touches no freed label.
    ShowCatalogueLine = [](int Line) {
        if (FrmSelect) FrmSelect->Label->SetCaption("Current Line: " + rtl::IntToStr(Line));
    };
}

TFrmSelect::~TFrmSelect() {
    // Only the instance the global names clears it; destroying another one leaves the pointer as
    // it is.
    if (FrmSelect == this) FrmSelect = nullptr;
}

void TFrmSelect::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TFrmSelect, LMDSimplePanel1, Label1, usRadioButton, ocRadioButton, DBGridEh, LMDDBNavigator1,
               LMDTextButton1, LMDTextButton2, LMDTextButton3, LMDTextButton4, LMDTextButton5, Label);
    VCL_METHODS(p, TFrmSelect, FormShow, usRadioButtonClick, ocRadioButtonClick, LMDTextButton2Click,
                LMDTextButton1Click, LMDTextButton4Click, LMDTextButton5Click, LMDTextButton3Click,
                DBGridEhDrawColumnCell);
}

void TFrmSelect::FormShow(vcl::TObject*) {
    // Checking a button runs its click, which shows its catalogue; the click is run once more as the dialog always
    // did, so the grid shows the current group whatever was checked before.
    if (LotteryGroup == UnitedStatesGroup) {
        usRadioButton->SetChecked(true);
        usRadioButtonClick();
    } else {
        ocRadioButton->SetChecked(true);
        ocRadioButtonClick();
    }
}

void TFrmSelect::usRadioButtonClick(vcl::TObject*) {
    ShowCatalogue(UnitedStatesGroup);
}

void TFrmSelect::ocRadioButtonClick(vcl::TObject*) {
    ShowCatalogue(OtherCountriesGroup);
}

std::string TFrmSelect::CheckedGroup() const {
    return usRadioButton->Checked() ? UnitedStatesGroup : OtherCountriesGroup;
}

void TFrmSelect::ShowCatalogue(const std::string& group) {
    db::TQuery& q = *DaModule->selottoQuery;
    // The old result is closed and the old text cleared first, because Add appends a line and
    // would leave two selects in one statement.
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("select * from " + CatalogueTableOfGroup(group));
    q.Open();
    // The catalogue's columns: the region under its field's name, then the game, From, Match and Bonus.
    static const struct {
        int Width;
        const char* Title;
    } kSelectColumns[] = {{80, nullptr}, {220, "Lettery"}, {70, "From"}, {50, "Match"}, {50, "Bonus"}};
    TDBGridColumnsEh& columns = *DBGridEh->Columns();
    // Both limits are needed: the width table ends at index 4, and a catalogue may show fewer
    // columns than that. Column 0 has a null title and keeps its caption, while column 1 becomes
    // 220 wide and is headed "Lettery".
    for (int i = 0; i < columns.Count() && i < 5; ++i) {
        columns.GetColumn(i)->SetWidth(kSelectColumns[i].Width);
        if (kSelectColumns[i].Title) columns.GetColumn(i)->Title()->SetCaption(kSelectColumns[i].Title);
    }
    // In the VCL SetFocus raises an error on a control that cannot take the focus, so that is
    // asked first.
    if (DBGridEh->CanFocus()) DBGridEh->SetFocus();
}

void TFrmSelect::DBGridEhDrawColumnCell(vcl::TObject*, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                        vcl::TGridDrawState State) {
    if (State.Contains(vcl::gdFocused)) DBGridEh->Canvas()->Brush()->SetColor(gdi::clGreen);
    DBGridEh->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TFrmSelect::LMDTextButton2Click(vcl::TObject*) {
    // A refused row leaves the dialog open, so another one can be chosen.
    if (SelectCurrentGame()) Close();
}

void TFrmSelect::LMDTextButton1Click(vcl::TObject*) {
    if (!SelectCurrentGame()) return;
    Close();
    if (frmMain) frmMain->ToolButton8->Click();
}

void TFrmSelect::LMDTextButton4Click(vcl::TObject*) {
    // Each click makes a fresh dialog; ShowModal holds this handler until it closes, and the
    // pointer then frees it.
    vcl::TObjectPtr<TfrmNewLotto> dialog(vcl::New<TfrmNewLotto>(this));
    dialog->ShowModal();
}

void TFrmSelect::LMDTextButton5Click(vcl::TObject*) {
    vcl::TObjectPtr<TfrmEditLotto> dialog(vcl::New<TfrmEditLotto>(this));
    dialog->ShowModal();
}

void TFrmSelect::LMDTextButton3Click(vcl::TObject*) {
    Close();
}

namespace {

void SeLotto_ShowError(const std::string& text) {
    rtl::ShowUserMessage("Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
}

// Why the row's draw table cannot serve its game (it is missing, damaged or has other fields); empty when it can.
std::string SeLotto_DrawTableOfRowFault(const TCatalogueRow& row) {
    // CatalogueRowFault must have accepted the row before this runs: the table name goes into the
    // SQL as it stands, and StrToInt raises on text that is no number. The table is opened in
    // loeditQuery so that selottoQuery stays on the row being checked.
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
        fault = rtl::Format("The drawings of the game '%s' cannot be opened: %s\nThe game was not changed.",
                            rtl::ShownName(row.Entry), e.Message);
    }
    q.Close();
    return fault;
}

} // namespace

bool TFrmSelect::SelectCurrentGame() {
    db::TQuery& q = *DaModule->selottoQuery;
    // Without an open catalogue or a row there is nothing to choose, and the method ends here with
    // no message.
    if (!q.Active() || q.IsEmpty()) return false;
    // A column the catalogue lacks reads as empty text, so a narrow table is judged by the row
    // check and does not cause an index error here.
    auto field = [&](int i) { return i < q.FieldCount() ? q.Fields(i)->AsString() : std::string(); };
    TCatalogueRow row{field(0), field(1), field(2), field(3), field(4)};
    std::string fault = CatalogueRowFault(row);
    if (fault.empty()) fault = SeLotto_DrawTableOfRowFault(row);
    if (!fault.empty()) {
        SeLotto_ShowError(fault);
        return false;
    }
    // The settings file is written before the load reads it; a load that fails all the same gets the old one back.
    const std::string settings = AppDir + LottoSetFileName;
    // An absent file and an empty one both give an empty old text. This flag tells them apart:
    // after a failed load the first case deletes the new file, the second writes the old text
    // back.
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
        // An EUserMessage brings its own message to show; the text of another error goes under the
        // title "Error!".
        if (const auto* message = dynamic_cast<const rtl::EUserMessage*>(&e))
            rtl::ShowUserMessage(message->Msg);
        else
            SeLotto_ShowError(e.Message);
        return false;
    }
    // Reached only on success. After a refusal the catalogue stays open and the grid keeps its
    // row.
    q.Close();
    return true;
}
