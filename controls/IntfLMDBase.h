// How the library's controls ask each other for an interface instead of testing classes: LMDSupports. The
// interfaces themselves live in their units (IntfLMDBackground.h, IntfLMDThemes.h, IntfLMDFaceController.h,
// IntfLMDFaceControllerEditable.h, IntfLMDFaceControllerPressable.h, IntfLMDControlPosSize.h); each registers its
// identifier here, so an interface can also be asked for by identifier alone.
#pragma once

#include "platform/vcl/Interfaces.h"

// The interface I of the object: false (and Intf nullptr) for a null object or one that does not offer it.
template <class I> bool LMDSupports(vcl::TObject* Obj, I*& Intf) {
    return vcl::Supports(Obj, Intf);
}
// The same by identifier: Intf (when given) receives the I* of the interface with that identifier. An identifier
// no library interface has is offered by no object.
bool LMDSupports(vcl::TObject* Obj, const vcl::TGUID& IID, void** Intf = nullptr);

// The query of an interface by identifier; every interface header registers its own.
using TLMDInterfaceQuery = void* (*)(vcl::TObject* Obj);
bool LMDRegisterInterface(const vcl::TGUID& IID, TLMDInterfaceQuery Query);
template <class I> bool LMDRegisterInterface() {
    return LMDRegisterInterface(I::IID, [](vcl::TObject* Obj) -> void* { return dynamic_cast<I*>(Obj); });
}
