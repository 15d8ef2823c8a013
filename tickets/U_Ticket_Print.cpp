// The ticket window's bonus numbers and printing (see U_Ticket.h): "Add Bonus Numbers..." and the "Bonus" buttons
// that click it, the "Prints" buttons of the four ticket pages and "Prints(&P)" of the Check Winning page. The
// dialogs are U_Addnumber and U_preset; the file work is the engines' (BonusNumbers, PrintLayout).
#include "tickets/U_Ticket.h"

#include "controls/LMDTextButton.h"
#include "platform/rtl/Files.h"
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

// The page's table open again on its file (after a failed import too) and its count shown.
void TicketPrint_ShowPageAgain(const TicketPrint_Page& p) {
    if (!p.Query->Active()) OpenTicketTable(*p.Query, p.Table, LotteryDir + p.File, PickCount);
    if (p.Query->Active()) p.Count->SetCaption("Tickets Count: " + Ticket_CountText(*p.Query));
}

} // namespace

void TfrmTicket::AddSpecialNumber1Click(vcl::TObject*) {
    if (!AddSpecialNumber1->Enabled()) return;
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
    if (page < 0 || page > TicketFiltersPage) {
        ShowBonusNumbersDialog();
        return;
    }
    const TicketPrint_Page& p = pages[page];
    // The dialog writes the page's file; its table is made from the file only after the dialog closes. The file as it
    // was is kept until then, and put back when the table fails (a full disk): file and table change together.
    rtl::KeptFile kept(LotteryDir + p.File);
    ShowBonusNumbersDialog();
    // However the dialog closed, the active ticket page shows its file again.
    bool imported = false;
    try {
        imported = RunTicketCommand([&] {
            // The file stands written: the table is made from it, or stays as it was.
            Ticket_ReplacePage(p.Grid, p.Source, p.Gauge, LotteryDir + p.File, *p.Query, p.Table, [] {});
        });
    } catch (...) {
        kept.Restore();
        try {
            TicketPrint_ShowPageAgain(p);
        } catch (const std::exception&) {
            // The page cannot be shown again: the failure that stopped the import is the one to tell.
        }
        throw;
    }
    if (imported)
        kept.Release();
    else
        kept.Restore();
    TicketPrint_ShowPageAgain(p);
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
