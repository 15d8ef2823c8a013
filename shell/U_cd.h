// The contact box, shown modally only from the about box: a picture across its top, six lines of contact text (the
// web and e-mail addresses from the installation's "web.ini") and "Ok(&Y)". Made at start; closing hides it.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TcdForm : public vcl::TForm {
    VCL_CLASS(TcdForm, vcl::TForm)
public:
    explicit TcdForm(vcl::TComponent* AOwner);
    ~TcdForm() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TImage* Image1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* Label4 = nullptr; // the web address
    vcl::TLabel* Label5 = nullptr; // the e-mail address
    vcl::TLabel* Label6 = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;

    void BitBtn1Click(vcl::TObject* Sender);
};

extern TcdForm* cdForm;
