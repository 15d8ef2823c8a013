// The "Number Groups" rule editor (see U_NumberList.h).
#include "tickets/U_NumberList.h"

#include "filters/FilterPanel.h"
#include "platform/vcl/Streaming.h"

#include "U_NumberList.form.h"

// Sets up the "Number Groups" editor: the base constructor receives the tag of filter 20
// (FirstFilterTag + 19), then the form description is read and the help lines are set.
TfrmNuList* frmNuList = nullptr;

TfrmNuList::TfrmNuList(vcl::TComponent* AOwner) : TfrmRuleEditor(AOwner, FirstFilterTag + 19) {
    vcl::ReadComponentDescription(this, U_NumberList_form, "U_NumberList.form");
    SetHelpText({"Formats:", "1-3=15 21 23  40 46-50",
                 "Explain:   1-3=15 21 23  40 46-50 means: In this line and the digits of these ",
                 "Numbers must be 1-3"});
}
