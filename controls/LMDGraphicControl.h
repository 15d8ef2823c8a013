// The graphic control bases that labels, meters, the progress fill and the spin button stand on:
// - TLMDBaseGraphicControl: Transparent and the repaint rule of graphic controls: a transparent control is
//   invalidated (its parent paints what lies behind it first), an opaque one paints itself at once;
// - TLMDGraphicControl: an owned bevel, painted round the client area.
#pragma once

#include "controls/LMDControl.h"

class TLMDBevel;

class TLMDBaseGraphicControl : public TLMDBaseControl {
    VCL_CLASS(TLMDBaseGraphicControl, TLMDBaseControl)
public:
    // Transparent, 30 x 30, replicatable.
    explicit TLMDBaseGraphicControl(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseControl::Publish plus Transparent (default True: a descendant redeclares its own default).
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    bool Transparent() const { return transparent_; }
    // A different value changes the opaque flag of the control style and sends CM_TRANSPARENTCHANGED.
    void SetTransparent(bool Value);
    // Opaque at once, without a message or a repaint.
    void DisableTransMode();

    // Nothing while updating; a transparent control is invalidated, an opaque one paints at once.
    void InvalidateControl();
    void GetChange(vcl::TObject* Sender) override;
    bool isTransparentSet() override { return transparent_; }

    // Set by descendants while they paint, so that a paint beginning meanwhile is skipped.
    bool Drawing = false;

protected:
    using TLMDBaseControl::InvalidateControl;
    bool CheckOptimized() override;
    // The dashed outline while designing; nothing at run time.
    void Paint() override;
    void CMTransparentChanged(vcl::TMessage& Message);

private:
    bool transparent_ = true;
};

class TLMDGraphicControl : public TLMDBaseGraphicControl {
    VCL_CLASS(TLMDGraphicControl, TLMDBaseGraphicControl)
public:
    explicit TLMDGraphicControl(vcl::TComponent* AOwner);
    ~TLMDGraphicControl() override;
    // TLMDBaseGraphicControl::Publish plus Bevel.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDBevel* Bevel() const { return bevel_.get(); }
    // Copies the bevel into the own one, then CM_LMDBEVELCHANGED to the control for descendants.
    void SetBevel(TLMDBevel* Value);
    // The bevel's width in pixels, twice that, and the client rectangle inside the bevel.
    int BevelExt() const;
    int DblBevelExt() const { return 2 * BevelExt(); }
    gdi::TRect BeveledRect();

protected:
    // Nothing while loading; with nothing to show and no bevel the base paint; otherwise the bevel.
    void Paint() override;

private:
    vcl::TObjectPtr<TLMDBevel> bevel_;
};
