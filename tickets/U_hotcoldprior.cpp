// The hot-cold-prior dialog's window (see U_hotcoldprior.h).
#include "tickets/U_hotcoldprior.h"

#include "controls/LMDCustomEdit.h"
#include "controls/LMDTextButton.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Streaming.h"
#include "shell/Generalunit.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Ticket.h"
#include "tickets/HcpTickets.h"

#include "U_hotcoldprior.form.h"

// Takes four counts from the user and turns them, with the numbers checked in the ticket window's
// lists, into a new set of random tickets. The dialog holds no ticket data: it reads the lists
// from frmTicket at the moment of the click and hands the drawn tickets back to it to be stored.
// ShowHotColdPriorDialog keeps one window in frmHcp, and the modal result tells it whether the
// tickets were replaced.
TfrmHcp* frmHcp = nullptr;

TfrmHcp::TfrmHcp(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    // The classes are registered once a run, and before the description is read, because reading
    // it creates the components by class name.
    static const bool registered = (vcl::RegisterClasses<TLMDEdit, vcl::TGroupBox, vcl::TLabel, vcl::TBitBtn>(), true);
    (void)registered;
    vcl::ReadComponentDescription(this, U_hotcoldprior_form, "U_hotcoldprior.form");
}

TfrmHcp::~TfrmHcp() {
    // Keeps ShowHotColdPriorDialog from reusing a destroyed window: it makes a new one when frmHcp
    // is null.
    if (frmHcp == this) frmHcp = nullptr;
}

void TfrmHcp::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmHcp, GroupBox1, Label1, Label2, Label3, Label4, Label5, Label6, LMDEdit1, LMDEdit2, LMDEdit3,
               LMDEdit4, BitBtn1, BitBtn2);
    VCL_METHODS(p, TfrmHcp, FormShow, LMDEdit1KeyPress, LMDEdit2KeyPress, LMDEdit3KeyPress, BitBtn1Click);
}

void TfrmHcp::FormShow(vcl::TObject*) {
    const THcpCounts shown =
        HcpShownCounts({LMDEdit1->GetText(), LMDEdit2->GetText(), LMDEdit3->GetText(), LMDEdit4->GetText()}, PickCount);
    LMDEdit1->SetText(shown.Hot);
    LMDEdit2->SetText(shown.Cold);
    LMDEdit3->SetText(shown.Prior);
    LMDEdit4->SetText(shown.Tickets);
}

namespace {

void HcpDialog_FocusOn(TLMDEdit* edit) {
    if (edit->CanFocus()) edit->SetFocus();
}

} // namespace

void TfrmHcp::LMDEdit1KeyPress(vcl::TObject*, char32_t&) {
    HcpDialog_FocusOn(LMDEdit2);
}
void TfrmHcp::LMDEdit2KeyPress(vcl::TObject*, char32_t&) {
    HcpDialog_FocusOn(LMDEdit3);
}
void TfrmHcp::LMDEdit3KeyPress(vcl::TObject*, char32_t&) {
    HcpDialog_FocusOn(LMDEdit4);
}

void TfrmHcp::BitBtn1Click(vcl::TObject*) {
    if (!frmTicket) return;
    const THcpCounts counts{LMDEdit1->GetText(), LMDEdit2->GetText(), LMDEdit3->GetText(), LMDEdit4->GetText()};
    std::vector<std::vector<int>> tickets;
    try {
        // The draw is complete before the page is asked to replace anything, so counts refused
        // here leave the old tickets as they are.
        tickets = MakeHcpTickets(counts, frmTicket->HotColdPriorLists(), PickCount);
        frmTicket->ReplaceRandomTickets(tickets);
    } catch (const rtl::EUserMessage& e) {
        rtl::ShowUserMessage(e.Msg);
        if (counts.Hot.empty() || counts.Cold.empty() || counts.Prior.empty()) HcpDialog_FocusOn(LMDEdit1);
        return;
    }
    // Reached only when both the draw and the replacement succeeded; ShowHotColdPriorDialog takes
    // any other result as nothing written.
    SetModalResult(vcl::mrOk);
}

void ShowHotColdPriorDialog() {
    // Owned by the application (the main window without one), so it lasts as long as the program.
    if (!frmHcp)
        frmHcp = vcl::New<TfrmHcp>(vcl::Application ? static_cast<vcl::TComponent*>(vcl::Application)
                                                    : static_cast<vcl::TComponent*>(frmMain));
    const bool written = frmHcp->ShowModal() == vcl::mrOk;
    if (!frmTicket) return;
    // The tickets were written, sorted and imported by "Ok(&Y)"; after Cancel the table is opened again as it stands.
    if (!written && !DaModule->stTable->Active())
        OpenTicketTable(*DaModule->stTable, RandomTicketsTable, LotteryDir + RandomTicketsFile, PickCount);
}
