// Stand-alone routines of the library, one source file per concern:
//   Lmdutils_Conversions.cpp  text forms of fonts, points and rectangles (the INI and registry storage stores those
//                             values through them), custom colour lists, separated texts, divisors;
//   Lmdutils_Frames.cpp       3D frames, the drop shadow, the standard frame styles, arrows and button faces;
//   Lmdutils_Bitmaps.cpp      bitmaps placed, tiled, stretched and made transparent, masks, grey and disabled images;
//   Lmdutils_Gradient.cpp     gradient colour lists and the gradient painter;
//   Lmdutils_Text.cpp         captions with their 3D effects, measuring, and the glyph-text-arrow layout.
//   Lmdutils_Windows.cpp      centring and placing windows and forms, modal forms, system menus, the previous
//                             instance, waiting, and the explode animations.
// The drawing routines are stateless: each draws on the canvas it is given, and the frame routines shrink the
// rectangle they get to what is left inside the frame, so that outer frame, ring, inner frame and content chain.
// They never raise for odd input: a degenerate size or an unknown style draws nothing.
//
// Text forms use the list separator ",": a point is "X,Y", a rectangle "Left,Top,Right,Bottom", a font
// "Name,Size,Colour,Bold,Italic,Underline,StrikeOut" with the colour's name or number and "1"/"0" flags
// ("Arial,10,clWindowText,1,0,0,0").
#pragma once

#include "controls/LMDButtonBase.h"
#include "controls/LMDGraph.h"
#include "controls/LMDProcs.h"
#include "platform/gdi/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TCustomIniFile;
class TStrings;
} // namespace rtl
namespace vcl {
class TComponent;
class TControl;
class TCustomForm;
class TWinControl;
} // namespace vcl
class TLMD3DCaption;
class TLMDGlyphTextLayout;

// Clears the list and adds the items; every separator closes an item (which may be empty), the text after the last
// one is added when not empty. A missing list or an empty text changes nothing.
void LMDParseToStrList(std::string_view Text, char Separator, rtl::TStrings* List);

std::string LMDRectToString(const gdi::TRect& R);
std::string LMDPointToString(const gdi::TPoint& P);
std::string LMDFontToString(const vcl::TFont& Font);
// (0,0,0,0) unless the text has exactly four items; items that are no integer count as 0.
gdi::TRect LMDStringToRect(std::string_view Text);
// (0,0) unless the text has a separator that is neither its first nor its last character; blanks around the
// numbers do not count, and a part that is no integer counts as 0.
gdi::TPoint LMDStringToPoint(std::string_view Text);
// Sets the font from a text of exactly seven items (nothing otherwise): a size that is no integer counts as 10; a
// colour that is neither a name nor a number, or a style item that is no integer, raises rtl::EConvertError with
// the items before it already applied.
void LMDStringToFont(std::string_view Text, vcl::TFont& Font);

// The section's Name=Value lines into the list (cleared first), and back: each line holding "=" is written as the
// value of its name. INI objects other than INI files and registry-INI objects are ignored.
void LMDLoadCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, rtl::TStrings& List);
void LMDSaveCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, const rtl::TStrings& List);
void LMDLoadCustomColorFromIniFile(const std::string& FileName, const std::string& Section, rtl::TStrings& List);
void LMDSaveCustomColorToIniFile(const std::string& FileName, const std::string& Section, const rtl::TStrings& List);

// The divisors of N in ascending order (12 gives 1, 2, 3, 4, 6, 12); as the routine always has, 0 and 1 give none.
void LMDGetDivider(rtl::TStrings& List, int N);

// ---- windows and forms ---------------------------------------------------------------------------------------------
// Placing windows on the screen (whose size is the system metrics' SM_CXSCREEN x SM_CYSCREEN): moved without
// activation, size or z-order change; halves are taken toward zero.

