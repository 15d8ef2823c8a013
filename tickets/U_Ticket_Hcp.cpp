// The ticket window's Hot-Cold-Prior page (see U_Ticket.h): its three check lists of hot, cold and prior numbers
// ranked over the draw range, "Random", the radio buttons and "Generate" (the hot-cold-prior dialog, or smart
// tickets). The ranking and the drawing of tickets are the engine's (HotColdPrior, HcpTickets); the page shows
// the lists and writes and imports the tickets.
#include "tickets/U_Ticket.h"

#include "controls/LMDTextButton.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/U_DaModal.h"
#include "tickets/U_TicketPrivate.h"
#include "tickets/U_hotcoldprior.h"

namespace {

// A list's items as the page shows them: "07(12)", the number's two digits and its count; the check marks as set.
void HcpPage_Fill(vcl::TCheckListBox* box, const std::vector<THcpItem>& items) {
    box->Items()->Clear();
    for (const THcpItem& item : items) box->Items()->Add(HcpItemText(item));
    for (size_t i = 0; i < items.size(); ++i) box->SetChecked(static_cast<int>(i), items[i].Checked);
}

// The items of a list read back from its texts: the number before "(", the count inside, the check mark.
std::vector<THcpItem> HcpPage_Read(vcl::TCheckListBox* box) {
    std::vector<THcpItem> items;
    for (int i = 0; i < box->Items()->Count(); ++i) {
        const std::string text = box->Items()->Strings(i);
        const size_t open = text.find('(');
        THcpItem item;
        item.Number = rtl::StrToIntDef(text.substr(0, open), 0);
        if (open != std::string::npos) item.Count = rtl::StrToIntDef(text.substr(open + 1, text.size() - open - 2), 0);
        item.Checked = box->Checked(i);
        items.push_back(item);
    }
    return items;
}

void HcpPage_SetChecks(vcl::TCheckListBox* box, const std::vector<THcpItem>& items) {
    for (size_t i = 0; i < items.size() && static_cast<int>(i) < box->Items()->Count(); ++i)
        box->SetChecked(static_cast<int>(i), items[i].Checked);
}

} // namespace

THotColdPriorLists TfrmTicket::HotColdPriorLists() const {
    return {HcpPage_Read(hotCheckListBox), HcpPage_Read(coldCheckListBox), HcpPage_Read(priorCheckListBox)};
}

void TfrmTicket::ShowHotColdPriorLists(const THotColdPriorLists& Lists) {
    HcpPage_Fill(hotCheckListBox, Lists.Hot);
    HcpPage_Fill(coldCheckListBox, Lists.Cold);
    HcpPage_Fill(priorCheckListBox, Lists.Prior);
}

void TfrmTicket::rtTabSheetShow(vcl::TObject*) {
    // 1. The page's tickets as its table holds them.
    if (rtl::FileExists(LotteryDir + RandomTicketsTable + ".db") &&
        OpenTicketTable(*DaModule->stTable, RandomTicketsTable, LotteryDir + RandomTicketsFile, PickCount))
        stLabel->SetCaption("Tickets Count : " + Ticket_CountText(*DaModule->stTable));
    if (DrawTable.empty()) return;

    // 2-8. The lists ranked over the draws of the range.
    db::TQuery& draws = *DaModule->nuEditQuery;
    draws.Close();
    draws.SQL().SetText("select * from " + DrawTable + " where Dates >= '" + RangeFrom + "' and Dates <= '" + RangeTo +
                        "'");
    draws.Open();
    THotColdPriorLists lists;
    if (!RunTicketCommand([&] { lists = BuildHotColdPriorLists(draws, MaxNumber, PickCount); })) return;
    ShowHotColdPriorLists(lists);

    // 9. A fresh random choice of checks.
    LMDTextButton11Click();
    if (stDBGridEh->CanFocus()) stDBGridEh->SetFocus();
}

void TfrmTicket::LMDTextButton11Click(vcl::TObject*) {
    THotColdPriorLists lists = HotColdPriorLists();
    CheckRandomItems(lists);
    HcpPage_SetChecks(hotCheckListBox, lists.Hot);
    HcpPage_SetChecks(coldCheckListBox, lists.Cold);
    HcpPage_SetChecks(priorCheckListBox, lists.Prior);
}

void TfrmTicket::RadioButton1Click(vcl::TObject*) {
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Label8, Label9, Label10, hotCheckListBox,
                                                                  coldCheckListBox, priorCheckListBox})
        c->SetEnabled(true);
}

void TfrmTicket::RadioButton2Click(vcl::TObject*) {
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Label8, Label9, Label10, hotCheckListBox,
                                                                  coldCheckListBox, priorCheckListBox})
        c->SetEnabled(false);
}

void TfrmTicket::LMDTextButton9Click(vcl::TObject*) {
    // 1. The dialog draws from the checked numbers, writes and imports the tickets itself.
    if (RadioButton1->Checked()) {
        ShowHotColdPriorDialog();
        return;
    }
    // 2-7. Smart tickets from all the numbers of the lists, written in the order drawn, each ticket's numbers sorted
    // and the file imported.
    const THotColdPriorLists lists = HotColdPriorLists();
    const bool written = RunTicketCommand([&] { ReplaceRandomTickets(MakeSmartTickets(lists, PickCount)); });
    if (!written) {
        if (!DaModule->stTable->Active())
            OpenTicketTable(*DaModule->stTable, RandomTicketsTable, LotteryDir + RandomTicketsFile, PickCount);
        return;
    }
    if (stDBGridEh->CanFocus()) stDBGridEh->SetFocus();
}

void TfrmTicket::ReplaceRandomTickets(const std::vector<std::vector<int>>& Tickets) {
    struct WorkingCleared {
        ~WorkingCleared() { Ticket_SetWorking(""); }
    } cleared;
    Ticket_SetWorking(TicketWorkingText);
    const std::string file = LotteryDir + RandomTicketsFile;
    Ticket_ReplacePage(stDBGridEh, DaModule->stDataSource, stGauge, file, *DaModule->stTable, RandomTicketsTable, [&] {
        WriteTicketFile(file, Tickets);
        SortTicketFile(file);
    });
    stLabel->SetCaption("Tickets Count: " + Ticket_CountText(*DaModule->stTable));
}
