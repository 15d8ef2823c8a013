// LMDSetCtlXP (IntfLMDThemes.h).
#include "controls/IntfLMDThemes.h"

#include "platform/vcl/Controls.h"

void LMDSetCtlXP(vcl::TWinControl* Control, bool Value) {
    if (!Control) return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        ILMDThemes* themes = nullptr;
        if (LMDSupports(Control->Controls(i), themes)) themes->SetCtlXP(Value);
    }
}
