// The library's scroll box: the framework's scroll box with its border replaced by a bevel in the non-client area
// (the bevel's extents are taken off the client area in WM_NCCALCSIZE and the bevel is painted in WM_NCPAINT through
// the window's DC; with a BevelKind the framework's bevel lies outside it, at the window's edge), an optional
// transparent background copied from the parent's background picture, repainting while scrolling that is throttled to
// every so many scroll messages (or to the end of a scroll), an option that keeps windows only for the children in view
// (SaveResources), OnPaint and OnScroll, and a themed edit-style frame (never drawn on this platform: there is no theme
// library).
//
// Every scroll box of the program's windows fills a tab sheet with Bevel.Mode = bmStandard and CtlXP off: the bevel's
// frame round the page's contents, plain (opaque) scrolling.
//
// TLMDScrollBoxBevel is the bevel of a scroll box: in bmWindows mode (its default) the window's own client edge or
// border shows the look and the bevel takes no pixels.
#pragma once

#include "controls/IntfLMDBackground.h"
#include "controls/LMDBevel.h"
#include "platform/vcl/Forms.h"

#include <cstdint>
#include <memory>
#include <string>

class TLMDScrollBoxBevel : public TLMDBevel {
    VCL_CLASS(TLMDScrollBoxBevel, TLMDBevel)
public:
    TLMDScrollBoxBevel();
    static void DescribeClass(vcl::TClassBuilder& p);
};

class TLMDCustomScrollBox : public vcl::TScrollBox, public ILMDBackground {
    VCL_CLASS(TLMDCustomScrollBox, vcl::TScrollBox)
public:
    // 185 x 41, no border of its own, Ctl3D, CtlXP, InstantUpdate, refresh step 1.
    explicit TLMDCustomScrollBox(vcl::TComponent* AOwner);
    ~TLMDCustomScrollBox() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDScrollBoxBevel* Bevel() const { return bevel_.get(); }
    // Copies the bevel (its change re-creates the window), then CM_LMDBEVELCHANGED to the box for descendants.
    void SetBevel(TLMDScrollBoxBevel* Value);
    // Always bsNone: the bevel is the border.
    vcl::TBorderStyle GetBorderStyle() const { return vcl::bsNone; }
    bool CtlXP() const { return ctlXP_; }
    void SetCtlXP(bool Value);
    bool Transparent() const { return transparent_; }
    // A different value changes the opaque flag, re-creates the window and sends CM_TRANSPARENTCHANGED.
    void SetTransparent(bool Value);
    // Refresh the background while scrolling (every refresh step), not only when a scroll ends.
    bool InstantUpdate = true;
    // A resize invalidates the client area too, not only the frame.
    bool FullRepaint = false;
    uint8_t Delta() const { return refreshStep_; }
    // 0 and the current step are ignored; a new step starts the count again.
    void SetDelta(uint8_t Value);
    uint8_t ScrollCounter() const { return scrollCounter_; }
    bool SaveResources() const { return saveResources_; }
    // Stores the switch; on, the windows of the children out of view go at once.
    void SetSaveResources(bool Value);
    bool FirstPaintDone() const { return firstPaint_; }

    // The window exists and both scroll bars show.
    bool ScrollBarsVisible();
    // Transparent, with a background picture to copy from.
    bool CheckOptimized();
    // bmWindows, a class with a themed look and the application's themes on: then CtlXP.
    bool UseXP();
    virtual bool ControlSupportsXP() { return true; }
    virtual bool IsXPPartiallyTransparent() { return true; }
    // The application's themes, Transparent and CtlXP, and no background picture.
    virtual bool XPSupportsTransparency();
    // "EDIT", part 1; state 1, focused 5, disabled 4 (disabled wins).
    virtual void GetXPBevelParams(std::string& ClassName, int& Part, int& State);
    gdi::TRect BeveledRect() { return ClientRect(); }

    // Creates the windows of the windowed children that lie in the client area and destroys those of the others
    // (graphic children stay as they are); the scroll positions stay where they were. Nothing without a window.
    void DestroyHandleForInvisibleControls();
    // The bevel in the non-client area, on the window's DC.
    void PaintBevel();
    // The themed frame on the window's one-pixel ring.
    void BevelXP(vcl::TCanvas* Canvas, gdi::TRect& Rect);

    // A change of the bevel re-creates the window; any other change repaints frame and client area.
    virtual void GetChange(vcl::TObject* Sender);

    // ---- ILMDBackground
    vcl::TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    bool isTransparentSet() override { return transparent_; }
    // The parent's mapping, moved by the frame (the bevel's extent, or the window's edge in bmWindows mode).
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override;
    gdi::HPALETTE BackBitmapPalette() override;
    void BackUpdate() override;
    vcl::TControl* BackControl(int Index) override { return Controls(Index); }
    int BackControlCount() override { return ControlCount(); }

    vcl::TNotifyEvent OnPaint;
    vcl::TNotifyEvent OnScroll;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(vcl::HDC DC) override;
    virtual void Paint();
    // Re-creates the window and sends CM_LMDTHEMECHANGED to every child control.
    virtual void DoThemeChanged();
    vcl::TCanvas* Canvas() const;

    void CMColorChanged(vcl::TMessage& Message);
    void CMCtl3DChanged(vcl::TMessage& Message);
    void CMDesignHitTest(vcl::TMessage& Message);
    void WMThemeChanged(vcl::TMessage& Message);
    void WMNCCalcSize(vcl::TMessage& Message);
    void WMNCHitTest(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMPaint(vcl::TMessage& Message);
    void WMMove(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMHScroll(vcl::TMessage& Message);
    void WMVScroll(vcl::TMessage& Message);

private:
    void Scrolled(vcl::TMessage& Message, vcl::TControlScrollBar* Bar, bool Vertical);
    void SendToChildren(vcl::UINT Msg);

    vcl::TObjectPtr<TLMDScrollBoxBevel> bevel_;
    std::unique_ptr<vcl::TControlCanvas> canvas_;
    bool ctlXP_ = true;
    bool transparent_ = false;
    uint8_t refreshStep_ = 1;
    uint8_t scrollCounter_ = 0;
    bool saveResources_ = false;
    bool firstPaint_ = false;
};

// The scroll box the form descriptions name: publishes everything above.
class TLMDScrollBox : public TLMDCustomScrollBox {
    VCL_CLASS(TLMDScrollBox, TLMDCustomScrollBox)
public:
    using TLMDCustomScrollBox::TLMDCustomScrollBox;
    static void DescribeClass(vcl::TClassBuilder& p);
};
