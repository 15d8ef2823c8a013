// The window system's drawing helpers in the classic look: DrawEdge, DrawFrameControl, DrawFocusRect, DrawText.
// They draw with the device-context calls of Dc.h and the system colours of Types.h.
#pragma once

#include "platform/gdi/Dc.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// ---- edges ---------------------------------------------------------------------------------------------------------

enum : UINT {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    BDR_OUTER = 0x3,
    BDR_INNER = 0xC,
    BDR_RAISED = 0x5,
    BDR_SUNKEN = 0xA,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER
};
enum : UINT {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_TOPRIGHT = BF_TOP | BF_RIGHT,
    BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
    BF_RECT = 0xF,
    BF_DIAGONAL = 0x10,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000
};

// Draws the outer edge on the rectangle's outermost pixels and the inner edge one pixel further in, on the sides
// named by the flags. Top and left sides take the light colour of a raised edge (the dark one of a sunken edge); the
// bottom and right sides run the full length and own the top-right and bottom-left corners. The outer edge of a
// raised border is 3D light over 3D dark shadow, the inner one highlight over shadow; sunken borders are the
// mirror image. BF_SOFT swaps the top-left colours of the two edges; BF_FLAT draws the outer edge in the shadow
// colour and the inner one in the face colour; BF_MONO draws the outer edge in the window-frame colour. BF_MIDDLE
// fills the inside with the face colour; BF_ADJUST shrinks the rectangle by what was drawn. Diagonal edges are not
// drawn.
bool DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags);

// ---- frame controls ----------------------------------------------------------------------------------------------

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4, DFC_POPUPMENU = 5 };
enum : UINT {
    DFCS_BUTTONCHECK = 0x0,
    DFCS_BUTTONRADIOIMAGE = 0x1,
    DFCS_BUTTONRADIOMASK = 0x2,
    DFCS_BUTTONRADIO = 0x4,
    DFCS_BUTTON3STATE = 0x8,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_CAPTIONCLOSE = 0x0,
    DFCS_CAPTIONMIN = 0x1,
    DFCS_CAPTIONMAX = 0x2,
    DFCS_CAPTIONRESTORE = 0x3,
    DFCS_CAPTIONHELP = 0x4,
    DFCS_MENUARROW = 0x0,
    DFCS_MENUCHECK = 0x1,
    DFCS_MENUBULLET = 0x2,
    DFCS_MENUARROWRIGHT = 0x4,
    DFCS_SCROLLUP = 0x0,
    DFCS_SCROLLDOWN = 0x1,
    DFCS_SCROLLLEFT = 0x2,
    DFCS_SCROLLRIGHT = 0x3,
    DFCS_SCROLLCOMBOBOX = 0x5,
    DFCS_SCROLLSIZEGRIP = 0x8,
    DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_CHECKED = 0x400,
    DFCS_TRANSPARENT = 0x800,
    DFCS_HOT = 0x1000,
    DFCS_ADJUSTRECT = 0x2000,
    DFCS_FLAT = 0x4000,
    DFCS_MONO = 0x8000
};

// Check boxes and radio buttons are drawn in the largest square of the rectangle, centred; push buttons, scroll
// arrows, caption buttons and the size grip fill the rectangle. Unknown kinds draw nothing and give false.
bool DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state);

// Inverts every other pixel of a one-pixel frame (in device coordinates, so a frame drawn twice disappears).
bool DrawFocusRect(HDC dc, const TRect& rect);

// ---- text ----------------------------------------------------------------------------------------------------------

enum : UINT {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000,
    DT_NOFULLWIDTHCHARBREAK = 0x80000,
    DT_HIDEPREFIX = 0x100000,
    DT_PREFIXONLY = 0x200000
};

struct DRAWTEXTPARAMS {
    int iTabLength = 0; // in average character widths; 0 means 8
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0; // out: bytes of the text that were processed
};

// Draws or measures text in a rectangle:
//   - lines end at CR, LF or CR LF, unless DT_SINGLELINE; with DT_WORDBREAK lines also break at blanks so that they
//     fit the width (a word longer than the width stays whole unless DT_EDITCONTROL);
//   - "&x" underlines x and "&&" gives "&" unless DT_NOPREFIX (DT_HIDEPREFIX hides the underline, DT_PREFIXONLY
//     draws only it);
//   - DT_EXPANDTABS expands tabs to stops every 8 average character widths (DT_TABSTOP: bits 8-15 of the format);
//   - DT_END_ELLIPSIS, DT_PATH_ELLIPSIS and DT_WORD_ELLIPSIS shorten lines that do not fit with "..."; with
//     DT_MODIFYSTRING the shortened text is written back when the caller passed a string to DrawTextModify;
//   - lines are placed left, centred or right; a single line also top, centred or at the bottom;
//   - DT_CALCRECT draws nothing and sets the rectangle's right and bottom to the text's extent;
//   - unless DT_NOCLIP nothing is drawn outside the rectangle.
// Returns the height of the text (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's bottom).
int DrawText(HDC dc, std::string_view text, TRect* rect, UINT format);
int DrawTextEx(HDC dc, std::string_view text, TRect* rect, UINT format, DRAWTEXTPARAMS* params);
// DrawText that writes the shortened line back into Text when DT_MODIFYSTRING is given with an ellipsis flag.
int DrawTextModify(HDC dc, std::string& text, TRect* rect, UINT format);

// Where DrawTextEx with the same arguments puts each character it draws (the window system has no such call; a
// control that marks part of a text it wraps takes the places from here): in the order drawn, the byte offset in
// Text of the character shown and its box, as wide as its advance and as tall as the line, before clipping to the
// rectangle. Blanks dropped at a line break have no box; the dots of an ellipsis take the offset of the first
// character they stand for. DT_CALCRECT is ignored.
struct DrawTextBox {
    size_t Offset;
    TRect Box;
};
std::vector<DrawTextBox> DrawTextBoxes(HDC dc, std::string_view text, const TRect& rect, UINT format,
                                       const DRAWTEXTPARAMS* params);

} // namespace gdi
