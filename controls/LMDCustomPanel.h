// TLMDCustomPanel: the panel base of the library's windowed controls (the check box and radio button, the status
// bar's panels, and through TLMDCustomBevelPanel the edits and most others): an opaque container in the button-face
// colour that, when transparent, copies its parent's background picture behind itself, with the background effect
// (BackFX) laid over it.
#pragma once

#include "controls/LMDCustomControl.h"

class TLMDCustomPanel : public TLMDCustomControl {
    VCL_CLASS(TLMDCustomPanel, TLMDCustomControl)
public:
    // Accepts controls, opaque, in the button-face colour.
    explicit TLMDCustomPanel(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomControl::Publish plus Locked; Color with the default clBtnFace.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // Stored for the simple panel; nothing here depends on it.
    bool Locked = false;

    bool BackBitmapCheck() override;
    // The parent's picture; turned 24-bit first when the background effect is on.
    vcl::TBitmap* BackBitmap() override;
    // The parent's mapping plus half the border (the border counts as equal on both sides).
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override;
    // Copies the parent's picture behind the panel into the rectangle, with the background effect unless the panel
    // passes it on; false (nothing drawn) without a picture or while loading or going.
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;

protected:
    void WMSize(vcl::TMessage& Message);
    void WMMove(vcl::TMessage& Message);
};
