// The "Must Contain Numbers" rule editor (see U_mustsel.h).
#include "tickets/U_mustsel.h"

#include "filters/FilterPanel.h"
#include "platform/vcl/Streaming.h"

#include "U_mustsel.form.h"

// Sets up a rule editor for the filter tag FirstFilterTag + 20, with its own form description and
// a help text of sample rules.
TfrmMustsel* frmMustsel = nullptr;

TfrmMustsel::TfrmMustsel(vcl::TComponent* AOwner) : TfrmRuleEditor(AOwner, FirstFilterTag + 20) {
    vcl::ReadComponentDescription(this, U_mustsel_form, "U_mustsel.form");
    SetHelpText({"Format:", "15 21 23 ", "12 13", "Explain:   All the lines must contain 15 21 23 and 12 13."});
}
