// TLMDShapeFill: how an area is filled: not at all, with a brush, with a bitmap (its own or one taken from an image
// list), a bitmap as brush pattern, or a gradient. Its bitmap and gradient are owned and report their changes as the
// fill's own. TLMDFillObject (LMDFillObject.h) adds the brush and does the filling.
#pragma once

#include "controls/LMDGradient.h"
#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"
#include "platform/vcl/Graphics.h"

#include <string>

class TLMDShapeFill : public TLMDObject {
    VCL_CLASS(TLMDShapeFill, TLMDObject)
public:
    TLMDShapeFill();
    ~TLMDShapeFill() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another shape fill: bitmap, list bitmap, gradient, style and tile mode, with one notice.
    void Assign(vcl::TPersistent* Source) override;
    // "{Disabled}", "{BitmapBrush}", "{Brush}", "{Bitmap}", "{BitmapList}" or "{Gradient}".
    std::string GetSetStr() const override;

    vcl::TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(vcl::TBitmap* Value) { bitmap_->Assign(Value); }
    // The picture taken from an image list (copied without a notice).
    vcl::TBitmap* ListBitmap() const { return listBitmap_.get(); }
    void SetListBitmap(vcl::TBitmap* Value) { listBitmap_->Assign(Value); }
    TLMDGradient* Gradient() const { return gradient_.get(); }
    void SetGradient(TLMDGradient* Value) { gradient_->Assign(Value); }
    TLMDFillStyle Style() const { return style_; }
    void SetFillStyle(TLMDFillStyle Value);
    TLMDTileMode TileMode() const { return tileMode_; }
    void SetTileMode(TLMDTileMode Value);

    // The bitmap of the bitmap styles (the list bitmap for sfBitmapList), else nullptr.
    vcl::TBitmap* GetBitmap() const;
    // Nothing to fill with: sfNone, or a bitmap style whose bitmap is empty.
    bool GetEmpty() const;
    // A size change needs a new fill (not for brushes and tiled bitmaps).
    bool GetMustRedraw() const;
    gdi::HPALETTE GetPalette() const;

protected:
    TLMDFillStyle style_ = sfBrush;

private:
    vcl::TObjectPtr<vcl::TBitmap> bitmap_{new vcl::TBitmap};
    vcl::TObjectPtr<vcl::TBitmap> listBitmap_{new vcl::TBitmap};
    vcl::TObjectPtr<TLMDGradient> gradient_{new TLMDGradient};
    TLMDTileMode tileMode_ = tmTile;
};