// The ancestor is the control itself or one of its parents.
bool LMDIsChild(vcl::TControl* Control, vcl::TControl* Ancestor);
// Brings the other running instance of the program forward, when the application object saw one at its start: its
// application window is looked for by title among the top-level windows of class "TApplication". (The window layer
// knows only this process's windows, so another process's instance is not found and nothing happens.)
void LMDActivatePrevInstance();
// Returns after the time, handling messages meanwhile (at once when the application is ending).
void LMDWait(unsigned MilliSeconds);
// The child form (its Position made poDefault) centred on the parent form, kept on the screen's right and bottom
// and never above or left of it; shown modally when ShowModal is set. The modal result, or 0.
int LMDCenterChild(vcl::TCustomForm* Parent, vcl::TCustomForm* Child, bool ShowModal);
// The form centred on the screen.
void LMDCenterForm(vcl::TCustomForm* Form);
// The child window centred on the parent window, moved back onto the screen where it would pass its right or bottom
// edge, and down to the screen's top when it would be above it. The flag does nothing.
void LMDCenterChildWindow(wm::HWND Parent, wm::HWND Child, bool Flag);
// The window centred on the screen (in its upper third with UpperThird), kept on it.
void LMDCenterWindow(wm::HWND Window, bool UpperThird);
// The window at one of nine places in R (bpCustom as bpTopLeft), moved back into R at R's right or bottom where it
// would pass the screen's edge, and never above or left of the screen. The flag is not read.
void LMDPositionWindow(wm::HWND Window, const gdi::TRect& R, TLMDDlgPosition Position, bool Flag);
// The rectangle a dialog is placed in: the work area, the main form's or the active form's bounds, or the screen.
gdi::TRect LMDDlgGetTargetRect(TLMDDlgPosRel Relation);
// Makes a form of the class owned by Owner, shows it modally, frees it and returns its modal result. A class that
// is no form raises rtl::EInvalidOperation "Invalid class typecast" (and makes nothing).
int LMDShowModal(vcl::TClass FormClass, vcl::TComponent* Owner);
template <class T> int LMDShowModal(vcl::TComponent* Owner) {
    return LMDShowModal(vcl::ClassOf<T>(), Owner);
}
// Trims the form's (or the application window's) system menu to the entries kept (LMDCheckSystemMenu); a missing
// form is ignored.
void LMDCheckFormSysMenu(vcl::TCustomForm* Form, TLMDSysMenuEntries Entries);
void LMDCheckApplicationSysMenu(TLMDSysMenuEntries Entries);
// The explode animation from the point (X, Y; the mouse pointer when X < 0) to the form's window rectangle: Steps
// steps (40 when 3 or fewer), each after a pause of Delay units (at least 1). LMDExplodeForm: from the pointer, 40
// steps, the application object's EffectDelay. Nothing happens without a form.
void LMDExplodeFormExt(vcl::TCustomForm* Form, int X, int Y, int Steps, int Delay);
void LMDExplodeForm(vcl::TCustomForm* Form);
// The fly-and-grow animation, with the same rules; LMDExplodeForm2: from the pointer, 40 steps, a start size of
// 20 x 10, the EffectDelay and the flight.
void LMDExplodeFormExt2(vcl::TCustomForm* Form, int X, int Y, int Steps, int StartWidth, int StartHeight, int Delay,
                        bool ShowFlight);
void LMDExplodeForm2(vcl::TCustomForm* Form);

// The rectangles of one pass of the explode animations, in screen coordinates. LMDExplodeFormExt: N steps from the
// point (X, Y) to the window rectangle W, each corner moved by a floating step and cut to whole pixels.
// LMDExplodeFormExt2: with Flight, N steps of a StartWidth x StartHeight rectangle flying from (X, Y) to half way
// across, at the height of W's bottom; then N steps growing from there into W.
std::vector<gdi::TRect> LMDExplodeSteps(const gdi::TRect& W, int X, int Y, int N);
std::vector<gdi::TRect> LMDExplodeSteps2(const gdi::TRect& W, int X, int Y, int N, int StartWidth, int StartHeight,
                                         bool Flight);
// Draws the steps twice as focus rectangles on the screen, the second pass taking the first away, with a pause of
// Delay x 10 microseconds before each step.
void LMDExplodeDraw(const std::vector<gdi::TRect>& Steps, int Delay);

// ---- frames and button faces ---------------------------------------------------------------------------------------

