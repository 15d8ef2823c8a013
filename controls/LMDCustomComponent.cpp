// The non-visual component base (see LMDCustomComponent.h).
#include "controls/LMDCustomComponent.h"

#include "controls/LMDApplication.h"
#include "controls/LMDXPStyles.h"

// Sends change notices unless an update is open, and combines the application's theme setting with
// the component's own switch.
TLMDCustomComponent::TLMDCustomComponent(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

void TLMDCustomComponent::Change() {
    if (!updating_ && OnChange) OnChange(this);
}

void TLMDCustomComponent::GetChange(vcl::TObject*) {
    Change();
}

void TLMDCustomComponent::BeginUpdate() {
    // A flag, not a counter: after nested BeginUpdate calls the first EndUpdate already lets
    // notices through again.
    updating_ = true;
}

void TLMDCustomComponent::EndUpdate(bool DoChange) {
    updating_ = false;
    if (DoChange) Change();
}

void TLMDCustomComponent::SetCtlXP(bool Value) {
    if (Value == ctlXP_) return;
    ctlXP_ = Value;
    DoThemeChange();
}

bool TLMDCustomComponent::UseXP() const {
    return LMDApplication->GetUseXPThemes() && XPThemesAvailable && ctlXP_;
}
