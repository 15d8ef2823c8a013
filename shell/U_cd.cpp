// The contact box (see U_cd.h).
#include "shell/U_cd.h"

#include "platform/vcl/Streaming.h"
#include "shell/U_FrmMain.h"

#include "U_cd.form.h"

// Shows contact texts whose web and e-mail lines are set once, in the constructor. That happens
// after the description is read, since the label pointers are null until then; an empty address
// keeps the description's line.
TcdForm* cdForm = nullptr;

TcdForm::TcdForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_cd_form, "U_cd.form");
    if (std::string site = WebAddress(MakerWebSite); !site.empty()) Label4->SetCaption("Web site: " + site);
    if (std::string mail = WebAddress(MakerMailAddress); !mail.empty()) Label5->SetCaption("E-mail: " + mail);
}

TcdForm::~TcdForm() {
    if (cdForm == this) cdForm = nullptr;
}

void TcdForm::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TcdForm, Image1, Label1, Label2, Label3, Label4, Label5, Label6, BitBtn1);
    VCL_METHODS(p, TcdForm, BitBtn1Click);
}

void TcdForm::BitBtn1Click(vcl::TObject*) {
    Close();
}
