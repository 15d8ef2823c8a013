// The bonus-number dialog's window TfrmAddnum (its description: U_Addnumber.form), opened by "Add Bonus Numbers..."
// of the ticket window: the count of bonus numbers a ticket gets, the numbers that may be used and "Random";
// "Ok(&Y)" rewrites the active ticket page's file (the engine: BonusNumbers.h). The ticket window imports the page
// again however the dialog closed. Made on first use and kept for the rest of the run, so its inputs stay.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TLMDComboBox;
class TLMDEdit;

class TfrmAddnum : public vcl::TForm {
    VCL_CLASS(TfrmAddnum, vcl::TForm)
public:
    explicit TfrmAddnum(vcl::TComponent* AOwner);
    ~TfrmAddnum() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TLMDComboBox* jzComboBox = nullptr;
    TLMDEdit* LMDEdit = nullptr;
    vcl::TCheckBox* CheckBox = nullptr;
    vcl::TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    // Every show offers a count of 1.
    void FormShow(vcl::TObject* Sender = nullptr);
    // A count chosen: the focus goes to the numbers.
    void jzComboBoxChange(vcl::TObject* Sender = nullptr);
    // "Ok(&Y)": nothing while no numbers are typed; a refusal shows its message and the dialog stays open with the
    // page's file as it was; otherwise the page's file gets its bonus numbers and the dialog closes.
    void BitBtn1Click(vcl::TObject* Sender = nullptr);
};

extern TfrmAddnum* frmAddnum;

// Shows the dialog modally (made on first use, owned by the application).
void ShowBonusNumbersDialog();
