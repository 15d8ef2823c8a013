// 3D frames, the drop shadow, the fifteen standard frames on the platform's edges, the arrow of drop-down and spin
// buttons, and button faces in every style and state (see Lmdutils.h).
#include "controls/Lmdutils.h"

#include "controls/LMDApplication.h"
#include "platform/gdi/Draw.h"

#include <array>

using namespace gdi;
using vcl::TCanvas;

namespace {

// The platform's edge on the canvas; the rectangle shrinks only when the flags hold BF_ADJUST.
void Frames_Edge(TCanvas* Canvas, TRect& R, UINT Frames_Edge, UINT Flags) {
    DrawEdge(Canvas->Handle(), &R, Frames_Edge, Flags);
}

// Framed with the brush in a colour (the framework's FrameRect).
void Frames_FrameIn(TCanvas* Canvas, const TRect& R, TColor Color) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FrameRect(R);
}

// A negative amount grows the rectangle again; the button faces use that to step back out after
// drawing an inner ring.
void Frames_Shrink(TRect& R, int By) {
    InflateRect(R, -By, -By);
}

// The outline of the rectangle in the pen colour, inside left clear.
void Frames_Outline(TCanvas* Canvas, const TRect& R, TColor Color) {
    // The pen and the clear brush stay selected afterwards, so code that fills next has to set a
    // solid brush again, as Frames_FocusRect does. The pen width is the caller's.
    Canvas->Pen()->SetStyle(vcl::psSolid);
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetStyle(vcl::bsClear);
    Canvas->Rectangle(R);
}

// A polyline leaves out its last point, so the pixel there keeps its earlier colour; the
// two-coloured frames below rely on this at their corners.
void Frames_Line(TCanvas* Canvas, std::initializer_list<TPoint> Points, TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Polyline({Points.begin(), Points.size()});
}

// These states draw a sunken face and move the content by one pixel; they also suppress the outer
// frame of an active or focused button.
bool Frames_IsPressed(TLMDButtonState State) {
    return State == bsOptionSet || State == bsDown || State == bsDropDownOpen || State == bsDisabledDown;
}

bool Frames_IsExplorer(TLMDUserButtonStyle Style) {
    return Style == ubsExplorer || Style == ubsExplorerColored;
}

// The four corner pixels of a Win 3.1 face's outer frame take the button face colour.
void Frames_FaceCorners(TCanvas* Canvas, const TRect& R) {
    for (TPoint p : {TPoint{R.Left, R.Top}, TPoint{R.Right - 1, R.Top}, TPoint{R.Left, R.Bottom - 1},
                     TPoint{R.Right - 1, R.Bottom - 1}})
        Canvas->SetPixels(p.X, p.Y, clBtnFace);
}

// The black frame of a default or focused button: two outer edges that do not adjust.
void Frames_DefaultFrame(TCanvas* Canvas, TRect R, bool FillMiddle) {
    Frames_Edge(Canvas, R, BDR_SUNKENOUTER, BF_SOFT | BF_TOPLEFT | (FillMiddle ? BF_MIDDLE : 0u));
    Frames_Edge(Canvas, R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
}

// The drawing case of a style: the table of the face routine is arranged by it.
int Frames_FaceCase(TLMDUserButtonStyle Style, unsigned Flags) {
    // Delphi, the flat styles, Win40 and combo have fixed case numbers; the remaining styles take
    // their position in the enumeration plus 1. Reordering that enumeration would therefore send
    // them to other cases of LMDDrawBtnFace.
    if (Style == ubsDelphi) return 5;
    if (LMDDrawBtnIsFlat(Style)) return 4;
    if (Style == ubsWin40) return (Flags & LMD_FACE_WIN40SPB) ? 2 : 3;
    if (Style == ubsCombo) return 10;
    return static_cast<int>(Style) + 1;
}

// The brush is made solid again because Frames_Outline may have left it clear. A focus rectangle
// is drawn by inverting, so a second one at the same place removes the first.
void Frames_FocusRect(TCanvas* Canvas, TRect R) {
    Canvas->Brush()->SetStyle(vcl::bsSolid);
    SetTextColor(Canvas->Handle(), 0);
    Canvas->DrawFocusRect(R);
}

} // namespace

