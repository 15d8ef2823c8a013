// The bases of the library's windowless (graphic) controls, which paint on their parent's surface:
// - TLMDControl: the themed-look switch (CtlXP), the bounds-change event, mouse enter and exit events, an update
//   counter that holds repaints back, and the background interface, through which a graphic control only ever uses
//   its parent's background (it offers none of its own);
// - TLMDBaseControl: the link to an image list (ImageList, ListIndex, ImageIndex) and a bitmap effect object (BackFX).
// TLMDBaseGraphicControl and TLMDGraphicControl (transparency, a bevel) are in LMDGraphicControl.h.
//
// Also here: TLMDResWinControl, a windowed control whose window can be given up to save resources, and
// LMDFreeResources, which gives up any windowed control's window (it comes back when it is next needed).
//
// While a description loads, bounds changes are not announced and settings-object changes repaint nothing.
#pragma once

#include "controls/ImageListLink.h"
#include "controls/IntfLMDBackground.h"
#include "controls/IntfLMDThemes.h"
#include "controls/LMDBase.h"
#include "platform/vcl/Controls.h"

#include <cstdint>

class TLMDBitmapEffectObject;
class TLMDCustomImageList;

using TLMDOnBoundsChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, TLMDBoundsChangeStates State)>;

class TLMDControl : public vcl::TGraphicControl, public ILMDThemes, public ILMDBackground {
    VCL_CLASS(TLMDControl, vcl::TGraphicControl)
public:
    explicit TLMDControl(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // The properties a descendant publishes, by name: TControl::Publish's, plus CtlXP (default True),
    // OnMouseEnter, OnMouseExit.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- themes
    bool CtlXP() const { return ctlXP_; }
    bool GetCtlXP() override { return ctlXP_; }
    // A different value is stored and DoThemeChanged runs.
    void SetCtlXP(bool Value) override;
    // False here: the control has no themed look.
    bool ControlSupportsXP() override { return false; }
    // The class has a themed look, the application allows themes (and a theme library is there), and CtlXP.
    bool UseXP();

    // Reports bcPos and bcSize (as far as they changed) to BoundsChange, unless loading.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // ---- the update counter: each BeginUpdate needs an EndUpdate; the last EndUpdate(true) repaints. The counter
    // never goes below 0: an EndUpdate without a BeginUpdate leaves it at 0 (and repaints when asked).
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate(bool DoChange = true);
    bool IsUpdating() const { return updateCount_ > 0; }

    // The change handler of the settings objects the control owns: invalidates, except while updating, loading,
    // reading or being destroyed.
    virtual void GetChange(vcl::TObject* Sender);
    // The control has nothing of its own to paint (true here).
    virtual bool GetEmpty() { return true; }
    // Fills the client rectangle with Color.
    void FillControl();
    // The outline shown while designing: a dashed black rectangle round the control.
    void DrawDashedFrame();

    // ---- ILMDBackground: the parent's background, as this control sees it
    vcl::TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    // Copies the parent's background at the mapped point into the rectangle; true in every case.
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    bool isTransparentSet() override { return false; }
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override;
    gdi::HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    vcl::TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }

    TLMDOnBoundsChangeEvent OnBoundsChange;
    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;

protected:
    // Invalidates when the class has a themed look.
    virtual void DoThemeChanged();
    virtual void BoundsChange(TLMDBoundsChangeStates State);
    // OnMouseEnter / OnMouseExit, only while the control is enabled.
    virtual void MouseEnter();
    virtual void MouseExit();
    bool IsLoadingOrGoing() const;

    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMLMDThemeChanged(vcl::TMessage& Message);

private:
    bool ctlXP_ = false;
    int32_t updateCount_ = 0;
};

class TLMDBaseControl : public TLMDControl {
    VCL_CLASS(TLMDBaseControl, TLMDControl)
public:
    explicit TLMDBaseControl(vcl::TComponent* AOwner);
    ~TLMDBaseControl() override;
    // TLMDControl::Publish plus ImageList (stored unless a global list, which goes to "Internal"), ImageIndex,
    // ListIndex, BackFX.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // The image list, its indexes (SetIndex: a negative value or the current one is ignored; otherwise stored, and
    // with a linked list GetIMLChange) and IMLEmpty (no picture to show).
    LMD_IMAGE_LINK_PROPERTIES

    TLMDBitmapEffectObject* BackFX() const { return backFX_.get(); }
    // Copies the object into the own one.
    void SetBackFX(TLMDBitmapEffectObject* Value);

    // The rectangle (client coordinates) with both corners in screen coordinates.
    gdi::TRect GetScreenRect(const gdi::TRect& Rect);

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    // Visible and not loading: repaints when CheckOptimized, then drops the effect's cached picture.
    void BackUpdate() override;

protected:
    // The linked list (or the indexes) changed: GetChange.
    virtual void GetIMLChange(vcl::TObject* Sender);
    virtual bool CheckOptimized() { return false; }
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    ImageListLink imageLink_{*this};
    vcl::TObjectPtr<TLMDBitmapEffectObject> backFX_;
};

class TLMDResWinControl : public vcl::TWinControl {
    VCL_CLASS(TLMDResWinControl, vcl::TWinControl)
public:
    explicit TLMDResWinControl(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner) {}
    // Destroys the window; it is made again when next needed.
    void FreeResources() { DestroyHandle(); }
};

// Adds the opaque flag to the control's style (Opaque) or removes it: a transparent control's parent paints what lies
// behind it.
void SetOpaqueStyle(vcl::TControl* Control, bool Opaque);

// The outline a control shows while it is designed: a dashed black rectangle from (0, 0) to (Width, Height), hollow.
void DrawDesignOutline(vcl::TCanvas* Canvas, int Width, int Height);

// Destroys the window of any windowed control (it comes back when next needed); nothing for nullptr.
void LMDFreeResources(vcl::TWinControl* Control);
