// The library's window shapes: builders of fixed-shape regions (rounded rectangle, rectangles with a nose, ellipse,
// star, two shields, diamond, octagon, comb, half round, three think bubbles), the settings objects that choose a
// shape and hand its region to a window (TLMDRegion, TLMDBorderRegion) with their shadow, border, bitmap mask and
// point list, and the border painters that draw a two-tone or single outline along each shape
// (LMDRegion_Borders.cpp).
//
// Regions are the platform's regions: a builder returns a new one that the caller owns (DeleteObject). Polygons use
// the alternate fill mode; divisions are integer divisions, and "round" is to the nearest integer, halves to even.
// The vertex, nose and bubble helpers below are shared by the builders and the border painters, so that a border
// always lies on the shape it frames.
//
// Not here: giving a form its shape (LMDFormShape.h), the region engine itself (platform/gdi/Region.h).
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"
#include "platform/gdi/Region.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TWinControl;
}

VCL_ENUM(TLMDRegionShape, rsRect, rsRoundRect, rsBitmap, rsNoseRect, rsRoundNoseRect, rsElliptic, rsStar, rsRoundShield,
         rsSharpShield, rsDiamond, rsOctagon, rsComb, rsHalfRound, rsUserRegion, rsThinkBubble, rsRoundThinkBubble,
         rsEllipticThinkBubble, rsPointList)
VCL_ENUM(TLMDRegionBorderStyle, rbNone, rbLowered, rbRaised, rbSingle, rbSingleRaised, rbSingleLowered, rbRaisedpsb,
         rbLoweredpsb)
// Where a nose or the bubbles sit: the first word names the side of the rectangle, the second the end of that side.
VCL_ENUM(TLMDExtPos, epLeftTop, epTopLeft, epTopRight, epRightTop, epRightBottom, epBottomRight, epBottomLeft,
         epLeftBottom)

// ---- shape geometry ----------------------------------------------------------------------------------------------

// The vertices of the polygon shapes (rsDiamond, rsOctagon, rsComb, rsStar) for R, in drawing order; empty for any
// other shape.
std::vector<gdi::TPoint> LMDRegionVertices(TLMDRegionShape Shape, const gdi::TRect& R);

// A nose of size S at a corner: the body R shrunk by S on the two sides that meet at the corner, and the triangle
// (tip, base start, base end) with its base Offset pixels along the side from the body's corner.
struct TLMDNose {
    gdi::TRect Body;
    gdi::TPoint Tip, BaseStart, BaseEnd;
};
TLMDNose LMDNoseTriangle(const gdi::TRect& R, int S, int Offset, TLMDExtPos Pos);
// R shrunk by S on the two sides that meet at the corner Pos names.
gdi::TRect LMDShrinkForExt(const gdi::TRect& R, int S, TLMDExtPos Pos);

// The squares of the Count + 3 bubble circles of size S at a corner, from the corner outwards (the first is empty).
std::vector<gdi::TRect> LMDThinkBubbleCircles(const gdi::TRect& R, int S, int Count, TLMDExtPos Pos);

// ---- shape builders (the caller owns the region) -----------------------------------------------------------------

gdi::HRGN LMDCreateDiamondRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateStarRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateOctagonRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateCombRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateRoundShieldRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateSharpShieldRgn(const gdi::TRect& R);
gdi::HRGN LMDCreateNoseRectRgn(const gdi::TRect& R, int NoseSize, TLMDExtPos Pos);
gdi::HRGN LMDCreateRoundNoseRectRgn(const gdi::TRect& R, int NoseSize, int RoundX, int RoundY, TLMDExtPos Pos);
gdi::HRGN LMDCreateThinkBubbleRgn(const gdi::TRect& R, int Size, int Count, TLMDExtPos Pos);
gdi::HRGN LMDCreateRoundThinkBubbleRgn(const gdi::TRect& R, int Size, int Count, TLMDExtPos Pos, int RoundX,
                                       int RoundY);
gdi::HRGN LMDCreateEllipticThinkBubbleRgn(const gdi::TRect& R, int Size, int Count, TLMDExtPos Pos);

// ---- border painters (LMDRegion_Borders.cpp) --------------------------------------------------------------------
// Each draws with the canvas's pen width and leaves the brush as it found it.

void LMDFrameRectRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                     TLMDRegionBorderStyle Style);
void LMDFrameRoundRectRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                          TLMDRegionBorderStyle Style, int RoundX, int RoundY);
void LMDFrameEllipticRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                         TLMDRegionBorderStyle Style);
void LMDFrameHalfRoundRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                          TLMDRegionBorderStyle Style);
void LMDFrameDiamondRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                        TLMDRegionBorderStyle Style);
void LMDFrameStarRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                     TLMDRegionBorderStyle Style);
void LMDFrameOctagonRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                        TLMDRegionBorderStyle Style);
void LMDFrameCombRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                     TLMDRegionBorderStyle Style);
void LMDFrameRoundShieldRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow,
                            gdi::TColor Single, TLMDRegionBorderStyle Style);