// On success R is narrowed to the area inside the frame, ready for the next frame or the content.
// When false is returned, nothing was drawn and R is unchanged.
bool LMDDrawFrame3D(TCanvas* Canvas, TRect& R, TLMDBevelStyle Style, TColor LightColor, TColor ShadowColor, int Width) {
    if (Width <= 0 || Style == bvNone || Style == bvShadow || Style < bvNone || Style > bvShadow) return false;
    // The starting colours give the lowered look, with the shadow at the top left; the raised
    // styles swap them.
    TColor topLeft = ShadowColor, bottomRight = LightColor;
    if (Style == bvRaised || Style == bvFrameRaised) std::swap(topLeft, bottomRight);
    if (Style == bvNormal) topLeft = bottomRight = clBlack;
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, w = Width;

    if (Style == bvFrameLowered || Style == bvFrameRaised) {
        // Two sets of one-pixel frames, shifted against each other by a pixel, make a grooved
        // line. They take Width + 1 pixels on each side: with R = 0,0,10,10 and a width of 2, the
        // columns 0 to 2 and 7 to 9 are used and R becomes 3,3,7,7. The top-left frame is drawn
        // second and wins where the two cross.
        for (int i = 0; i < w; ++i) {
            Frames_FrameIn(Canvas, {L + i + 1, T + i + 1, Rt, B}, bottomRight);
            Frames_FrameIn(Canvas, {L, T, Rt - i - 1, B - i - 1}, topLeft);
        }
        R = {L + w + 1, T + w + 1, Rt - w - 1, B - w - 1};
        return true;
    }
    if (w == 1) {
        Canvas->Pen()->SetStyle(vcl::psSolid);
        Canvas->Pen()->SetWidth(1);
        // The first line stops short of the top right pixel and the second starts there, so that
        // corner takes the bottom-right colour; the second stops short of the bottom left pixel,
        // which keeps the top-left colour.
        Frames_Line(Canvas, {{L, B - 1}, {L, T}, {Rt - 1, T}}, topLeft);
        Frames_Line(Canvas, {{Rt - 1, T}, {Rt - 1, B - 1}, {L, B - 1}}, bottomRight);
    } else {
        // Two polygons filled without a pen, the bottom-right one first. They run through the same diagonal points,
        // from the outer corners (L,B) and (R,T) to the inner ones, so that together they cover the ring of the
        // frame exactly: no pixel left out along the diagonals and none painted inside.
        Canvas->Pen()->SetStyle(vcl::psClear);
        Canvas->Brush()->SetStyle(vcl::bsSolid);
        const TRect I{L + w, T + w, Rt - w, B - w};
        Canvas->Brush()->SetColor(bottomRight);
        const std::array<TPoint, 6> lowerRight{
            {{L, B}, {I.Left, I.Bottom}, {I.Right, I.Bottom}, {I.Right, I.Top}, {Rt, T}, {Rt, B}}};
        Canvas->Polygon(lowerRight);
        Canvas->Brush()->SetColor(topLeft);
        const std::array<TPoint, 6> upperLeft{
            {{L, B}, {I.Left, I.Bottom}, {I.Left, I.Top}, {I.Right, I.Top}, {Rt, T}, {L, T}}};
        Canvas->Polygon(upperLeft);
    }
    R = {L + w, T + w, Rt - w, B - w};
    return true;
}

