// ILMDThemes: a control or component whose themed look can be switched (CtlXP), and LMDSetCtlXP, which switches it
// on every control of a form or of a parent control at once.
#pragma once

#include "controls/IntfLMDBase.h"

namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl

class ILMDThemes : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{E795105E-6BB6-4A44-84D3-2E9664BBC1FE}");
    virtual bool GetCtlXP() = 0;
    virtual void SetCtlXP(bool Value) = 0;
    // The class draws a themed look at all.
    virtual bool ControlSupportsXP() = 0;
};
inline const bool ILMDThemesRegistered = LMDRegisterInterface<ILMDThemes>();

// SetCtlXP on every component the form owns that offers ILMDThemes (controls inside panels too: the form owns
// them); a null form does nothing.
void LMDSetCtlXP(vcl::TCustomForm* Form, bool Value);
// SetCtlXP on the control's direct child controls that offer ILMDThemes; a null control does nothing.
void LMDSetCtlXP(vcl::TWinControl* Control, bool Value);
