// The bonus-number dialog's window (see U_Addnumber.h).
#include "tickets/U_Addnumber.h"

#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Streaming.h"
#include "shell/Generalunit.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tickets/TicketFiles.h"
#include "tickets/BonusNumbers.h"
#include "tickets/U_Ticket.h"

#include "U_Addnumber.form.h"

TfrmAddnum* frmAddnum = nullptr;

TfrmAddnum::TfrmAddnum(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    static const bool registered =
        (vcl::RegisterClasses<TLMDEdit, TLMDComboBox, vcl::TGroupBox, vcl::TLabel, vcl::TCheckBox, vcl::TBitBtn>(),
         true);
    (void)registered;
    vcl::ReadComponentDescription(this, U_Addnumber_form, "U_Addnumber.form");
}

TfrmAddnum::~TfrmAddnum() {
    if (frmAddnum == this) frmAddnum = nullptr;
}

void TfrmAddnum::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmAddnum, GroupBox1, Label1, Label2, Label3, jzComboBox, LMDEdit, CheckBox, BitBtn1, BitBtn2);
    VCL_METHODS(p, TfrmAddnum, FormShow, jzComboBoxChange, BitBtn1Click);
}

void TfrmAddnum::FormShow(vcl::TObject*) {
    jzComboBox->SetItemIndex(0);
}

void TfrmAddnum::jzComboBoxChange(vcl::TObject*) {
    if (LMDEdit->CanFocus()) LMDEdit->SetFocus();
}

namespace {

// The ticket files of the pages that take bonus numbers, in page order (the Check Winning page takes none).
constexpr const char* BonusDialog_PageFiles[] = {CustomTicketsFile, WheelsTicketsFile, RandomTicketsFile,
                                                 FiltersTicketsFile};

db::TQuery* BonusDialog_PageQuery(int page) {
    db::TQuery* queries[] = {DaModule->ctTable, DaModule->ftTable, DaModule->stTable, DaModule->filterTable};
    return queries[page];
}

} // namespace

void TfrmAddnum::BitBtn1Click(vcl::TObject*) {
    if (LMDEdit->GetText().empty()) return;
    const int page = frmTicket ? frmTicket->ActivePageIndex() : -1;
    if (page >= 0 && page <= TicketFiltersPage) {
        const int index = jzComboBox->ItemIndex();
        const TBonusInput input{index >= 0 ? jzComboBox->Items()->Strings(index) : std::string(), LMDEdit->GetText(),
                                CheckBox->Checked()};
        db::TQuery& query = *BonusDialog_PageQuery(page);
        // The page's table is closed while its file is rewritten; the ticket window imports the file afterwards.
        query.Close();
        try {
            AddBonusNumbers(LotteryDir + BonusDialog_PageFiles[page], LotteryDir, input, PickCount);
        } catch (const rtl::EUserMessage& e) {
            rtl::ShowUserMessage(e.Msg);
            return;
        }
    }
    SetModalResult(vcl::mrOk);
}

void ShowBonusNumbersDialog() {
    // Owned by the application (the main window without one), so it lasts as long as the program.
    if (!frmAddnum)
        frmAddnum = vcl::New<TfrmAddnum>(vcl::Application ? static_cast<vcl::TComponent*>(vcl::Application)
                                                          : static_cast<vcl::TComponent*>(frmMain));
    frmAddnum->ShowModal();
}