// Face flags of the button-face routines (bits may be combined).
enum : unsigned {
    LMD_FACE_WIN31CORNERS = 0x0001, // ubsWin31: the four corner pixels of the outer frame take clBtnFace
    LMD_FACE_ACTIVE = 0x0002,       // outer frame when not pressed, and the focus rectangle
    LMD_FACE_WIN40SPB = 0x0004,     // ubsWin40 drawn with the lsRaisedspb frame
    LMD_FACE_SUNKENEDGE = 0x0008,   // pressed lsRaisedspb face: EDGE_SUNKEN instead of lsLowered
    LMD_FACE_FILLMIDDLE = 0x0010,   // the outer frame also fills its middle
    LMD_FACE_FOCUS = 0x0020,        // outer frame when not pressed
    LMD_FACE_HOT = 0x0040,          // hot, as the hot argument, for themed and Office faces
    LMD_FACE_SPLIT = 0x0080,        // themed tool bar: split-button part
    LMD_FACE_SPLITDROPDOWN = 0x0100,
    LMD_FACE_THEMED = 0x0200, // themed drawing (only while TLMDApplication::GetUseXPThemes)
};

// The form border style LMDGetCtrlBorderWidth asks about: the ordinal of the framework's bsSingle.
inline constexpr int kLMDFormBorderSingle = 1;

// A frame of Width pixels in two colours: lowered styles put the shadow colour on the top and left, raised ones the
// light colour; bvNormal is black on both. Frame styles take one pixel more than their width. False (nothing drawn,
// rectangle unchanged) for width 0, bvNone, bvShadow and values out of range.
bool LMDDrawFrame3D(vcl::TCanvas* Canvas, gdi::TRect& R, TLMDBevelStyle Style, gdi::TColor LightColor,
                    gdi::TColor ShadowColor, int Width);
// A drop shadow of Depth pixels at the right and bottom, the two corners it leaves in the background colour
// (unless transparent), then FrameCount one-pixel frames in the frame colour inside. The last argument is not read.
bool LMDDrawFrameShadow(vcl::TCanvas* Canvas, gdi::TRect& R, gdi::TColor FrameColor, gdi::TColor ShadowColor,
                        gdi::TColor BackColor, uint8_t Depth, uint8_t FrameCount, bool Transparent, unsigned Unused);
// One of the fifteen standard frames, drawn with the platform's edges; Flags are added to every edge call.
bool LMDDrawStdFrame(vcl::TCanvas* Canvas, gdi::TRect& R, TLMDBorderStyle Style, unsigned Flags);
// The width a bevel counts for a standard style: 0 for lsNone, 1 for the single styles, else 2.
int LMDDrawStdFrameExt(TLMDBorderStyle Style);
// A one-pixel border: top and left in the first colour, bottom and right in the second. R is not changed.
void LMDDrawBorder(vcl::TCanvas* Canvas, const gdi::TRect& R, gdi::TColor TopLeft, gdi::TColor BottomRight);
// 0 unless the form border style is single; then 1 without 3D or with the flat look, else 2.
int LMDGetCtrlBorderWidth(bool Ctl3D, int FormBorderStyle, bool Flat);
// The arrow of drop-down and spin buttons: Size 2..15 (others draw nothing); pointing down it is 2*Size-1 pixels
// wide and Size high from (X, Y). A disabled arrow is drawn twice: in clHighlightText one pixel right and down,
// then in clGrayText.
void LMDDrawTriangle(vcl::TCanvas* Canvas, int X, int Y, int Size, gdi::TColor Color, bool Down, bool Enabled);
bool LMDDrawBtnIsFlat(TLMDUserButtonStyle Style);
// A button face in the classic look; R becomes the content rectangle (moved by (1, 1) when pressed).
bool LMDDrawBtnFace(vcl::TCanvas* Canvas, bool Hot, gdi::TRect& R, TLMDUserButtonStyle Style, TLMDButtonState State,
                    unsigned FaceFlags, gdi::TColor FaceColor);
// LMDDrawBtnFace with the Office faces in front (they return false). A face asked for as themed is drawn in the
// classic look: this platform has no visual-styles library.
bool LMDDrawBtnFaceExt(vcl::TWinControl* Control, vcl::TCanvas* Canvas, bool Hot, gdi::TRect& R,
                       TLMDUserButtonStyle Style, TLMDButtonState State, unsigned FaceFlags, gdi::TColor FaceColor);

