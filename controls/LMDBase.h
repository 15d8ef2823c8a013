// Types and small helpers the whole library shares: the common event types, bounds-change and dock-position types,
// unique component names, the dock error, and the one-instance check of components a form may hold only once.
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <string>

namespace rtl {
class TStrings;
}
namespace vcl {
class TWinControl;
}

using TLMDStandardEvent = vcl::TEvent<void(vcl::TObject* Sender, bool& Cancel)>;
using TLMDFMDragDropEvent = vcl::TEvent<void(vcl::TObject* Sender, int fcount, int x, int y, rtl::TStrings* FileList)>;

// A property whose text is markup.
using TLMDHTMLString = std::string;

VCL_ENUM(TLMDBoundsChangeState, bcSize, bcPos)
using TLMDBoundsChangeStates = rtl::TSet<TLMDBoundsChangeState>;
VCL_ENUM(TLMDDockPosition, dpBottom, dpLeft, dpRight, dpTop)

// A component name no component of Owner has yet: the class name without a leading "T" (or "t"; at most 255
// characters kept), followed by the first number from 1 that makes it unique among the owner's component names
// compared without regard to case. Without an owner the number is 1.
std::string LMDUniqueName(const std::string& ClassName, vcl::TComponent* Owner);

// Makes the control create its window now; nothing for nil.
void LMDCreateHandle(vcl::TWinControl* Control);

// Raises rtl::Exception saying that AComponent already has a dock companion (BComponent).
[[noreturn]] void LMDRaiseDockError(vcl::TComponent* AComponent, vcl::TComponent* BComponent);

// True when a component of class AClass may not be placed on Owner: when Owner is neither a form nor (with
// AllowDataModule) a data module, or when Owner already holds more than one component of the class or a
// descendant (the one being created counts).
bool LMDCheckForSameClass(vcl::TComponent* Owner, vcl::TClass AClass, bool AllowDataModule);

// The error of a component that a form (kind 0) or a project (kind 1) may hold only once.
class LMDEOneInstError : public rtl::Exception {
public:
    LMDEOneInstError(const std::string& Name, uint8_t Kind);
};
