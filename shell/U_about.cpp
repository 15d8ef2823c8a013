// The about box (see U_about.h).
#include "shell/U_about.h"

#include "platform/rtl/Desktop.h"
#include "platform/vcl/Streaming.h"
#include "shell/U_FrmMain.h"
#include "shell/U_cd.h"

#include "U_about.form.h"

// Sets the address labels once, in the constructor, and later opens whatever their captions hold,
// so the text shown and the target of a click are the same. An empty address leaves the form
// description's text in place.
TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_about_form, "U_about.form");
    if (std::string site = WebAddress(MakerWebSite); !site.empty()) Label5->SetCaption(site);
    if (std::string mail = WebAddress(MakerMailAddress); !mail.empty()) Label7->SetCaption(mail);
}

TfrmAbout::~TfrmAbout() {
    if (frmAbout == this) frmAbout = nullptr;
}

void TfrmAbout::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmAbout, Image1, Label1, Label2, Label3, Label4, Label5, Label6, Label7, BitBtn1);
    VCL_METHODS(p, TfrmAbout, Label5Click, Label7Click, BitBtn1Click, FormKeyDown);
}

void TfrmAbout::Label5Click(vcl::TObject*) {
    rtl::Desktop().Open(Label5->Caption());
}

void TfrmAbout::Label7Click(vcl::TObject*) {
    rtl::Desktop().Open("mailto:" + Label7->Caption());
}

void TfrmAbout::BitBtn1Click(vcl::TObject*) {
    Close();
}

void TfrmAbout::FormKeyDown(vcl::TObject*, uint16_t& Key, vcl::TShiftState Shift) {
    // Key holds a virtual key code, which for a letter is the capital's ASCII value whatever the
    // Shift state. Without a contact box the shortcut does nothing.
    constexpr uint16_t KeyY = 89;
    if (Key == KeyY && Shift.Contains(vcl::ssCtrl) && cdForm) cdForm->ShowModal();
}