// ---- bitmaps -------------------------------------------------------------------------------------------------------

// Bitmap drawing flags.
enum : unsigned {
    LMD_BMP_CLIP = 0x0001,      // clip to the destination (clipped routines and the gradient painter)
    LMD_BMP_OFFSCREEN = 0x0004, // gradients: paint into a bitmap first, then copy it
    LMD_BMP_CENTER = 0x0008,
    LMD_BMP_STRETCH = 0x0010,
    LMD_BMP_TILE = 0x0020,
    LMD_BMP_TRANSPARENT = 0x0040, // masks made from the transparent colour, image put with AND / OR
    LMD_BMP_BRUSHCOPY = 0x0080,   // pixels of the bitmap's transparent colour take the colour argument
    LMD_BMP_MASK = 0x0100,        // transparent through a mask canvas the caller gives
    LMD_BMP_KEEPHEIGHT = 0x0200,  // stretching: width from the proportions
    LMD_BMP_KEEPWIDTH = 0x0400,   // stretching: height from the proportions
    LMD_BMP_ASPECT = 0x0600,      // stretching: the proportions kept inside the destination
    LMD_BMP_PALETTE = 0x1000,     // select and realise a palette first
};

// True when a palette asked for with LMD_BMP_PALETTE is selected and realised: always, except with the application
// option aoAutoRealizePalette on a display of 8 bits per pixel or fewer.
bool LMDPaletteRealizeWanted();

// Puts the source rectangle of a canvas into the destination as the flags say; returns the rectangle covered (the
// destination in tile mode). Data is the bitmap for LMD_BMP_BRUSHCOPY and the mask canvas for LMD_BMP_MASK.
gdi::TRect LMDBmpDrawExt(vcl::TCanvas* Dest, const gdi::TRect& DestRect, vcl::TCanvas* Source,
                         const gdi::TRect& SourceRect, unsigned Flags, gdi::TColor Color, gdi::HPALETTE Palette,
                         vcl::TPersistent* Data);
// The whole bitmap; empty when nothing was drawn (no bitmap, an empty one, or one whose canvas pen stands at X -1).
gdi::TRect LMDBmpDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, vcl::TBitmap* Bitmap, unsigned Flags,
                      gdi::TColor Color);
// With LMD_BMP_CLIP the drawing is clipped to the destination moved by the clip offset's low word (x) and high
// word (y); the clip is removed afterwards.
void LMDBmpClipDrawExt(vcl::TCanvas* Dest, const gdi::TRect& DestRect, vcl::TCanvas* Source,
                       const gdi::TRect& SourceRect, unsigned Flags, uint32_t ClipOffset, gdi::TColor Color,
                       vcl::TPersistent* Data);
void LMDBmpClipDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, vcl::TBitmap* Bitmap, unsigned Flags,
                    uint32_t ClipOffset, gdi::TColor Color);
void LMDBmpStretchDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, vcl::TBitmap* Bitmap);
// Image: a copy of the area with the transparent colour turned black; Mask: monochrome, white where the colour is.
void LMDBmpCreateMasksExt(vcl::TCanvas* Canvas, const gdi::TRect& R, vcl::TBitmap* Mask, vcl::TBitmap* Image,
                          gdi::TColor TransparentColor);
void LMDBmpCreateMasks(vcl::TBitmap* Source, vcl::TBitmap* Mask, vcl::TBitmap* Image, gdi::TColor TransparentColor);
// Draws the pixels of Work where Mask does not hold MaskColor, then the result into R without TransparentColor.
// Mask becomes the monochrome mask of MaskColor.
void LMDMaskBmpDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, vcl::TBitmap* Mask, vcl::TBitmap* Work,
                    gdi::TColor MaskColor, gdi::TColor TransparentColor);
