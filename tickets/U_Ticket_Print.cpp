// The ticket window's bonus numbers and printing (see U_Ticket.h): "Add Bonus Numbers..." and the "Bonus" buttons
// that click it, the "Prints" buttons of the four ticket pages and "Prints(&P)" of the Check Winning page. The
// dialogs are U_Addnumber and U_preset; the file work is the engines' (BonusNumbers, PrintLayout).
#include "tickets/U_Ticket.h"

#include "controls/LMDTextButton.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Menus.h"
#include "shell/CurrentGame.h"
#include "shell/U_DaModal.h"
#include "tickets/U_Addnumber.h"
#include "tickets/U_TicketPrivate.h"
#include "tickets/PrintLayout.h"
#include "tickets/U_preset.h"

namespace {

// What the bonus numbers touch of a ticket page: its file, its table and how the page shows it.
struct TicketPrint_Page {
    const char* File;
    const char* Table;
    db::TQuery* Query;
    TDBGridEh* Grid;
    db::TDataSource* Source;
    gauge::TCGauge* Gauge;
    vcl::TLabel* Count;
};

} // namespace

void TfrmTicket::AddSpecialNumber1Click(vcl::TObject*) {
    if (!AddSpecialNumber1->Enabled()) return;
    ShowBonusNumbersDialog();
    // However the dialog closed, the active ticket page shows its file again.
    const TicketPrint_Page pages[] = {
        {CustomTicketsFile, CustomTicketsTable, DaModule->ctTable, ctDBGridEh, DaModule->ctDataSource, fuGauge,
         CountLabel},
        {WheelsTicketsFile, WheelsTicketsTable, DaModule->ftTable, ftDBGridEh, DaModule->ftDataSource, ftGauge,
         count2Label},
        {RandomTicketsFile, RandomTicketsTable, DaModule->stTable, stDBGridEh, DaModule->stDataSource, stGauge,
         stLabel},
        {FiltersTicketsFile, FiltersTicketsTable, DaModule->filterTable, FilterDBGridEh, DaModule->filterDataSource,
         fiGauge, filterLabel},
    };
    const int page = ActivePageIndex();
    if (page < 0 || page > TicketFiltersPage) return;
    const TicketPrint_Page& p = pages[page];
    const bool imported =
        RunTicketCommand([&] { Ticket_ImportPage(p.Grid, p.Source, p.Gauge, LotteryDir + p.File, *p.Query, p.Table); });
    if (!p.Query->Active()) OpenTicketTable(*p.Query, p.Table, LotteryDir + p.File, PickCount);
    if (imported || p.Query->Active()) p.Count->SetCaption("Tickets Count: " + Ticket_CountText(*p.Query));
}

namespace {

// The pages' "Bonus" buttons: the pop-up item, or a word why there is nothing to add (a button that visibly does
// nothing looks broken).
void TicketPrint_BonusButton(vcl::TMenuItem& item) {
    if (BonusCount == 0) {
        rtl::ShowUserMessage("Hint!", "This game draws no bonus numbers, so there are none to add.",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
        return;
    }
    item.Click();
}

} // namespace

void TfrmTicket::LMDTextButton25Click(vcl::TObject*) {
    TicketPrint_BonusButton(*AddSpecialNumber1);
}
void TfrmTicket::LMDTextButton28Click(vcl::TObject*) {
    TicketPrint_BonusButton(*AddSpecialNumber1);
}

void TfrmTicket::ShowPrintDialog() {
    vcl::TObjectPtr<TF_preset> dialog(vcl::New<TF_preset>(this));
    F_preset = dialog.get();
    dialog->ShowModal();
}

void TfrmTicket::PrintTicketPage(const char* PageFile, TDBGridEh* Grid) {
    db::TDataSource* source = Grid->GetDataSource();
    db::TDataSet* tickets = source ? source->DataSet() : nullptr;
    if (!tickets) return;
    // A copy that fails is said, and no older "tmp_print.txt" is printed for this page's tickets.
    if (!RunTicketCommand([&] { CopyTicketsForPrint(LotteryDir, PageFile, *tickets); })) return;
    ShowPrintDialog();
}

void TfrmTicket::LMDTextButton22Click(vcl::TObject*) {
    PrintTicketPage(CustomTicketsFile, ctDBGridEh);
}
void TfrmTicket::LMDTextButton24Click(vcl::TObject*) {
    PrintTicketPage(WheelsTicketsFile, ftDBGridEh);
}
void TfrmTicket::LMDTextButton26Click(vcl::TObject*) {
    PrintTicketPage(RandomTicketsFile, stDBGridEh);
}
void TfrmTicket::LMDTextButton27Click(vcl::TObject*) {
    PrintTicketPage(FiltersTicketsFile, FilterDBGridEh);
}

void TfrmTicket::LMDButton2Click(vcl::TObject*) {
    SaveWinningsForPrint(LotteryDir, winngsMemo->Lines()->ToVector());
    ShowPrintDialog();
}
