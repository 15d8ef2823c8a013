// Private to the standard controls (StdCtrls, ExtCtrls, Buttons, CheckLst) and the bars and menus drawn like them
// (ComCtrls, Menus): what their source files share.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <string>
#include <string_view>

namespace vcl::detail {

// DrawText on a canvas in the canvas's font, font colour and brush (a call on the canvas's DC alone would find what
// the canvas selected for its last drawing call, not what it holds now).
int CanvasDrawText(TCanvas* Canvas, std::string_view Text, TRect& Rect, unsigned Flags);

// A caption on a DC in one colour over what is there, or (Embossed) the disabled look: a light copy one pixel right
// and down under it.
void DrawCaptionText(gdi::HDC Dc, std::string_view Text, TRect Rect, unsigned Flags, gdi::COLORREF Color,
                     bool Embossed);

// The DrawText flag that places a line of text as Alignment says.
unsigned AlignmentFlags(TAlignment Alignment);

// A single border: the sunken client edge with Ctl3D, a plain line without.
void AddBorderStyle(TCreateParams& Params, TBorderStyle Style, bool Ctl3D);

// The Length bytes of Text from Start (an empty text for a start past its end).
std::string SelectedText(const std::string& Text, int Start, int Length);

} // namespace vcl::detail
