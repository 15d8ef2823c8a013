// TLMDGradient: the colours of a gradient fill (two colours, or a list of colours the user gives) with the colour
// list and palette computed from them. The computed list always reflects the last change notice; SetColors alone
// does not refresh it. The user's colours are stored in form descriptions as the extra property "ColorList".
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"
#include "controls/Lmdutils.h"

#include <string>
#include <vector>

class TLMDGradient : public TLMDObject {
    VCL_CLASS(TLMDGradient, TLMDObject)
public:
    TLMDGradient();
    ~TLMDGradient() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another gradient: every value and the user colours, with one notice.
    void Assign(vcl::TPersistent* Source) override;
    // Recomputes the colour list and the palette, then tells the owner.
    void Change() override;
    // "vertical, Col: 16, 2 col mode".
    std::string GetSetStr() const override;

    gdi::TColor Color() const { return color_; }
    void SetColor(gdi::TColor Value);
    // 2..236.
    TLMDColorCount ColorCount() const { return colorCount_; }
    void SetColorCount(TLMDColorCount Value);
    TLMDGradientStyle Style() const { return style_; }
    void SetStyle(TLMDGradientStyle Value);
    gdi::TColor EndColor() const { return endColor_; }
    void SetEndColor(gdi::TColor Value);
    bool PaletteRealize() const { return paletteRealize_; }
    void SetPaletteRealize(bool Value);
    // False: the gradient runs through the user colours.
    bool TwoColors() const { return twoColors_; }
    void SetTwoColors(bool Value);

    // The user colours (replaced without a notice).
    const std::vector<gdi::TColor>& Colors() const { return userColors_; }
    void SetColors(const std::vector<gdi::TColor>& Value) { userColors_ = Value; }
    // The computed colours painting uses.
    const TLMDColorList& ColorList() const { return colorList_; }

    void InitPalette();
    void DestroyPalette();
    gdi::HPALETTE GetPalette() const { return palette_; }
    void PaintGradient(vcl::TCanvas* Canvas, const gdi::TRect& R);
    void SetRealPalette(vcl::TCanvas* Canvas);

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    gdi::TColor color_ = gdi::clBlue;
    TLMDColorCount colorCount_ = 16;
    TLMDGradientStyle style_ = gstVertical;
    gdi::TColor endColor_ = gdi::clBlack;
    bool paletteRealize_ = false;
    bool twoColors_ = true;
    TLMDColorList colorList_;
    std::vector<gdi::TColor> userColors_;
    gdi::HPALETTE palette_ = nullptr;
};
