// The "Sum (Specify Position )" rule editor (see U_wzhz.h).
#include "tickets/U_wzhz.h"

#include "filters/FilterPanel.h"
#include "platform/vcl/Streaming.h"

#include "U_wzhz.form.h"

// Sets up the editor window for filter 22: the base class gets the filter's tag, then the
// constructor loads this window's description and gives the base its help text.
TfrmWzhz* frmWzhz = nullptr;

TfrmWzhz::TfrmWzhz(vcl::TComponent* AOwner) : TfrmRuleEditor(AOwner, FirstFilterTag + 21) {
    vcl::ReadComponentDescription(this, U_wzhz_form, "U_wzhz.form");
    SetHelpText({"Format:", "1-3=15 21 23 ", "1 2 4=4-12 15",
                 "Explain:  The position 1-3 numbers sum must 15 21 or 23; The postion 1 2 4 ",
                 "numbers sum must  4-12 or 15."});
}