// The shadow is an L of Depth pixels along the right and bottom, inside R. With R = 0,0,100,50 and
// a depth of 4, the strips are 96,4,100,50 and 4,46,100,50, and R becomes 0,0,96,46. Two frames
// then narrow it to 2,2,94,44.
bool LMDDrawFrameShadow(TCanvas* Canvas, TRect& R, TColor FrameColor, TColor ShadowColor, TColor BackColor,
                        uint8_t Depth, uint8_t FrameCount, bool Transparent, unsigned /*Unused*/) {
    const int d = Depth;
    Canvas->Brush()->SetStyle(vcl::bsSolid);
    Canvas->Pen()->SetStyle(vcl::psClear);
    Canvas->Brush()->SetColor(ShadowColor);
    Canvas->FillRect({R.Right - d, R.Top + d, R.Right, R.Bottom});
    Canvas->FillRect({R.Left + d, R.Bottom - d, R.Right, R.Bottom});
    // The shadow leaves two squares free, at the top right and the bottom left. They get the
    // background colour unless the caller wants what lies below to remain visible.
    if (!Transparent) {
        Canvas->Brush()->SetColor(BackColor);
        Canvas->FillRect({R.Right - d, R.Top, R.Right, R.Top + d});
        Canvas->FillRect({R.Left, R.Bottom - d, R.Left + d, R.Bottom});
    }
    R = {R.Left, R.Top, R.Right - d, R.Bottom - d};
    for (int i = 0; i < FrameCount; ++i) {
        Frames_FrameIn(Canvas, R, FrameColor);
        Frames_Shrink(R, 1);
    }
    // The pen keeps the clear style set above, so a caller that draws lines next must choose a
    // style first.
    Canvas->Pen()->SetWidth(1);
    return true;
}

bool LMDDrawStdFrame(TCanvas* Canvas, TRect& R, TLMDBorderStyle Style, unsigned Flags) {
    // BF_ADJUST makes each edge shrink R on the sides it draws, so a second edge falls just inside
    // the first and R ends as the interior.
    const UINT f = Flags | BF_ADJUST;
    switch (Style) {
    case lsNone: break;
    case lsSingle:
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_SOFT | BF_TOPLEFT);
        // Drawn without BF_ADJUST, so R is not reduced for the right and bottom line.
        Frames_Edge(Canvas, R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case lsLowered: Frames_Edge(Canvas, R, EDGE_SUNKEN, f | BF_SOFT | BF_RECT); break;
    case lsRaised: Frames_Edge(Canvas, R, EDGE_RAISED, f | BF_SOFT | BF_RECT); break;
    case lsRaisedspb:
    case lsRaisedExt:
        Frames_Edge(Canvas, R, BDR_RAISEDOUTER, f | BF_SOFT | BF_RECT);
        // The inner edge covers the right and bottom sides only, which leaves the interior uneven:
        // 0,0,20,20 becomes 1,1,18,18. lsRaisedExt then moves the left and top in by one, to
        // 2,2,18,18.
        Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        if (Style == lsRaisedExt) {
            ++R.Left;
            ++R.Top;
        }
        break;
    case lsLoweredspb:
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT);
        Frames_Edge(Canvas, R, BDR_SUNKENINNER, f | BF_TOPLEFT);
        break;
    case lsLoweredExt:
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT);
        // The mirror image of the raised case: the inner edge takes the left and top, and the two
        // decrements below even out the right and bottom, so that 0,0,20,20 ends as 2,2,18,18.
        Frames_Edge(Canvas, R, BDR_SUNKENINNER, BF_ADJUST | BF_TOPLEFT);
        --R.Right;
        --R.Bottom;
        break;
    case lsFrameInset: Frames_Edge(Canvas, R, EDGE_ETCHED, f | BF_RECT); break;
    case lsFrameOffset:
        Frames_Edge(Canvas, R, BDR_RAISEDINNER, f | BF_RECT);
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT);
        break;
    case lsWindowBorder:
        Frames_Edge(Canvas, R, BDR_RAISEDOUTER, f | BF_BOTTOMRIGHT);
        ++R.Left;
        ++R.Top;
        Frames_Edge(Canvas, R, BDR_RAISEDINNER, f | BF_RECT);
        break;
    case lsSingleRaised: Frames_Edge(Canvas, R, BDR_RAISEDINNER, f | BF_RECT); break;
    case lsSingleLowered: Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT); break;
    case lsDoubleRaised:
        Frames_Edge(Canvas, R, BDR_RAISEDINNER, f | BF_RECT);
        Frames_Edge(Canvas, R, BDR_RAISEDINNER, f | BF_RECT);
        break;
    case lsDoubleLowered:
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT);
        Frames_Edge(Canvas, R, BDR_SUNKENOUTER, f | BF_RECT);
        break;
    }
    return true;
}

// The width a frame takes on its widest side, for layout without drawing. lsRaisedspb, for
// example, counts as 2 although its left and top take one pixel.
int LMDDrawStdFrameExt(TLMDBorderStyle Style) {
    switch (Style) {
    case lsNone: return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered: return 1;
    default: return 2;
    }
}

