// The settings-object base (see LMDObject.h).
#include "controls/LMDObject.h"

// Sends change notices to OnChange only while no update is open; EndUpdate clears the flag first,
// because Change stays silent while it is set.
void TLMDObject::Change() {
    if (!updating_ && OnChange) OnChange(this);
}

void TLMDObject::GetChange(vcl::TObject*) {
    Change();
}

void TLMDObject::BeginUpdate() {
    updating_ = true;
}

void TLMDObject::EndUpdate(bool DoChange) {
    updating_ = false;
    if (DoChange) Change();
}

std::string TLMDObject::GetSetStr() const {
    return {};
}
