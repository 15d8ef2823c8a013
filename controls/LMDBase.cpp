// The shared helpers (see LMDBase.h).
#include "controls/LMDBase.h"

#include "controls/LMDConst.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Controls.h"

#include <limits>

namespace {
// Reaches the control's own create-handle step, which the control keeps to itself and its descendants.
struct LMDBase_HandleAccess : vcl::TWinControl {
    using vcl::TWinControl::CreateHandle;
};
} // namespace

void LMDCreateHandle(vcl::TWinControl* Control) {
    // The using declaration only opens access: the member still belongs to TWinControl, so its
    // pointer works on any such control without a cast.
    if (Control) (Control->*&LMDBase_HandleAccess::CreateHandle)();
}

// Drops a leading T or t and appends the first number free in the owner: TButton gives Button3
// when Button1 and Button2 exist.
std::string LMDUniqueName(const std::string& ClassName, vcl::TComponent* Owner) {
    std::string stem = ClassName;
    if (!stem.empty() && (stem[0] == 'T' || stem[0] == 't')) stem = stem.substr(1, 255);
    if (!Owner) return stem + "1";
    // The 64-bit counter can step past the largest 32-bit number and end the loop without
    // overflowing.
    for (int64_t n = 1; n <= std::numeric_limits<int32_t>::max(); ++n) {
        std::string candidate = stem + rtl::IntToStr(n);
        bool taken = false;
        // Names are compared without regard to case, so button1 also blocks Button1.
        for (int i = 0; i < Owner->ComponentCount() && !taken; ++i)
            taken = rtl::SameText(Owner->Components(i)->Name(), candidate);
        if (!taken) return candidate;
    }
    return stem;
}

// Does not return. Both components are read for their names, so neither may be null.
void LMDRaiseDockError(vcl::TComponent* AComponent, vcl::TComponent* BComponent) {
    throw rtl::Exception("Component " + AComponent->Name() + ":" + "\r" +
                         "A TLMDDockLabel- or Button component was already attached to the component: " +
                         BComponent->Name() + "\r" + "Only one LMDDockXXXX per control is allowed.");
}

namespace {

// Forms are classes of the window layer; the check knows them by their framework base class.
bool LMDBase_IsForm(const vcl::TComponent* component) {
    for (vcl::TClass c = component->ClassType(); c; c = c->Parent())
        if (c->Name() == "TCustomForm") return true;
    return false;
}

} // namespace

// True when there is no owner, when the owner is not a kind that is checked, or when it holds at
// least two components of AClass or its descendants. A form with one gives false, with two true. A
// component already in the owner counts itself.
bool LMDCheckForSameClass(vcl::TComponent* Owner, vcl::TClass AClass, bool AllowDataModule) {
    if (!Owner) return true;
    bool allowed = LMDBase_IsForm(Owner) || (AllowDataModule && Owner->InheritsFrom(vcl::ClassOf<vcl::TDataModule>()));
    if (!allowed) return true;
    if (!AClass) return false;
    int count = 0;
    for (int i = 0; i < Owner->ComponentCount(); ++i)
        if (Owner->Components(i)->InheritsFrom(AClass) && ++count > 1) return true;
    return false;
}

namespace {

// Runs before the exception's base is built, which is why it is a free function. An unknown Kind
// gives an empty message.
std::string LMDBase_OneInstMessage(const std::string& Name, uint8_t Kind) {
    switch (Kind) {
    case 0: return Name + ":" + "\r" + rtl::LoadStr(65248);
    case 1: return Name + ":" + "\r" + "Already one " + Name + " control in this project!";
    default: return {};
    }
}

} // namespace

LMDEOneInstError::LMDEOneInstError(const std::string& Name, uint8_t Kind)
    : rtl::Exception(LMDBase_OneInstMessage(Name, Kind)) {}
