// The library's drawing vocabulary: the enumerations, sets, integer ranges and constants that the appearance
// objects, the drawing routines and the controls share, and two small helpers on them. The enumerations carry their
// names, since controls publish them as properties and form descriptions store them by name.
#pragma once

#include "platform/gdi/Types.h"
#include "platform/rtl/Sets.h"
#include "platform/vcl/System.h"

#include <array>

VCL_ENUM(TLMDAlignment, agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft,
         agBottomCenter, agBottomRight)
VCL_ENUM(TLMDBevelMode, bmCustom, bmStandard, bmEdge, bmWindows)
VCL_ENUM(TLMDBevelStyle, bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow)
VCL_ENUM(TLMDBitmapStyle, sbNone, sbAutosize, sbCenter, sbStretch, sbTile, sbKeepAspRatio, sbKeepWidth, sbKeepHeight)
VCL_ENUM(TLMDBorderStyle, lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt,
         lsFrameInset, lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered, lsDoubleRaised, lsDoubleLowered)
VCL_ENUM(TLMDDirection, tdRight, tdDown, tdLeft, tdUp)
VCL_ENUM(TLMDDisabledStyle, dsAuto, dsStandard, ds3d, dsNone)
VCL_ENUM(TLMDDrawTextStyle, dtDisabled, dtEnabled, dt3DDisabled, dtClip, dtAccelChar, dtAutoSize, dtRectText,
         dtRectGlyph, dtRectGlyphText, dtCalculate, dtGhostGlyph, dtRectClip)
using TLMDDrawTextStyles = rtl::TSet<TLMDDrawTextStyle>;
VCL_ENUM(TLMDEdgeStyle, etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised,
         etSunken)
VCL_ENUM(TLMDFillStyle, sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient)
VCL_ENUM(TLMDFrameSide, fsBottom, fsLeft, fsRight, fsTop)
using TLMDFrameSides = rtl::TSet<TLMDFrameSide>;
VCL_ENUM(TLMDGlyphTextFocusStyle, fcControl, fcText, fcGlyph, fcGlyphText, fcNone)
VCL_ENUM(TLMDGradientStyle, gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft,
         gstBottomRight, gstTopLeftDiagonal, gstTopRightDiagonal)
VCL_ENUM(TLMDLightColor, lcNone, lcBlue, lcRed, lcGreen, lcYellow, lcMarine, lcPurple)
VCL_ENUM(TLMDMeterDirection, mdHorizontal, mdVertical, mdHorizontalReverse, mdVerticalReverse)
VCL_ENUM(TLMDMeterTextOptions, toNoText, toCaption, toPercent)
VCL_ENUM(TLMDOrientation, toHorizontal, toVertical)
VCL_ENUM(TLMDSavePixelFormat, spfDefault, spfMono, spf4bit, spf8bit)
VCL_ENUM(TLMDShadowStyle, hssNone, hssSolid, hssTracing)
VCL_ENUM(TLMDTextArrange, taLeft, taLeftTop, taRight, taRightTop, taTop, taTopLeft, taBottom, taBottomLeft)
VCL_ENUM(TLMDThreeDOrientation, toBottomLeft, toBottomRight, toTopLeft, toTopRight)
VCL_ENUM(TLMDThreeDStyle, tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised,
         tdShadow, tdOutline, tdExtrude, tdExtrudeEnh)
VCL_ENUM(TLMDTileMode, tmNone, tmCenter, tmStretch, tmTile)
VCL_ENUM(TLMDTransparentMode, tpNone, tpRestoreBack, tpTransparentColor, tpRBTranspColor)

// Integer ranges; the setters of the properties that use them keep values inside.
using TLMDBevelWidth = int;  // 0..50
using TLMDBorderWidth = int; // 0..255
using TLMDShadowDepth = int; // 0..40
using TLMDPercent = int;     // 0..100
using TLMDColorCount = int;  // 2..236
using TLMDDDArrowSize = int; // 2..10
using TLMDAngle = int;       // 0..360

// The text-output flags (DT_TOP/DT_VCENTER/DT_BOTTOM with DT_LEFT/DT_CENTER/DT_RIGHT) of each TLMDAlignment.
inline constexpr std::array<unsigned, 9> TLMDALIGNFLAGS{0, 1, 2, 4, 5, 6, 8, 9, 10};

// The library's default font name.
inline constexpr const char* LMD_DEFAULTFONT = "Arial";
// The extra stream property under which a control stores its link to a global image list.
inline constexpr const char* IDS_INTERNAL = "Internal";

// fcText, fcGlyph and fcGlyphText give the one matching rectangle style; fcControl and fcNone the empty set.
TLMDDrawTextStyles LMDConvertFocusStyle(TLMDGlyphTextFocusStyle style);

// A bright and a dark colour of one hue; lcNone gives the button face for both.
void LMDGetLightColors(TLMDLightColor color, gdi::TColor& light, gdi::TColor& dark);
