// TLMDFaceController: a component that can take over the appearance of the windowed controls linked to it (their
// FaceController property), state by state: disabled, wrong data, focused, modified, pressed, mouse above, read-only,
// normal. For a control it finds the first of its states whose kind matches the control's current condition (read
// back from the control through ILMDFaceController and its two extensions) and answers with that state's settings
// objects; the control draws with those instead of its own.
//
// This unit holds what the control bases ask of a controller and the answers of a controller that has no matching
// state: no settings objects, and the control's own values (through ILMDFaceController) for the Boolean and colour
// questions. The state list and the design of the states come with the controller's own editor; a descendant answers
// from them by overriding these operations.
//
// A control never owns its controller: it registers with it (RegisterControl), asks for its removal notice and
// unlinks itself when the controller goes.
#pragma once

#include "controls/LMDBaseController.h"
#include "platform/gdi/Types.h"

#include <vector>

namespace vcl {
class TControl;
class TFont;
} // namespace vcl

class TLMD3DCaption;
class TLMDBevel;
class TLMDBitmapEffectObject;
class TLMDFillObject;

class TLMDFaceController : public TLMDBaseController {
    VCL_CLASS(TLMDFaceController, TLMDBaseController)
public:
    explicit TLMDFaceController(vcl::TComponent* AOwner);

    // The settings objects of the matching state, or nullptr (no matching state, or the state holds none).
    virtual vcl::TFont* GetFont(vcl::TControl* Control);
    virtual TLMD3DCaption* GetFont3D(vcl::TControl* Control);
    virtual TLMDFillObject* GetFillObject(vcl::TControl* Control);
    virtual TLMDBitmapEffectObject* GetBackFX(vcl::TControl* Control);
    virtual TLMDBevel* GetBevel(vcl::TControl* Control);
    // The control's own fcGetTransparent (false when it does not offer ILMDFaceController).
    virtual bool GetTransparent(vcl::TControl* Control);
    // Always the control's own fcGetBackCtlXP (false without the interface).
    virtual bool GetBackCtlXP(vcl::TControl* Control);
    // The control's own fcGetBackColor; clBackground when it does not offer the interface.
    virtual gdi::TColor GetBackColor(vcl::TControl* Control);
    // The control's own fcGetBorderCtlXP (false without the interface).
    virtual bool GetBorderCtlXP(vcl::TControl* Control);
    // Always the control's own fcGetBorderCtl3D (false without the interface).
    virtual bool GetBorderCtl3D(vcl::TControl* Control);

    // Adds the control to the clients without looking for it first (a control registered twice is listed twice).
    void RegisterControl(vcl::TControl* Control);
    // Removes the first entry of the control; nothing when it is not listed.
    void UnregisterControl(vcl::TControl* Control);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    vcl::TControl* Controls(int Index) const { return controls_.at(static_cast<size_t>(Index)); }

private:
    std::vector<vcl::TControl*> controls_;
};
