// TLMDFormShape: a non-visual component that gives its owner form a shaped window. It builds the region of a
// TLMDBorderRegion (LMDRegion.h) for the form's client area, keeps or cuts the caption band, and sets it as the
// form's window region on every size change; it paints the form's background (the mask bitmap of a bitmap shape, or
// a fill) with the shape's border and shadow, lets the user drag the form by any empty spot of its client area, and
// offers its background to transparent library controls (ILMDBackground).
//
// It watches the form through the window-procedure hook of TLMDWndProcComponent: disabled, it leaves the form
// alone. At design time the region is built but never given to the window.
#pragma once

#include "controls/ImageListLink.h"
#include "controls/IntfLMDBackground.h"
#include "controls/LMDRegion.h"
#include "controls/LMDWndProcComponent.h"

#include <memory>

class TLMDFillObject;

class TLMDFormShape : public TLMDWndProcComponent, public ILMDBackground {
    VCL_CLASS(TLMDFormShape, TLMDWndProcComponent)
public:
    // At design time a second form shape on a form, or one on anything but a form, raises LMDEOneInstError.
    explicit TLMDFormShape(vcl::TComponent* AOwner);
    ~TLMDFormShape() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDBorderRegion* Region() const { return region_.get(); }
    void SetRegion(TLMDBorderRegion* Value) { region_->Assign(Value); }
    TLMDFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(TLMDFillObject* Value);
    // Index 0 ShowFormCaption, 1 FormDragable, 2 UseRgnBitmap; a change re-shapes the form.
    bool GetBoolean(int Index) const { return flags_[Index]; }
    void SetBoolean(int Index, bool Value);
    bool ShowFormCaption() const { return flags_[0]; }
    bool FormDragable() const { return flags_[1]; }
    bool UseRgnBitmap() const { return flags_[2]; }
    TLMDCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TLMDCustomImageList* Value) { images_.SetList(Value); }
    // Index 0 ListIndex, 1 ImageIndex.
    int GetInteger(int Index) const { return Index == 0 ? images_.ListIndex() : images_.ImageIndex(); }
    void SetInteger(int Index, int Value);

    // The client-sized rectangle the region was built for last (grown by one pixel on every side).
    const gdi::TRect& BorderRect() const { return borderRect_; }
    // The region last given to the window (nullptr: none).
    gdi::HRGN SavedRegion() const { return saved_.get(); }

    // Builds the region for the form's present size and gives it to the window.
    void ReRegion();
    // The region takes Rgn (a copy of its data) as its user region; then ReRegion.
    void SetRegionShape(gdi::HRGN Rgn);
    void SetPolygonShape(const gdi::TPoint* Points, int Count);
    // The shape of the bitmap's pixels that are not Color, inside its rectangle less one pixel on every side; the
    // region becomes a user region.
    void SetBitmapShape(vcl::TBitmap* Bitmap, gdi::TColor Color);
    // Paints the background, border and shadow on DC (the form's canvas for 0).
    void PaintBorder(gdi::HDC DC);

    // ---- ILMDBackground
    vcl::TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    bool isTransparentSet() override { return false; }
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override { return Point; }
    gdi::HPALETTE BackBitmapPalette() override;
    void BackUpdate() override;
    vcl::TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    // The handler of the region, the fill object and the image list: the component's own change notice, then the
    // form re-shaped and painted again.
    void GetChange(vcl::TObject* Sender) override;

protected:
    void WndProc(wm::TMessage& Message) override;
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    bool ImageListStored() const { return images_.Stored(); }
    vcl::TCustomForm* FormShape_Form() const;
    bool FormShape_Designing() const;

    vcl::TObjectPtr<TLMDBorderRegion> region_;
    std::unique_ptr<gdi::Region> saved_;
    bool reshaping_ = false;
    bool rightButton_ = false;
    bool flags_[3] = {true, true, true};
    vcl::TObjectPtr<TLMDFillObject> fill_;
    std::unique_ptr<vcl::TBitmap> work_;
    gdi::TRect borderRect_{0, 0, 0, 0};
    ImageListLink images_;
    int captionHeight_ = 0;
};
