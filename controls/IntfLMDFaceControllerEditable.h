// ILMDFaceControllerEditable: the state of a control that edits a value, for a face controller.
#pragma once

#include "controls/IntfLMDBase.h"

class ILMDFaceControllerEditable : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{4CF92C4B-8694-477D-8E1E-2F6A2EAAE960}");
    virtual bool fcGetModified() = 0;
    virtual bool fcGetReadOnly() = 0;
    virtual bool fcGetInvalidData() = 0;
};
inline const bool ILMDFaceControllerEditableRegistered = LMDRegisterInterface<ILMDFaceControllerEditable>();
