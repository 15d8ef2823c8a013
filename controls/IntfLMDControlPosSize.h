// ILMDControlPosSize: a control that the user can move and size with the mouse, and that can be locked in place;
// LMDSetCtlLocked locks every such control of a form or a parent at once; LMDControlSizingHitTest tells which
// sizing zone of a rectangle a point is in.
#pragma once

#include "controls/IntfLMDBase.h"
#include "platform/gdi/Types.h"
#include "platform/wm/Types.h"

#include <cstdint>

namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl

class ILMDControlPosSize : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{EE3AFF62-E73A-41F2-B04D-D24710377EBD}");
    virtual bool GetAllowMove() = 0;
    virtual void SetAllowMove(bool Value) = 0;
    virtual bool GetAllowSize() = 0;
    virtual void SetAllowSize(bool Value) = 0;
    virtual bool GetLocked() = 0;
    virtual void SetLocked(bool Value) = 0;
    // The part of the control by which it is moved.
    virtual gdi::TRect GetMoveRect() = 0;
    virtual void SetOnMove(vcl::TNotifyEvent Value) = 0;
    virtual vcl::TNotifyEvent GetOnMove() = 0;
};
inline const bool ILMDControlPosSizeRegistered = LMDRegisterInterface<ILMDControlPosSize>();

// SetLocked on every component the form owns that offers ILMDControlPosSize; a null form does nothing.
void LMDSetCtlLocked(vcl::TCustomForm* Form, bool Value);
// SetLocked on the control's direct child controls that offer it; a null control does nothing.
void LMDSetCtlLocked(vcl::TWinControl* Control, bool Value);

// The hit-test code of Point for sizing Rect by a zone ZoneWidth wide along its inside: HTTOPLEFT ...
// HTBOTTOMRIGHT in the zone (and beyond Rect, as the nearest part of the zone), 0 within. The window is not looked
// at.
wm::LRESULT LMDControlSizingHitTest(wm::HWND Window, const gdi::TPoint& Point, const gdi::TRect& Rect,
                                    uint8_t ZoneWidth);