// One continuous path with a colour change halfway. LineTo leaves out its end pixel, so the top
// right corner is drawn in the second colour and the bottom left keeps the first. Pen style and
// width are taken as the caller left them.
void LMDDrawBorder(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
    Canvas->Pen()->SetColor(TopLeft);
    Canvas->MoveTo(R.Left, R.Bottom - 1);
    Canvas->LineTo(R.Left, R.Top);
    Canvas->LineTo(R.Right - 1, R.Top);
    Canvas->Pen()->SetColor(BottomRight);
    Canvas->LineTo(R.Right - 1, R.Bottom - 1);
    Canvas->LineTo(R.Left, R.Bottom - 1);
}

int LMDGetCtrlBorderWidth(bool Ctl3D, int FormBorderStyle, bool Flat) {
    if (FormBorderStyle != kLMDFormBorderSingle) return 0;
    // Two pixels are for the 3D look; a flat control or one without Ctl3D has one.
    return !Ctl3D || Flat ? 1 : 2;
}

void LMDDrawTriangle(TCanvas* Canvas, int X, int Y, int Size, TColor Color, bool Down, bool Enabled) {
    // Sizes outside 2 to 15 draw nothing at all.
    if (Size < 2 || Size > 15) return;
    if (!Enabled) {
        // A disabled arrow is drawn twice for an engraved look: first the highlight, one pixel
        // right and down, then the grey arrow over it. The inner call passes true for Enabled, so
        // it does not recurse again.
        LMDDrawTriangle(Canvas, X + 1, Y + 1, Size, clHighlightText, Down, true);
        Color = clGrayText;
    }
    Canvas->Pen()->SetStyle(vcl::psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(Color);
    const int s = Size;
    if (Down) {
        // Each row is two pixels shorter than the one above. Size 4 gives rows of 7, 5 and 3
        // pixels starting at X, X + 1 and X + 2; the single pixel of the tip, at X + 3, follows
        // after the loop.
        for (int k = 0; k <= s - 2; ++k) {
            Canvas->MoveTo(X + k, Y + k);
            Canvas->LineTo(X + 2 * s - k - 1, Y + k);
        }
        Canvas->MoveTo(X + s - 1, Y + s - 1);
        Canvas->LineTo(X + s, Y + s - 1);
    } else {
        // The upward arrow grows from its tip at C, row k being 2k + 1 pixels wide. With size 4
        // the tip is at X + 2 and the last row runs from X - 1 to X + 5, so it reaches left of X,
        // which the downward arrow does not.
        const int C = X + s / 2;
        for (int k = 0; k <= s - 1; ++k) {
            Canvas->MoveTo(C - k, Y + k);
            Canvas->LineTo(C + k + 1, Y + k);
        }
    }
}

bool LMDDrawBtnIsFlat(TLMDUserButtonStyle Style) {
    // A range test, so the flat styles must stay next to each other in the enumeration.
    return Style >= ubsDelphiFlat && Style <= ubsExplorerColored;
}

// R comes in as the button's rectangle and goes out as the area for its caption and glyph. The
// drawing cases change R freely, since it is overwritten from content at the end.
bool LMDDrawBtnFace(TCanvas* Canvas, bool Hot, TRect& R, TLMDUserButtonStyle Style, TLMDButtonState State,
                    unsigned FaceFlags, TColor FaceColor) {
    const int drawCase = Frames_FaceCase(Style, FaceFlags);
    const bool pressed = Frames_IsPressed(State);

    // Background: the checker of an option-set button, else the face colour.
    if (!Frames_IsExplorer(Style)) {
        Canvas->Brush()->SetStyle(vcl::bsSolid);
        // A flat button under the mouse shows the plain face colour even when it is option-set.
        if (State == bsOptionSet && !(drawCase == 4 && Hot)) {
            Canvas->Brush()->SetBitmap(LMDApplication->GetBrushBitmap(FaceColor));
            Canvas->FillRect(R);
            // Detaches the checker so that later fills on this canvas use the brush colour again.
            Canvas->Brush()->SetBitmap(nullptr);
        } else {
            Canvas->Brush()->SetColor(FaceColor);
            Canvas->FillRect(R);
        }
    }

    // The outer frame of an active or focused button.
    if (!pressed && (FaceFlags & (LMD_FACE_ACTIVE | LMD_FACE_FOCUS))) {
        Frames_DefaultFrame(Canvas, R, FaceFlags & LMD_FACE_FILLMIDDLE);
        if (Style == ubsWin31 && (FaceFlags & LMD_FACE_WIN31CORNERS)) {
            Frames_FaceCorners(Canvas, R);
            // The corners are done on the outer frame; without clearing the flag, case 1 would
            // colour those of its own frame too, one pixel further in.
            FaceFlags &= ~LMD_FACE_WIN31CORNERS;
        }
        Frames_Shrink(R, 1);
    }

    // Taken after the outer frame has narrowed R, so the content of an active or focused button is
    // one pixel smaller on each side. Of the cases, only the first narrows it further.
    TRect content = R;
    switch (drawCase) {
    case 1:
        Frames_DefaultFrame(Canvas, R, false);
        if (FaceFlags & LMD_FACE_WIN31CORNERS) Frames_FaceCorners(Canvas, R);
        Frames_Shrink(R, 1);
        if (pressed) {
            Frames_Edge(Canvas, R, BDR_SUNKENINNER, BF_TOPLEFT);
        } else {
            // The same edge twice, each time adjusting R, gives a bevel two pixels thick.
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        }
        Frames_Shrink(content, 1);
        break;
    case 2:
        if (!pressed)
            LMDDrawStdFrame(Canvas, R, lsRaisedspb, BF_RECT);
        else if (FaceFlags & LMD_FACE_SUNKENEDGE)
            Frames_Edge(Canvas, R, EDGE_SUNKEN, BF_RECT);
        else
            LMDDrawStdFrame(Canvas, R, lsLowered, BF_RECT);
        break;
    case 3:
        if (pressed) {
            Frames_Outline(Canvas, R, clBlack);
            Frames_Shrink(R, 1);
            Frames_Outline(Canvas, R, clGray);
            Frames_Shrink(R, -1);
            Canvas->Pen()->SetColor(clBlack);
        } else if (FaceFlags & (LMD_FACE_ACTIVE | LMD_FACE_FOCUS)) {
            Frames_Edge(Canvas, R, BDR_RAISEDOUTER, BF_SOFT | BF_ADJUST | BF_RECT);
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        } else {
            LMDDrawStdFrame(Canvas, R, lsRaisedspb, BF_RECT);
        }
        break;
    case 4: {
        // These two styles get an extra line around the edge, drawn with the caller's pen and
        // filled with the current brush. A flat button that is neither pressed nor hot gets no
        // frame here.
        const bool framed = Style == ubsNavigator || Style == ubsDelphiFlat;
        if (pressed) {
            if (framed) {
                Canvas->Rectangle(R);
                Frames_Shrink(R, 1);
            }
            Frames_Edge(Canvas, R, BDR_SUNKENOUTER, BF_ADJUST | BF_RECT);
        } else if (Hot) {
            if (framed) {
                Canvas->Rectangle(R);
                Frames_Shrink(R, 1);
            }
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        }
        break;
    }
    case 5:
        Frames_Outline(Canvas, R, clBlack);
        if (pressed) {
            Frames_Line(Canvas, {{R.Left + 1, R.Top + 1}, {R.Right - 1, R.Top + 1}}, clGray);
            Frames_Line(Canvas, {{R.Left + 1, R.Top + 1}, {R.Left + 1, R.Bottom - 1}}, clGray);
        } else {
            Frames_Shrink(R, 1);
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            Frames_Shrink(R, -1);
        }
        break;
    case 10:
        if (pressed) {
            Frames_Outline(Canvas, R, clGray);
        } else {
            // Built up by overdrawing, so the order matters: the black outline loses its top and
            // left to the face colour, then the white inner outline loses its right and bottom to
            // grey. What remains is a raised edge, dark at the lower right.
            Frames_Outline(Canvas, R, clBlack);
            Frames_Line(Canvas, {{R.Right - 2, R.Top}, {R.Left, R.Top}, {R.Left, R.Bottom - 1}}, clBtnFace);
            Frames_Outline(Canvas, {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, clWhite);
            Frames_Line(Canvas, {{R.Right - 2, R.Top + 1}, {R.Right - 2, R.Bottom - 2}, {R.Left, R.Bottom - 2}},
                        clGray);
        }
        break;
    case 14:
        if (pressed)
            Frames_Edge(Canvas, R, EDGE_SUNKEN, BF_RECT);
        else if (Hot)
            LMDDrawStdFrame(Canvas, R, lsRaisedspb, BF_RECT);
        else
            Frames_Edge(Canvas, R, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        break;
    default: break; // the Office faces draw their frame in LMDDrawBtnFaceExt
    }

    // LMD_FACE_ACTIVE brings the focus rectangle; LMD_FACE_FOCUS alone gives just the outer frame.
    // It is drawn after the face, which would otherwise cover it.
    if (FaceFlags & LMD_FACE_ACTIVE) {
        TRect focus = content;
        Frames_Shrink(focus, pressed ? 4 : 3);
        Frames_FocusRect(Canvas, focus);
    }
    Frames_Shrink(content, 3);
    // A pressed button's content moves right and down by a pixel. For a case 2 button of 0,0,80,24
    // the result is 3,3,77,21 at rest, 4,4,76,20 when active, and 4,4,78,22 when pressed.
    if (pressed) OffsetRect(content, 1, 1);
    R = content;
    return true;
}

namespace {

// Office faces: light blue fills with a dark blue frame when hot or pressed.
constexpr TColor kFrames_OfficePressed = 0xF7DFD6, kFrames_OfficeHot = 0xEFD3C6, kFrames_OfficeHotSet = 0xE0A88D,
                 kFrames_OfficeFrame = 0xC66931;

} // namespace

// Draws the Office faces itself and returns false for them; the other styles go to LMDDrawBtnFace,
// which returns true. Either way R becomes the content area.
bool LMDDrawBtnFaceExt(vcl::TWinControl* Control, TCanvas* Canvas, bool Hot, TRect& R, TLMDUserButtonStyle Style,
                       TLMDButtonState State, unsigned FaceFlags, TColor FaceColor) {
    // The themed face needs the visual-styles library, which this platform does not have (LMDXPStyles.h; the
    // application object's GetUseXPThemes is always false): a face asked for as themed is drawn in the classic look,
    // and the control that would own the theme handle is not needed.
    (void)Control;
    if (Style == ubsOffice || Style == ubsOfficeTransp) {
        const bool hot = Hot || (FaceFlags & LMD_FACE_HOT);
        const bool pressed = Frames_IsPressed(State);
        TColor fill = pressed ? kFrames_OfficePressed : FaceColor;
        // Tested after the pressed colour and so overrides it: a pressed button under the mouse
        // shows a hot colour, with a separate one for option-set.
        if (hot) fill = State == bsOptionSet ? kFrames_OfficeHotSet : kFrames_OfficeHot;
        // A fill equal to FaceColor stands for the plain state. ubsOffice then paints itself in
        // that colour without a visible frame, and ubsOfficeTransp paints nothing, leaving what is
        // below it.
        if (fill != FaceColor) {
            Canvas->Pen()->SetStyle(vcl::psSolid);
            Canvas->Pen()->SetColor(kFrames_OfficeFrame);
            Canvas->Brush()->SetColor(fill);
            Canvas->Rectangle(R);
        } else if (Style == ubsOffice) {
            Canvas->Pen()->SetStyle(vcl::psSolid);
            Canvas->Pen()->SetColor(FaceColor);
            Canvas->Brush()->SetColor(FaceColor);
            Canvas->Rectangle(R);
        }
        // The same inset of 3 and the same pressed shift as in LMDDrawBtnFace, so content sits
        // alike in both. The focus rectangle is drawn before the shift and stays in place when the
        // button goes down.
        Frames_Shrink(R, 3);
        if (FaceFlags & LMD_FACE_ACTIVE) Frames_FocusRect(Canvas, R);
        if (pressed) OffsetRect(R, 1, 1);
        return false;
    }
    return LMDDrawBtnFace(Canvas, Hot, R, Style, State, FaceFlags & ~LMD_FACE_THEMED, FaceColor);
}
