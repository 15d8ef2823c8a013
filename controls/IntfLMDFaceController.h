// ILMDFaceController: what a face controller asks a control about its state to choose the control's appearance.
#pragma once

#include "controls/IntfLMDBase.h"
#include "platform/gdi/Types.h"

class ILMDFaceController : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{32BE634B-1A6E-4975-9975-241836293C61}");
    virtual bool fcGetFocused() = 0;
    virtual bool fcGetMouseAbove() = 0;
    virtual bool fcGetTransparent() = 0;
    virtual bool fcGetBackCtlXP() = 0;
    virtual bool fcGetBorderCtlXP() = 0;
    virtual bool fcGetBorderCtl3D() = 0;
    virtual bool fcGetEnabled() = 0;
    virtual gdi::TColor fcGetBackColor() = 0;
};
inline const bool ILMDFaceControllerRegistered = LMDRegisterInterface<ILMDFaceController>();
