// TLMDSimplePanel: the bevelled panel (TLMDCustomBevelPanel) published as a plain container, the one that fills the
// drawings editor and the game selection. It adds room for a size grip (its aligned children keep the bottom 16
// pixels free while SizeGrip is on) and, in the bmWindows bevel mode with the themed look, a one-pixel themed frame
// in the non-client area instead of the client edge. The themed look is never on this platform, so the panel
// handles its non-client area as the bevel panel does.
#pragma once

#include "controls/LMDCustomBevelPanel.h"

class TLMDSimplePanel : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDSimplePanel, TLMDCustomBevelPanel)
public:
    explicit TLMDSimplePanel(vcl::TComponent* AOwner) : TLMDCustomBevelPanel(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);

    bool ControlSupportsXP() override { return true; }

protected:
    void AlignControls(vcl::TControl* AControl, gdi::TRect& Rect) override;
    void CMCtl3DChanged(vcl::TMessage& Message);
    void WMNCCalcSize(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);

private:
    // bmWindows mode with the themed look: the themed one-pixel frame replaces the client edge.
    bool ThemedFrame();
};
