// LMDSetCtlXP (IntfLMDThemes.h).
#include "controls/IntfLMDThemes.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// Hands a CtlXP value to the objects that offer ILMDThemes, taken either from a form's owned
// components or from a parent's direct children, without going down to grandchildren; the others
// are passed over.
void LMDSetCtlXP(vcl::TCustomForm* Form, bool Value) {
    if (!Form) return;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        ILMDThemes* themes = nullptr;
        if (LMDSupports(Form->Components(i), themes)) themes->SetCtlXP(Value);
    }
}

void LMDSetCtlXP(vcl::TWinControl* Control, bool Value) {
    if (!Control) return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        ILMDThemes* themes = nullptr;
        if (LMDSupports(Control->Controls(i), themes)) themes->SetCtlXP(Value);
    }
}
