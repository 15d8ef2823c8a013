// TLMDCustomParentPanel: a bevel panel that keeps its background as a picture and offers it to its transparent
// children (ILMDBackground), so that they paint it behind themselves: the linked image list's picture tiled over the
// panel, or, for a transparent panel that passes the background effect on, its parent's background.
//
// The picture follows the panel: it is made again (forced) after loading, on every change of the settings objects
// and of the image list, and on BackUpdate with the pass-back effect; unforced (only when the panel grew beyond it) on
// every resize; and it is dropped when there is nothing to keep (no picture and not transparent, or transparent
// without the pass-back effect).
//
// The form-display switch (FDSupport) lets a transparent panel on a form shown inside a form display take the
// display's background.
#pragma once

#include "controls/LMDCustomBevelPanel.h"

class TLMDCustomParentPanel : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDCustomParentPanel, TLMDCustomBevelPanel)
public:
    explicit TLMDCustomParentPanel(vcl::TComponent* AOwner);
    ~TLMDCustomParentPanel() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomBevelPanel::Publish plus FDSupport.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    bool FDSupport() const { return fdSupport_; }
    // A different value is stored and, unless loading or designing, BackUpdate.
    void SetFDSupport(bool Value);
    // The switch is on, the panel is transparent, and its parent stands in a form display.
    bool FormDispSupport();
    // The background picture (nullptr while there is none).
    vcl::TBitmap* BackPicture() const { return back_.get(); }

    // Makes the background picture again (without Force only when the client area outgrew it), or drops it.
    virtual void CreateBack(bool Force);
    bool CheckOptimized() override;
    void FillControl() override;
    bool GetEmpty() override;
    gdi::HPALETTE GetPalette() override;
    // Nothing while loading, reading or being destroyed; otherwise the picture is made again, a change of the own
    // bevel is announced (CM_LMDBEVELCHANGED), and the panel is invalidated.
    void GetChange(vcl::TObject* Sender) override;

    bool BackBitmapCheck() override;
    vcl::TBitmap* BackBitmap() override;
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override;
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    void BackUpdate() override;

    void Loaded() override;

protected:
    virtual void DrawBack(vcl::TCanvas*, const gdi::TRect&) {}
    void Paint() override;
    void DoForwardBackFX() override;
    void GetIMLChange(vcl::TObject* Sender) override;
    // The picture's tiling flags: tile, with the palette where it is to be realised.
    static uint16_t BackFlags();
    // The picture becomes a copy of what lies behind the panel (the parent's background, over the client
    // rectangle); no picture when the parent offers no background.
    void TakeParentBack();
    // The picture, made when missing (nullptr until then) and dropped.
    vcl::TBitmap* NeedBack();
    void DropBack();
    void WMSize(vcl::TMessage& Message);
    void CMBackChanged(vcl::TMessage& Message);

private:
    // The form display the panel's form stands in, as a background, or nullptr.
    vcl::TWinControl* FormDisplay();
    bool fdSupport_ = false;
    vcl::TObjectPtr<vcl::TBitmap> back_;
};