// Four tones (black, button shadow, button highlight, white) by brightness against the picture's mean; pixels of
// the colour of pixel (0, 0) stay as they are.
void LMDBmpCreateGrayscale(vcl::TBitmap* Dest, vcl::TBitmap* Source);
// The embossed image of a disabled glyph: highlight one pixel right and down, shadow on top, on the source's
// transparent colour.
void LMDBmpDrawDisabledState(vcl::TBitmap* Dest, vcl::TBitmap* Source, int X, int Y);
void LMDBmpCreateFromRect(vcl::TBitmap* Bitmap, const gdi::TRect& R, gdi::TColor Color);
void LMDCopyBmpSize(vcl::TBitmap* Source, vcl::TBitmap* Dest);
// The bitmap as a pattern brush ANDed into the rectangle.
void LMDFillPattern(gdi::HDC DC, const gdi::TRect& R, vcl::TBitmap* Bitmap);
// The bitmap tiled over the rectangle starting Offset into the bitmap.
void LMDFillTexture(gdi::HDC DC, const gdi::TRect& R, vcl::TBitmap* Bitmap, gdi::TPoint Offset);
void LMDIcon2Bitmap(vcl::TBitmap* Bitmap, vcl::TIcon* Icon, gdi::TColor BackColor);
// The bitmap takes the size; Icon receives a new icon (the caller destroys it) with the monochrome copy as mask.
void LMDBitmap2Icon(vcl::TBitmap* Bitmap, gdi::HICON& Icon, int Width, int Height);
// The bitmap takes the rectangle's size and shows that part of the screen as the program's windows show it (the
// desktop's background colour where none does).
void LMDBmpFromDesktop(vcl::TBitmap* Bitmap, const gdi::TRect& R);

// ---- gradients -----------------------------------------------------------------------------------------------------

// A gradient colour list: RGB values from the first colour to the last.
using TLMDColorList = std::vector<gdi::TColor>;

// Step of Count between two colours, channel by channel on the raw low three bytes: Trunc(Step*(c2-c1)/Count + c1).
// A Count of 0 gives Color1.
gdi::TColor LMDGradientGetColor(gdi::TColor Color1, gdi::TColor Color2, int Step, int Count);
// Count colours from Color1 to Color2 (system colours resolved). With Clear the list is cleared and gets all of
// them; without it the first is left out, so that segments chain without repeating a colour. One step is Color1.
void LMDGradientCreateColorList(gdi::TColor Color1, gdi::TColor Color2, uint8_t Count, TLMDColorList* List, bool Clear);
// A palette of the list's colours (the caller deletes it), nullptr for a missing or empty list.
gdi::HPALETTE LMDGradientCreatePalette(const TLMDColorList* List);
void LMDGradientPaintExt(vcl::TCanvas* Canvas, const gdi::TRect& R, TLMDGradientStyle Style, const TLMDColorList* List,
                         gdi::HPALETTE Palette, unsigned Flags, uint32_t ClipOffset);
void LMDGradientPaint(vcl::TCanvas* Canvas, const gdi::TRect& R, gdi::TColor Color1, gdi::TColor Color2,
                      uint8_t ColorCount, TLMDGradientStyle Style, unsigned Flags, uint32_t ClipOffset);
// A gradient through all the colours, ColorCount div (colours - 1) steps a segment; one colour paints that colour.
void LMDSuperGradientPaint(vcl::TCanvas* Canvas, const gdi::TRect& R, std::span<const gdi::TColor> Colors,
                           uint8_t ColorCount, TLMDGradientStyle Style, unsigned Flags, uint32_t ClipOffset);

// ---- text ----------------------------------------------------------------------------------------------------------

// The rectangles a glyph-text layout gives: the union of text and glyph, the text, the glyph, and an empty extra.
struct TLMDGlyphTextRects {
    gdi::TRect AllRect;
    gdi::TRect TextRect;
    gdi::TRect GlyphRect;
    gdi::TRect Extra;
};

// Pixels a caption effect adds to the text's width and height (0 without an effect).
int LMDEffectDepth(const TLMD3DCaption* Effect);
// The size rectangle placed in the target by the alignment (offsets may be negative).
gdi::TRect LMDAlignRect(TLMDAlignment Alignment, const gdi::TRect& Size, const gdi::TRect& Target);
gdi::TRect LMDAlignTextRect(TLMDAlignment Alignment, std::string_view Text, TLMD3DCaption* Effect,
                            const gdi::TRect& Target, vcl::TFont* Font, bool WordWrap, bool ShowAccel, unsigned Format);
