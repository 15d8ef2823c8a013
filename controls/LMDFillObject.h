// TLMDFillObject: the fill of panels, the progress fill and the alpha settings: a shape fill with a brush, the
// placement of an untiled bitmap (alignment and offsets) and options, and the filling itself (FillCanvas,
// ClipFill) through the bitmap and gradient routines of Lmdutils.h.
#pragma once

#include "controls/LMDShapeFill.h"
#include "platform/rtl/Sets.h"

#include <cstdint>

VCL_ENUM(TLMDFillOption, foFillInner, foQuickDraw, foGrUseBitmap)
using TLMDFillOptions = rtl::TSet<TLMDFillOption>;

class TLMDFillObject : public TLMDShapeFill {
    VCL_CLASS(TLMDFillObject, TLMDShapeFill)
public:
    TLMDFillObject();
    ~TLMDFillObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another fill object: brush, options, bitmaps, gradient, style and tile mode (not the alignment and
    // offsets), with one notice; from another shape fill the shape fill's values.
    void Assign(vcl::TPersistent* Source) override;

    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    vcl::TBrush* Brush() const { return brush_; }
    void SetBrush(vcl::TBrush* Value) { brush_->Assign(Value); }
    // Index 0 OffsetX, 1 OffsetY. Alignment and offsets are announced only where they show: an untiled bitmap.
    int GetInteger(int Index) const { return Index == 0 ? offsetX_ : offsetY_; }
    void SetInteger(int Index, int Value);
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    TLMDFillOptions Options() const { return options_; }
    void SetOptions(TLMDFillOptions Value);

    // Whether what lies below shows through the fill.
    bool GetTransparent() const;
    // Fills the rectangle; Back is the colour around a bitmap and in the gaps of a hatched brush. False when nothing
    // (or only the background) was drawn.
    bool FillCanvas(vcl::TCanvas* Canvas, const gdi::TRect& R, gdi::TColor Back);
    // FillCanvas clipped to the rectangle, moved by the clip offset's low word (x) and high word (y) when it is not
    // 0; a gradient painted off-screen needs no clip.
    bool ClipFill(vcl::TCanvas* Canvas, const gdi::TRect& R, gdi::TColor Back, uint32_t ClipOffset);

private:
    bool PlacementShows() const;
    void FillBack(vcl::TCanvas* Canvas, const gdi::TRect& R, gdi::TColor Back) const;

    TLMDAlignment alignment_ = agTopLeft;
    vcl::TBrush* brush_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    TLMDFillOptions options_{foFillInner, foGrUseBitmap};
};