void LMDFrameSharpShieldRgn(vcl::TCanvas* Canvas, gdi::TRect R, gdi::TColor Light, gdi::TColor Shadow,
                            gdi::TColor Single, TLMDRegionBorderStyle Style);
// The bubbles' squares stay excluded from the canvas's clipping region afterwards, so that the body's border does
// not cross them.
void LMDFrameThinkBubbleRgn(vcl::TCanvas* Canvas, gdi::TRect R, int Size, int Count, TLMDExtPos Pos, gdi::TColor Light,
                            gdi::TColor Shadow, gdi::TColor Single, TLMDRegionBorderStyle Style);
void LMDFrameRoundThinkBubbleRgn(vcl::TCanvas* Canvas, gdi::TRect R, int Size, int Count, TLMDExtPos Pos, int RoundX,
                                 int RoundY, gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                                 TLMDRegionBorderStyle Style);
void LMDFrameEllipticThinkBubbleRgn(vcl::TCanvas* Canvas, gdi::TRect R, int Size, int Count, TLMDExtPos Pos,
                                    gdi::TColor Light, gdi::TColor Shadow, gdi::TColor Single,
                                    TLMDRegionBorderStyle Style);

// ---- settings objects ----------------------------------------------------------------------------------------------

// A shadow: colour, depth (one byte) and style.
class TLMDShadow : public TLMDObject {
    VCL_CLASS(TLMDShadow, TLMDObject)
public:
    TLMDShadow() = default;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    // "{Disabled}", or "{solid, 6}" / "{tracing, 6}".
    std::string GetSetStr() const override;

    gdi::TColor Color() const { return color_; }
    void SetColor(gdi::TColor Value);
    uint8_t Depth() const { return depth_; }
    void SetDepth(uint8_t Value);
    TLMDShadowStyle Style() const { return style_; }
    void SetStyle(TLMDShadowStyle Value);

protected:
    gdi::TColor color_ = gdi::clBtnShadow;
    uint8_t depth_ = 6;
    TLMDShadowStyle style_ = hssSolid;
};

// The shadow of a region: off unless asked for.
class TLMDRgnShadow : public TLMDShadow {
    VCL_CLASS(TLMDRgnShadow, TLMDShadow)
public:
    TLMDRgnShadow() { style_ = hssNone; }
    static void DescribeClass(vcl::TClassBuilder& p);
};

// The colours and style of a region's border.
class TLMDRegionBorder : public TLMDObject {
    VCL_CLASS(TLMDRegionBorder, TLMDObject)
public:
    TLMDRegionBorder() = default;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    TLMDRegionBorderStyle Style() const { return style_; }
    void SetStyle(TLMDRegionBorderStyle Value);
    // Index 0 LightColor, 1 ShadowColor, 2 SingleColor.
    gdi::TColor GetColor(int Index) const { return colors_[Index]; }
    void SetColor(int Index, gdi::TColor Value);
    gdi::TColor LightColor() const { return colors_[0]; }
    gdi::TColor ShadowColor() const { return colors_[1]; }
    gdi::TColor SingleColor() const { return colors_[2]; }

private:
    TLMDRegionBorderStyle style_ = rbSingle;
    gdi::TColor colors_[3] = {gdi::clBtnHighlight, gdi::clBtnShadow, gdi::clBlack};
};

// A bitmap shape: the platform's region data of the shape, and the border bitmaps drawn as the background. Stored
// as "RegionData" (the bytes) and "BorderBmp", "BorderUpBmp", "BorderDnBmp" (a Compressed flag byte, then the
// bitmap in the library's bitmap stream form), each only when there is something to store.
class TLMDRegionMask : public TLMDObject {
    VCL_CLASS(TLMDRegionMask, TLMDObject)
public:
    TLMDRegionMask();
    ~TLMDRegionMask() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // From another mask: its data, bitmaps and Compressed when it has data (the own data goes in any case).
    void Assign(vcl::TPersistent* Source) override;

    vcl::TBitmap* BorderBmp() const { return bitmaps_[0].get(); }
    vcl::TBitmap* BorderUpBmp() const { return bitmaps_[1].get(); }
    vcl::TBitmap* BorderDnBmp() const { return bitmaps_[2].get(); }
    int RegionDataSize() const { return static_cast<int>(data_.size()); }
    const std::string& RegionData() const { return data_; }
    // The platform's region data bytes (empty: none).
    void SetRegionData(const std::string& Data);
    bool Compressed() const { return compressed_; }
    void SetCompressed(bool Value) { compressed_ = Value; }
    uint8_t PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(uint8_t Value) { pixelFormat_ = Value; }

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    std::unique_ptr<vcl::TBitmap> bitmaps_[3];
    std::string data_;
    bool compressed_ = false;
    uint8_t pixelFormat_ = 0;
};

