// The face controller's answers without a matching state and its list of clients (LMDFaceController.h).
#include "controls/LMDFaceController.h"

#include "controls/IntfLMDFaceController.h"
#include "platform/vcl/Controls.h"

#include <algorithm>

namespace {

ILMDFaceController* Face(vcl::TControl* Control) {
    ILMDFaceController* face = nullptr;
    LMDSupports(Control, face);
    return face;
}

} // namespace

TLMDFaceController::TLMDFaceController(vcl::TComponent* AOwner) : TLMDBaseController(AOwner) {}

vcl::TFont* TLMDFaceController::GetFont(vcl::TControl*) {
    return nullptr;
}

TLMD3DCaption* TLMDFaceController::GetFont3D(vcl::TControl*) {
    return nullptr;
}

TLMDFillObject* TLMDFaceController::GetFillObject(vcl::TControl*) {
    return nullptr;
}

TLMDBitmapEffectObject* TLMDFaceController::GetBackFX(vcl::TControl*) {
    return nullptr;
}

TLMDBevel* TLMDFaceController::GetBevel(vcl::TControl*) {
    return nullptr;
}

bool TLMDFaceController::GetTransparent(vcl::TControl* Control) {
    ILMDFaceController* face = Face(Control);
    return face && face->fcGetTransparent();
}

bool TLMDFaceController::GetBackCtlXP(vcl::TControl* Control) {
    ILMDFaceController* face = Face(Control);
    return face && face->fcGetBackCtlXP();
}

gdi::TColor TLMDFaceController::GetBackColor(vcl::TControl* Control) {
    ILMDFaceController* face = Face(Control);
    return face ? face->fcGetBackColor() : gdi::clBackground;
}

bool TLMDFaceController::GetBorderCtlXP(vcl::TControl* Control) {
    ILMDFaceController* face = Face(Control);
    return face && face->fcGetBorderCtlXP();
}

bool TLMDFaceController::GetBorderCtl3D(vcl::TControl* Control) {
    ILMDFaceController* face = Face(Control);
    return face && face->fcGetBorderCtl3D();
}

void TLMDFaceController::RegisterControl(vcl::TControl* Control) {
    controls_.push_back(Control);
}

void TLMDFaceController::UnregisterControl(vcl::TControl* Control) {
    auto at = std::find(controls_.begin(), controls_.end(), Control);
    if (at != controls_.end()) controls_.erase(at);
}
