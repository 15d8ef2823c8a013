// Private to the labels (LMDLabel.h, LMDSimpleLabel.h, LMDGlyphLabel.h, LMDInformationLabel.h): what their painting
// and sizing share.
#pragma once

#include "controls/LMD3DCaption.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <string_view>

// Sets a control's Drawing flag for the time of one paint (also when drawing raises).
class LMDDrawingScope {
public:
    explicit LMDDrawingScope(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~LMDDrawingScope() { flag_ = false; }
    LMDDrawingScope(const LMDDrawingScope&) = delete;
    LMDDrawingScope& operator=(const LMDDrawingScope&) = delete;

private:
    bool& flag_;
};

// A rectangle of the canvas in the device coordinates of its DC, as clip regions take it (a graphic control's
// canvas draws through its parent's DC, moved to the control).
inline gdi::TRect LMDDeviceRect(vcl::TCanvas* Canvas, const gdi::TRect& R) {
    gdi::TPoint corners[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
    gdi::LPtoDP(Canvas->Handle(), corners, 2);
    return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

// The size a label's text takes with its effect and a frame of Border pixels (plus one pixel of room on each side).
// A multi-line text wraps at the width the label has for it (Width less the frame and the effect); a single line is
// as wide as it is long.
inline gdi::TRect LMDLabelTextSize(std::string_view Text, TLMD3DCaption* Effect, vcl::TFont* Font, int Border,
                                   bool MultiLine, bool ShowAccel, unsigned Format, int Width) {
    gdi::TRect r{0, 0, 0, 0};
    if (MultiLine) r.Right = std::max(0, Width - 2 * (Border + 1) - LMDEffectDepth(Effect));
    LMDDrawTextCalc(Text, Effect, r, Font, MultiLine, ShowAccel, Border, Format);
    return r;
}