// A list of points, each kept whole. (Packing a point into one 32-bit value, X in the upper 16 bits read back
// unsigned, turned a negative X such as -1 into 65535 and cut every coordinate beyond 16 bits; the stored form is a
// list of signed integers, so keeping full points changes nothing stored.) OnChange fires for changes made outside
// an update.
class TLMDPointList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Indexes past the last leave Point as it is.
    void GetPoint(int Index, gdi::TPoint& Point) const;
    gdi::TPoint GetPoint(int Index) const;
    void PutPoint(int Index, const gdi::TPoint& Point);
    void AddPoint(const gdi::TPoint& Point);
    void DeletePoint(int Index);
    void Clear();
    void Clone(TLMDPointList& Target) const;
    void BeginUpdate() { ++updating_; }
    void EndUpdate(bool Notify);

    std::function<void()> OnChange;

private:
    void Points_Changed();
    std::vector<gdi::TPoint> items_;
    int updating_ = 0;
};

// The shape of a window: which shape, its corner ellipse, where a nose or bubbles sit, the mask of a bitmap shape,
// the shadow and the points of a polygon shape. CreateRegion builds the region for a rectangle; SetRegion gives the
// owner window a copy (with the shadow added).
class TLMDRegion : public TLMDObject {
    VCL_CLASS(TLMDRegion, TLMDObject)
public:
    TLMDRegion();
    ~TLMDRegion() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // From another region: Shape, RoundX, RoundY, the shadow, ExtPos, the border and the mask, with one notice.
    void Assign(vcl::TPersistent* Source) override;

    TLMDRegionShape Shape() const { return shape_; }
    void SetShape(TLMDRegionShape Value);
    TLMDExtPos ExtPos() const { return extPos_; }
    void SetExtPos(TLMDExtPos Value);
    TLMDRegionMask* Mask() const { return mask_.get(); }
    void SetMask(TLMDRegionMask* Value) { mask_->Assign(Value); }
    // Index 0 RoundX, 1 RoundY.
    int GetRound(int Index) const { return Index == 0 ? roundX_ : roundY_; }
    void SetRound(int Index, int Value);
    int RoundX() const { return roundX_; }
    int RoundY() const { return roundY_; }
    TLMDRgnShadow* Shadow() const { return shadow_.get(); }
    void SetShadow(TLMDRgnShadow* Value) { shadow_->Assign(Value); }
    TLMDRegionBorder* Border() const { return border_.get(); }
    void SetBorder(TLMDRegionBorder* Value) { border_->Assign(Value); }
    TLMDPointList& Points() { return points_; }
    int BubbleCount() const { return bubbleCount_; }
    void SetBubbleCount(int Value) { bubbleCount_ = Value; }

    // The window the region goes to (not owned).
    vcl::TWinControl* OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(vcl::TWinControl* Value) { ownerWindow_ = Value; }

    // The region built last (nullptr: none); it stays the object's.
    gdi::HRGN NewRegion() const { return newRgn_.get(); }
    // The region last given to the owner window (nullptr: none).
    gdi::HRGN RegionInUse() const { return inUse_.get(); }
    // The user region's platform data (empty: none).
    const std::string& UserRegionData() const { return userData_; }

    // Builds the shape's region for R (less the shadow depth at the right and bottom when there is a shadow).
    virtual void CreateRegion(gdi::TRect R);
    // The new region becomes the rectangle R (a minimized form's).
    void CreateSpecialRectRgn(const gdi::TRect& R);
    // Gives the owner window a copy of the new region with the shadow added, redrawing it.
    void SetRegion();
    // Takes the region off the owner window.
    void FreeRegion();
    // The shadow, then the border of the shape, for R. The canvas's clipping is as it was afterwards, the brush
    // clear and the pen solid in copy mode at the width it had.
    virtual void PaintRegionShape(vcl::TCanvas* Canvas, gdi::TRect R);
    // Paints the shadow of the new region; R loses the depth at its right and bottom when there is a shadow.
    void DrawShadow(vcl::TCanvas* Canvas, gdi::TRect& R);
    // Keeps a copy of the region's data as the user region (the region stays the caller's).
    void SetUserRgn(gdi::HRGN Rgn);
    // Points become the given ones; the user region is their polygon.
    void SetUserPolygonRgn(const gdi::TPoint* Pts, int Count);

    void GetChange(vcl::TObject* Sender) override;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void Region_PointsChanged();
    void Region_PaintPointList(vcl::TCanvas* Canvas, const gdi::TRect& R);
    void Region_PaintNose(vcl::TCanvas* Canvas, const gdi::TRect& R, bool Round);

    TLMDRegionShape shape_ = rsRoundRect;
    TLMDExtPos extPos_ = epLeftTop;
    int roundX_ = 20, roundY_ = 20;
    int bubbleCount_ = 4;
    vcl::TObjectPtr<TLMDRegionMask> mask_;
    vcl::TObjectPtr<TLMDRgnShadow> shadow_;
    vcl::TObjectPtr<TLMDRegionBorder> border_;
    TLMDPointList points_;
    vcl::TWinControl* ownerWindow_ = nullptr;
    std::unique_ptr<gdi::Region> newRgn_, inUse_;
    std::string userData_;
};

// A region object that publishes its border.
class TLMDBorderRegion : public TLMDRegion {
    VCL_CLASS(TLMDBorderRegion, TLMDRegion)
public:
    TLMDBorderRegion() = default;
    static void DescribeClass(vcl::TClassBuilder& p);
};
