// TLMDCustomImageList: what a control asks of the image list it shows pictures from, by list index (which item) and
// image index (which image of the item): the picture's canvas, rectangle, size, count, mask, colours, and drawing
// it. TLMDImageList answers from image strips, TLMDBitmapList and TLMDGraphicList from one picture per entry (their
// image index is not consulted). The base only declares the operations: calling one raises rtl::EAbstractError.
//
// Also here: the colour depth a picture item is stored with (TLMDSavePixelFormat, shared by the image and bitmap
// lists), and the loader of bitmaps from code modules, which this platform does not have.
#pragma once

#include "controls/LMDCustomContainer.h"
#include "controls/LMDGraph.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <string>

// The flags bit of a stored pixel format (none for spfDefault), the format of a flags byte (bits 4, 5, 6 in that
// order of precedence), and the colour count the bitmap is written with (-1 the bitmap's own depth, 2, 16, 256).
uint8_t LMDSavePixelFormatFlag(TLMDSavePixelFormat Format);
TLMDSavePixelFormat LMDSavePixelFormatOf(uint8_t Flags);
int LMDSavePixelFormatColors(TLMDSavePixelFormat Format);

class TLMDCustomImageList : public TLMDCustomContainer {
    VCL_CLASS(TLMDCustomImageList, TLMDCustomContainer)
public:
    explicit TLMDCustomImageList(vcl::TComponent* AOwner);

    int Index() const { return index_; }
    // An index not below the item count raises gdi::EInvalidGraphicOperation "List index out of bounds (%d)";
    // negative values are taken.
    void SetIndex(int Value);
    TLMDSavePixelFormat DefaultPixelFormat() const { return defaultPixelFormat_; }
    void SetDefaultPixelFormat(TLMDSavePixelFormat Value) { defaultPixelFormat_ = Value; }

    // With L the list index and I the image index.
    virtual vcl::TCanvas* BmpCanvas(int L);
    virtual gdi::TRect ItemRect(int L, int I);
    // Selector 0 the width, 1 the height.
    virtual int Dimensions(int L, uint8_t Selector);
    virtual int ItemCount(int L);
    virtual bool IsValidItem(int L, int I);
    virtual void GetBitmapItem(int L, int I, vcl::TBitmap* Target);
    virtual bool Masked(int L);
    virtual gdi::HPALETTE Palette(int L);
    virtual gdi::TColor TransparentColor(int L, int I);
    virtual gdi::TColor GetColorAtPoint(const gdi::TPoint& P, int L, int I);
    virtual void Draw(vcl::TCanvas* Canvas, int X, int Y, int L, int I);
    // Flags, clip offset and colour as for LMDBmpDrawExt and LMDBmpClipDrawExt (Lmdutils.h); DrawExt returns the
    // rectangle covered.
    virtual gdi::TRect DrawExt(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, int L, int I);
    virtual void ClipDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, uint32_t ClipOffset,
                          gdi::TColor Color, int L, int I);

protected:
    // Assign copies DefaultPixelFormat too.
    void AssignSettings(TLMDCustomContainer* Source) override;
    void SetIndexValue(int Value) { index_ = Value; }

private:
    int index_ = 0;
    TLMDSavePixelFormat defaultPixelFormat_ = spfDefault;
};

// The operations above as a concrete image list declares them, all overridden.
#define LMD_IMAGE_LIST_OVERRIDES                                                                                       \
    vcl::TCanvas* BmpCanvas(int L) override;                                                                           \
    gdi::TRect ItemRect(int L, int I) override;                                                                        \
    int Dimensions(int L, uint8_t Selector) override;                                                                  \
    int ItemCount(int L) override;                                                                                     \
    bool IsValidItem(int L, int I) override;                                                                           \
    void GetBitmapItem(int L, int I, vcl::TBitmap* Target) override;                                                   \
    bool Masked(int L) override;                                                                                       \
    gdi::HPALETTE Palette(int L) override;                                                                             \
    gdi::TColor TransparentColor(int L, int I) override;                                                               \
    gdi::TColor GetColorAtPoint(const gdi::TPoint& P, int L, int I) override;                                          \
    void Draw(vcl::TCanvas* Canvas, int X, int Y, int L, int I) override;                                              \
    gdi::TRect DrawExt(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, int L, int I) override;              \
    void ClipDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, uint32_t ClipOffset, gdi::TColor Color,   \
                  int L, int I) override;

// Bitmaps of code modules: a module file holding bitmap resources is a Windows program file, which this platform
// cannot load. Both answer false and leave the bitmap as it is, so that no caller takes an empty bitmap for one
// that was loaded.
bool LMDBmpLoadFromFile(const std::string& FileName, int ResourceNumber, vcl::TBitmap* Bitmap);
bool LMDBmpLoad(void* Module, int ResourceNumber, vcl::TBitmap* Bitmap);
