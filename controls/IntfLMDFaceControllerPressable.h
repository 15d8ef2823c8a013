// ILMDFaceControllerPressable: whether a control that can be pressed is pressed, for a face controller.
#pragma once

#include "controls/IntfLMDBase.h"

class ILMDFaceControllerPressable : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{DAF1F323-1814-4CF5-97C9-5B82B945D7E6}");
    virtual bool fcGetPressed() = 0;
};
inline const bool ILMDFaceControllerPressableRegistered = LMDRegisterInterface<ILMDFaceControllerPressable>();
