// TLMDBitmapEffectObject: the effects a control lays over its background (published as BackFX): mirror, row flip,
// grey, invert, monochrome, brightness and an alpha blend with a fill (LMDAlphaObject.h), applied in that order by
// the pixel routines of LMDBmp.h, with an optional cache of the result (Buffered) so that an unchanged background
// is not worked on at every paint. A control calls DestroyBuffer when its background changes.
//
// Draw works on the whole bitmap, its last column and row included (an effect that stopped one pixel short left a
// grey panel with a coloured right and bottom edge). Kept as the library has always drawn: FlipVertical mirrors each
// row from left to right and FlipHorizontal reverses the order of the rows.
#pragma once

#include "controls/LMDAlphaObject.h"
#include "controls/LMDObject.h"

#include <cstdint>
#include <string>

using TLMDBrightness = int16_t; // -255..255

class TLMDBitmapEffectObject : public TLMDObject {
    VCL_CLASS(TLMDBitmapEffectObject, TLMDObject)
public:
    TLMDBitmapEffectObject();
    ~TLMDBitmapEffectObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another effect object: the flips, grey, invert, brightness, Buffered and the alpha settings.
    void Assign(vcl::TPersistent* Source) override;
    // The active effects, "{alpha,FV,FH,GS,INV,B}" as far as set, or "{Disabled}".
    std::string GetSetStr() const override;

    // Index 0 FlipVertical, 1 FlipHorizontal, 2 GrayScale, 3 Invert, 4 Buffered, 5 monochrome (not published).
    bool GetBoolean(int Index) const;
    void SetBoolean(int Index, bool Value);
    bool FlipVertical() const { return flipVertical_; }
    bool FlipHorizontal() const { return flipHorizontal_; }
    bool GrayScale() const { return grayScale_; }
    bool Invert() const { return invert_; }
    bool Buffered() const { return buffered_; }
    TLMDBrightness Brightness() const { return brightness_; }
    // Kept within -255..255.
    void SetBrightness(TLMDBrightness Value);
    TLMDAlphaObject* AlphaBlend() const { return alpha_.get(); }
    void SetAlphaObject(TLMDAlphaObject* Value) { alpha_->Assign(Value); }

    // A change of the settings (or of the alpha object): the notice, then the cache is no longer valid.
    void GetChange(vcl::TObject* Sender) override;
    void DestroyBuffer() { cacheValid_ = false; }
    bool CacheValid() const { return cacheValid_; }
    // Some effect is set (the monochrome flag does not count).
    bool Enabled() const;

    // The effects, in place; with a valid cache only the cache is drawn.
    void Draw(vcl::TBitmap* Bitmap);
    // The source's whole area copied to the same place of the destination, then Draw.
    void DrawCopy(vcl::TBitmap* Source, vcl::TBitmap* Dest);
    // The rectangle of the source copied to the destination's corner, then Draw.
    void DrawCopyFromRect(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest);
    // The rectangle of the source at the point of the destination; each flip, grey and invert that is set reads the
    // source rectangle and writes the destination (the last of them decides), then the brightness in place. No
    // monochrome, no alpha.
    void DrawCopyRect(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P);
    // The plain source rectangle over the whole destination, and over its inner rectangle the same with the effects.
    void DrawCutRect(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TRect& Inner);
    // The source rectangle at the destination's corner, with the effects and the alpha blend applied in place to the
    // inner rectangle only (panels draw their border outside it).
    void DrawCutRect2(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TRect& Inner);

private:
    // The pixel effects on a rectangle of a bitmap, in place.
    void ApplyInPlace(vcl::TBitmap* Bitmap, const gdi::TRect& R, bool Monochrome);
    void DrawCache(vcl::TBitmap* Dest);
    void FillCache(vcl::TBitmap* From);

    vcl::TObjectPtr<TLMDAlphaObject> alpha_{new TLMDAlphaObject};
    bool flipVertical_ = false;
    bool flipHorizontal_ = false;
    bool grayScale_ = false;
    bool invert_ = false;
    bool buffered_ = false;
    bool monochrome_ = false;
    TLMDBrightness brightness_ = 0;
    vcl::TObjectPtr<vcl::TBitmap> cache_;
    bool cacheValid_ = false;
};
