// Right to left in the data-aware controls: whether a control shows its field mirrored (DBUseRightToLeftAlignment),
// and the edit's link re-creating its window when the field it is bound to changes that.
#include "grid/DBCtrlsEh.h"

#include "platform/vcl/Messages.h"
#include "platform/wm/Window.h"

// Numbers, dates and times keep the alignment their field gives them in a right-to-left control: only text, Boolean
// and other fields (or no field) are mirrored.
bool DBUseRightToLeftAlignment(const vcl::TControl* AControl, const db::TField* AField) {
    if (!AControl || AControl->BiDiMode() != vcl::bdRightToLeft) return false;
    if (!AField) return true;
    switch (AField->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftLargeint:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
    case db::ftTimeStamp:
    case db::ftAutoInc: return false;
    default: return true;
    }
}

void TFieldDataLinkEh::UpdateRightToLeft() {
    auto* control = dynamic_cast<vcl::TWinControl*>(Control);
    if (!control || !control->UseRightToLeftReading() || !control->HandleAllocated()) return;
    const auto exStyle = static_cast<wm::DWORD>(wm::GetWindowLongPtr(control->Handle(), wm::GWL_EXSTYLE));
    const bool rightAligned = exStyle & wm::WS_EX_RIGHT;
    if (rightAligned != DBUseRightToLeftAlignment(control, Field())) control->Perform(vcl::CM_RECREATEWND, 0, 0);
}
