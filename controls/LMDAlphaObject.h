// TLMDAlphaObject: blends a bitmap (a control's background) with a fill (brush, bitmap, a picture of an image list,
// or gradient; TLMDFillObject) at a given strength: Strength is the opacity of the bitmap over the fill, 1 the bitmap
// alone, 0 the fill alone. The bitmap effect object (LMDBitmapEffectObject.h) owns one as its last effect.
//
// The image list is linked, never owned: the object registers a change link with it and takes the picture (ListIndex,
// ImageIndex) into the fill object's list bitmap whenever the list changes. A link to one of the global lists is
// stored under the extra property "Internal" by its identifier (LMDContainer.h); a link to any other list as a
// component reference. When the linked list is freed, the object forgets it.
#pragma once

#include "controls/LMDBaseController.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDObject.h"

#include <string>

class TLMDCustomImageList;

class TLMDAlphaObject : public TLMDObject {
    VCL_CLASS(TLMDAlphaObject, TLMDObject)
public:
    TLMDAlphaObject();
    ~TLMDAlphaObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another alpha object: fill settings, transparent flag, strength, indexes and the image list (linked).
    void Assign(vcl::TPersistent* Source) override;
    // "{Disabled}" without a fill style, else "{Enabled (brush|bmp|grad), strength: 0.600}".
    std::string GetSetStr() const override;

    // The linked list; nullptr once that list is gone.
    TLMDCustomImageList* ImageList() const;
    void SetImageList(TLMDCustomImageList* Value);
    // Index 0 ImageIndex, 1 ListIndex: stores and takes the picture again.
    int GetInteger(int Index) const { return Index == 0 ? imageIndex_ : listIndex_; }
    void SetInteger(int Index, int Value);
    int ImageIndex() const { return imageIndex_; }
    int ListIndex() const { return listIndex_; }
    float Strength() const { return strength_; }
    void SetSingle(float Value);
    // Index 0: the transparent flag.
    bool GetBoolean(int) const { return transparent_; }
    void SetBoolean(int Index, bool Value);
    TLMDFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(TLMDFillObject* Value) { fill_->Assign(Value); }

    // The list changed (or the indexes): the fill's list bitmap takes the picture, or is emptied without one.
    void GetIMLChange(vcl::TObject* Sender);
    // No list, or the list has no picture at (ListIndex, ImageIndex).
    bool IMLEmpty() const;
    // A fill style is set and the strength is not 1.
    bool Enabled() const;
    gdi::HPALETTE GetPalette() const;

    // Blends the whole bitmap in place with the fill (the bitmap becomes 24-bit); nothing without a fill style.
    void AlphaBlend(vcl::TBitmap* Bitmap);
    // The source rectangle of the bitmap, blended, then its rectangle BlendRect onto DestRect of the canvas.
    void ControlBlend(vcl::TBitmap* Bitmap, const gdi::TRect& SourceRect, const gdi::TRect& DestRect,
                      vcl::TCanvas* Canvas, const gdi::TRect& BlendRect);

    // Stored predicates: the list is no global one, and the strength differs from 0.6 in its first six decimals.
    bool HasControl() const;
    bool HasNonDefaultStrength() const;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void Link(TLMDCustomImageList* Value);
    vcl::TObjectPtr<TLMDChangeLink> link_{new TLMDChangeLink};
    vcl::TObjectPtr<TLMDFillObject> fill_{new TLMDFillObject};
    TLMDCustomImageList* imageList_ = nullptr;
    int imageIndex_ = 0;
    int listIndex_ = 0;
    float strength_ = 0.6f;
    bool transparent_ = false;
};
