// Private to the standard controls (StdCtrls, ExtCtrls, Buttons, CheckLst): what their source files share.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <string_view>

namespace vcl::detail {

// DrawText on a canvas in the canvas's font, font colour and brush (a call on the canvas's DC alone would find what
// the canvas selected for its last drawing call, not what it holds now).
int CanvasDrawText(TCanvas* Canvas, std::string_view Text, TRect& Rect, unsigned Flags);

// The DrawText flag that places a line of text as Alignment says.
unsigned AlignmentFlags(TAlignment Alignment);

// A single border: the sunken client edge with Ctl3D, a plain line without.
void AddBorderStyle(TCreateParams& Params, TBorderStyle Style, bool Ctl3D);

} // namespace vcl::detail
