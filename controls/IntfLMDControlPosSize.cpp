// LMDSetCtlLocked and the sizing hit test (IntfLMDControlPosSize.h).
#include "controls/IntfLMDControlPosSize.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"

// Passes a lock value to the objects that offer ILMDControlPosSize, and sorts points into sizing
// zones. The form version walks owned components, while the parent version sees direct children
// only.
void LMDSetCtlLocked(vcl::TCustomForm* Form, bool Value) {
    if (!Form) return;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        ILMDControlPosSize* posSize = nullptr;
        if (LMDSupports(Form->Components(i), posSize)) posSize->SetLocked(Value);
    }
}

void LMDSetCtlLocked(vcl::TWinControl* Control, bool Value) {
    if (!Control) return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        ILMDControlPosSize* posSize = nullptr;
        if (LMDSupports(Control->Controls(i), posSize)) posSize->SetLocked(Value);
    }
}

wm::LRESULT LMDControlSizingHitTest(wm::HWND, const gdi::TPoint& Point, const gdi::TRect& Rect, uint8_t ZoneWidth) {
    // For a rectangle (0, 0, 100, 50) and a zone of 4, inner is (4, 4, 96, 46): point (2, 48)
    // gives HTBOTTOMLEFT, while (4, 20) lies on the inner edge and gives 0.
    const gdi::TRect inner{Rect.Left + ZoneWidth, Rect.Top + ZoneWidth, Rect.Right - ZoneWidth,
                           Rect.Bottom - ZoneWidth};
    const bool right = Point.X > inner.Right;
    const bool left = Point.X < inner.Left;
    // Bottom is tested before top and right before left, which decides when the rectangle is
    // narrower than two zones.
    if (Point.Y > inner.Bottom) return right ? wm::HTBOTTOMRIGHT : left ? wm::HTBOTTOMLEFT : wm::HTBOTTOM;
    if (Point.Y < inner.Top) return right ? wm::HTTOPRIGHT : left ? wm::HTTOPLEFT : wm::HTTOP;
    return right ? wm::HTRIGHT : left ? wm::HTLEFT : 0;
}
