// The splash window (see U_flash.h).
#include "shell/U_flash.h"

#include "platform/rtl/Desktop.h"
#include "platform/vcl/Streaming.h"
#include "shell/Generalunit.h"
#include "shell/U_FrmMain.h"

#include "U_flash.form.h"

// Shows two clickable pictures, one opening the web site and one closing the window. Closing leads
// to FormClose, which has the window freed, and the destructor then clears frmflash, so the
// pointer has to be tested before use.
Tfrmflash* frmflash = nullptr;

Tfrmflash::Tfrmflash(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_flash_form, "U_flash.form");
}

Tfrmflash::~Tfrmflash() {
    if (frmflash == this) frmflash = nullptr;
}

void Tfrmflash::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, Tfrmflash, Image1, Image2);
    VCL_METHODS(p, Tfrmflash, Image2Click, Image1Click, FormClose);
}

void Tfrmflash::Image2Click(vcl::TObject*) {
    // The splash shows before the main window has set AppDir.
    const std::string site = WebAddressIn(GetAppPath() + WebFile, MakerWebSite);
    if (!site.empty()) rtl::Desktop().Open(site);
}

void Tfrmflash::Image1Click(vcl::TObject*) {
    Close();
}

void Tfrmflash::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
    // By default the VCL only hides a closed form.
    Action = vcl::caFree;
}
