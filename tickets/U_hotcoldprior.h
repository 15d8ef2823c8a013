// The hot-cold-prior dialog's window TfrmHcp (its description: U_hotcoldprior.form), behind "Generate" of the ticket
// window's Hot-Cold-Prior page: four counts, "Ok(&Y)" draws the tickets from the numbers checked in the page's lists
// (the engine: HcpTickets.h) and has the page write, sort and import them (TfrmTicket::ReplaceRandomTickets). Made on
// first use and kept for the rest of the run, so what was typed is there the next time.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TLMDEdit;

class TfrmHcp : public vcl::TForm {
    VCL_CLASS(TfrmHcp, vcl::TForm)
public:
    explicit TfrmHcp(vcl::TComponent* AOwner);
    ~TfrmHcp() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
                *Label6 = nullptr;
    TLMDEdit *LMDEdit1 = nullptr, *LMDEdit2 = nullptr, *LMDEdit3 = nullptr, *LMDEdit4 = nullptr;
    vcl::TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    // The counts a ticket takes (PickCount / 2 hot, the rest less one cold, one prior) when all three are empty, and
    // 20 tickets when that edit is empty; typed values stay.
    void FormShow(vcl::TObject* Sender = nullptr);
    // A key typed into a count moves the focus to the next edit.
    void LMDEdit1KeyPress(vcl::TObject* Sender, char32_t& Key);
    void LMDEdit2KeyPress(vcl::TObject* Sender, char32_t& Key);
    void LMDEdit3KeyPress(vcl::TObject* Sender, char32_t& Key);
    // "Ok(&Y)": a refusal shows its message over the dialog, which stays open with its values; otherwise the page
    // writes, sorts and imports the tickets and the dialog closes.
    void BitBtn1Click(vcl::TObject* Sender = nullptr);
};

extern TfrmHcp* frmHcp;

// Shows the dialog modally (made on first use, owned by the application).
void ShowHotColdPriorDialog();
