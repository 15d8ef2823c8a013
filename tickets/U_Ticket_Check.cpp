// The ticket window's Check Winning page (see U_Ticket.h): the loaded tickets, the drawing chosen by its date, the
// minimum of matches that runs the check and the memo of the lines that passed. The loading, the drawing's numbers
// and the check itself are the engine's (WinningsCheck); the page shows what they give.
#include "tickets/U_Ticket.h"

#include "controls/LMDCustomButton.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Dialogs.h"
#include "shell/U_DaModal.h"
#include "tickets/U_TicketPrivate.h"
#include "tickets/WinningsCheck.h"

std::vector<int> WinningNumbers;

namespace {

// The drawing chosen last; the check compares its main and bonus numbers apart.
TWinningDrawing CheckPage_Drawing;

} // namespace

void TfrmTicket::LMDTabSheet4Show(vcl::TObject*) {
    // 1-3. The catalogue, and the tickets loaded before (also in an earlier run) shown again.
    DaModule->selottoQuery->Open();
    wtsdComboBox->Items()->Clear();
    if (rtl::FileExists(LotteryDir + CheckWinningsTable + ".db") &&
        OpenTicketTable(*DaModule->checkwinTable, CheckWinningsTable, LotteryDir + CheckWinningsFile, PickCount))
        Label11->SetCaption("Total Lines (" + Ticket_CountText(*DaModule->checkwinTable) + "):");
    // 4-5. The game's draw dates, the last one chosen; a game without drawings leaves the page as it is.
    if (frmMain && frmMain->qhfrComboBox) wtsdComboBox->Items()->Assign(*frmMain->qhfrComboBox->Items());
    try {
        wtsdComboBox->SetItemIndex(wtsdComboBox->Items()->Count() - 1);
        wtsdComboBoxChange();
    } catch (const std::exception&) {
    }
}

void TfrmTicket::wtsdComboBoxChange(vcl::TObject*) {
    WinningNumbers.clear();
    CheckPage_Drawing =
        ReadWinningDrawing(*DaModule->tmpQuery, DrawTable, Ticket_ComboText(wtsdComboBox), PickCount, BonusCount);
    WinningNumbers = CheckPage_Drawing.WinningNumbers();
    wtsnLabel->SetVisible(BonusCount > 0);
    wtndLabel->SetCaption("Win Numbers:" + CheckPage_Drawing.MainText);
    if (wtsnLabel->Visible()) wtsnLabel->SetCaption("Bonus Number:" + CheckPage_Drawing.BonusText);
    // The minimum is chosen again for every drawing.
    wtmdComboBox->Items()->Clear();
    for (const std::string& choice : MinimumMatchChoices(PickCount, BonusCount)) wtmdComboBox->Items()->Add(choice);
    wtmdComboBox->SetItemIndex(-1);
}

void TfrmTicket::wtmdComboBoxChange(vcl::TObject*) {
    db::TDataSource* source = wtctDBGridEh->GetDataSource();
    if (!source || !source->DataSet() || !source->DataSet()->Active()) {
        vcl::ShowMessage("Please load tickets first!");
        if (LMDButton1->CanFocus()) LMDButton1->SetFocus();
        return;
    }
    const std::string minimum = Ticket_ComboText(wtmdComboBox);
    if (minimum.empty()) return;
    winngsMemo->Lines()->Clear();
    TicketRun_Progress progress(ckGauge);
    const bool checked = RunTicketCommand([&] {
        RunWinningsCheck(LotteryDir, CheckPage_Drawing, rtl::StrToIntDef(minimum, 0), PickCount, BonusCount, &progress);
    });
    if (!checked) return;
    winngsMemo->Lines()->LoadFromFile(LotteryDir + PassedLinesFile);
    Label14->SetCaption("Passed Tickets(" + rtl::IntToStr(winngsMemo->Lines()->Count()) + "):");
}

void TfrmTicket::LMDButton1Click(vcl::TObject*) {
    // The game folder, where Save As keeps the tickets.
    OpenDialog->InitialDir = LotteryDir;
    if (!OpenDialog->Execute()) return;
    db::TQuery& table = *DaModule->checkwinTable;
    RunTicketCommand([&] {
        wtctDBGridEh->SetDataSource(nullptr);
        struct GridBound {
            TfrmTicket* w;
            ~GridBound() { w->wtctDBGridEh->SetDataSource(DaModule->checkwinDataSource); }
        } bound{this};
        TicketRun_GaugeShown shown(ckGauge);
        TicketRun_Progress progress(ckGauge);
        LoadWinningsTickets(OpenDialog->FileName, LotteryDir, table, &progress, PickCount);
    });
    if (table.Active()) Label11->SetCaption("Total Lines (" + Ticket_CountText(table) + "):");
}