// One drawing of a 3D text: moved by (dx, dy) from where the previous one was drawn, in its colour.
struct TLMD3DTextPass {
    int dx, dy;
    gdi::TColor color;
};
// How an effect draws a text: the passes in order, the face last (an outline has its one pass, stroked); the style
// drawn (a disabled text may be drawn sunken); the face colour; how far the text box's right edge comes in for the
// depth; and where an extruded text's box starts (the extrusion toward the orientation).
struct TLMD3DTextPlan {
    TLMDThreeDStyle style;
    gdi::TColor face;
    int reduce = 0;
    gdi::TPoint start{0, 0};
    std::vector<TLMD3DTextPass> passes;
};
// The plan for a text in FontColor on BrushColor. A disabled text (no dtEnabled) is grey unless the effect's
// disabled style is dsNone, and sunken with ds3d, or with dsAuto and dt3DDisabled. The colour-sunken and
// colour-raised styles take the face from the brush. The enhanced extrusion blends from the shadow to the light
// colour, system colours resolved.
TLMD3DTextPlan LMD3DTextPlan(const TLMD3DCaption& Effect, TLMDDrawTextStyles Styles, gdi::TColor FontColor,
                             gdi::TColor BrushColor);
// Draws a caption with its effect (TLMD3DCaption, TLMDFxCaption with rotation and position, or none); Format is
// passed to the platform's text drawing. With dtClip the drawing is clipped to ClipRect (or R when it is null).
void LMDDrawTextExt(vcl::TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const gdi::TRect& R,
                    unsigned Format, TLMDDrawTextStyles Styles, const gdi::TRect* ClipRect);
void LMDDrawText(vcl::TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const gdi::TRect& R,
                 unsigned Format);
// Measures a caption with its effect into R (its Right and Bottom), grown by 2 * (Border + 1). Rotated captions
// get the bounding box of the turned text, and the effect's PosX and PosY are set to where the text starts in it.
// The canvas measures on a screen-compatible device context with the font, and gets its own back afterwards.
void LMDDrawTextCalcExt(vcl::TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, gdi::TRect& R,
                        vcl::TFont* Font, bool WordWrap, bool ShowAccel, int Border, unsigned Format);
void LMDDrawTextCalc(std::string_view Text, TLMD3DCaption* Effect, gdi::TRect& R, vcl::TFont* Font, bool WordWrap,
                     bool ShowAccel, int Border, unsigned Format);
// Lays out and draws a caption, a glyph (the GlyphRect area of GlyphCanvas) and a drop-down arrow in R. GlyphRect
// receives the focus rectangle. Layout is a TLMDGlyphTextLayout or a TLMDButtonLayout.
TLMDGlyphTextRects LMDDrawTextAndGlyphExt(vcl::TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect,
                                          const gdi::TRect& R, vcl::TCanvas* GlyphCanvas, gdi::TRect& GlyphRect,
                                          vcl::TCanvas* MaskCanvas, gdi::TColor TransparentColor,
                                          TLMDGlyphTextLayout* Layout, bool WordWrap, bool ShowAccel,
                                          bool TransparentGlyph, TLMDDrawTextStyles Styles, unsigned Format);
void LMDDrawTextAndGlyph(vcl::TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const gdi::TRect& R,
                         vcl::TBitmap* Glyph, vcl::TBitmap* Mask, TLMDGlyphTextLayout* Layout, bool WordWrap,
                         bool ShowAccel, bool TransparentGlyph, TLMDDrawTextStyles Styles, unsigned Format);
bool LMDIsTrueTypeFont(vcl::TFont* Font);
bool LMDIsTrueTypeFontCheck(vcl::TCanvas* Canvas);
// Height of "Wq" in the font (0 when it cannot be measured).
int LMDGetFontHeight(vcl::TFont* Font);
// Width of the text with the effect's tracing, plus the depth of the effects drawn beside the text (the outline
// and extrude effects add nothing); 0 without an effect.
int LMDGet3DTextWidth(std::string_view Text, TLMD3DCaption* Effect, vcl::TFont* Font);
// Height of "W" plus the same depth; a missing effect adds nothing.
int LMDGet3DTextHeight(TLMD3DCaption* Effect, vcl::TFont* Font);
