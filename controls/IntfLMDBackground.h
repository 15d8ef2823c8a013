// ILMDBackground: a parent that keeps a picture of its background offers it to its transparent children, which
// paint it behind themselves; and the helpers a control calls to find the background it stands on.
//
// Where the background comes from: a control on a form asks the form's background provider, the first component
// the form owns that is no control and offers ILMDBackground (a component that gives its form a background); a
// control on any other parent asks the parent itself. Without either there is no background.
#pragma once

#include "controls/IntfLMDBase.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Types.h"

#include <cstdint>

namespace vcl {
class TBitmap;
class TCanvas;
class TComponent;
class TControl;
class TCustomForm;
} // namespace vcl

class ILMDBackground : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{0068598D-C5C6-488F-8E00-D813525C9163}");
    // The background picture, or nullptr.
    virtual vcl::TBitmap* BackBitmap() = 0;
    // The background picture is there to be used.
    virtual bool BackBitmapCheck() = 0;
    // Draws the background part at Point into Rect of the canvas (Flags as the bitmap drawing routines take them).
    virtual bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point,
                              uint16_t Flags) = 0;
    // The control is transparent and paints the background behind itself.
    virtual bool isTransparentSet() = 0;
    // Where a point of a child lies in the background picture.
    virtual gdi::TPoint BackMapPoint(const gdi::TPoint& Point) = 0;
    virtual gdi::HPALETTE BackBitmapPalette() = 0;
    // The background changed: repaint with it.
    virtual void BackUpdate() = 0;
    // The children that paint this background.
    virtual vcl::TControl* BackControl(int Index) = 0;
    virtual int BackControlCount() = 0;
};
inline const bool ILMDBackgroundRegistered = LMDRegisterInterface<ILMDBackground>();

// The form's background provider, or nullptr.
ILMDBackground* LMDFormBackgroundProvider(vcl::TCustomForm* Form);

// The background picture behind the control, or nullptr.
vcl::TBitmap* LMDBackBitmap(vcl::TControl* Control);
// The control paints a background: it offers ILMDBackground itself and, on a form, the form's provider has a usable
// picture; on another parent, the control is transparent and its parent has a usable picture.
bool LMDBackBitmapCheck(vcl::TControl* Control);
// Where the control's point lies in the background picture: moved by the control's position on a form with a
// provider, mapped by the parent otherwise; unchanged without a background.
gdi::TPoint LMDBackMapPoint(vcl::TControl* Control, const gdi::TPoint& Point);
// The palette of the background picture, or 0 unless LMDBackBitmapCheck.
gdi::HPALETTE LMDBackBitmapPalette(vcl::TControl* Control);
// Draws nothing; false.
bool LMDBackDrawArea(vcl::TControl* Control, vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point,
                     uint16_t Flags);
// Tells the background's children that it changed: the children of the control's ILMDBackground (or the sender's,
// when the control offers none) that offer ILMDBackground themselves, except the sender.
void LMDBackUpdate(vcl::TComponent* Sender, vcl::TControl* Control);
void LMDBackUpdate(vcl::TControl* Control);
