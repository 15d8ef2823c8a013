// TLMDBevel: the border of almost every control of the library (published as Bevel). Four ways to draw it: a
// custom pair of 3D frames with a coloured ring between them (or a drop shadow), one of the standard frame styles,
// a platform edge on chosen sides, or the Windows client edge. The bevel also says how many pixels it takes
// (ExtentLeftTop, ExtentRightBottom) so that a host can place its client area inside it; both are recomputed on
// every change before the owner hears of it.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"

#include <string>

namespace vcl {
class TCanvas;
}

class TLMDBevel : public TLMDObject {
    VCL_CLASS(TLMDBevel, TLMDObject)
public:
    TLMDBevel() = default;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another bevel: every value and HostDrawsWindowsBorder, then one notice.
    void Assign(vcl::TPersistent* Source) override;
    // Recomputes both extents, then tells the owner.
    void Change() override;
    // "{Custom style}", "{Standard style}", "{Edged style}" or "{Windows style}".
    std::string GetSetStr() const override;

    // Pixels the bevel takes on the left and top (and on every side outside the shadow case), by the mode.
    int GetBevelExtend() const;
    // The rectangle inside the bevel.
    gdi::TRect ClientRect(const gdi::TRect& R) const;
    // Paints the bevel on the rectangle and returns what is left inside. A transparent bevel leaves its rings
    // unpainted. Nothing is drawn while the extent is 0.
    gdi::TRect PaintBevel(vcl::TCanvas* Canvas, const gdi::TRect& R, bool Transparent);

    // Setting either style to bvShadow sets the other to bvShadow; moving either away from it resets the other.
    TLMDBevelStyle StyleInner() const { return styleInner_; }
    void SetBevelStyleInner(TLMDBevelStyle Value);
    TLMDBevelStyle StyleOuter() const { return styleOuter_; }
    void SetBevelStyleOuter(TLMDBevelStyle Value);
    // 0..50; with bvShadow the inner width is the number of frame lines and the outer width the shadow depth.
    TLMDBevelWidth WidthInner() const { return widthInner_; }
    void SetBevelWidthInner(TLMDBevelWidth Value);
    TLMDBevelWidth WidthOuter() const { return widthOuter_; }
    void SetBevelWidthOuter(TLMDBevelWidth Value);
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor; another index only notifies.
    gdi::TColor GetColor(int Index) const;
    void SetColor(int Index, gdi::TColor Value);
    gdi::TColor BorderColor() const { return borderColor_; }
    gdi::TColor LightColor() const { return lightColor_; }
    gdi::TColor ShadowColor() const { return shadowColor_; }
    TLMDFrameSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TLMDFrameSides Value);
    // 0..255: the ring between outer and inner frame.
    TLMDBorderWidth BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(TLMDBorderWidth Value);
    // 0..255: a ring inside the whole bevel, in every mode.
    TLMDBorderWidth BorderInnerWidth() const { return borderInnerWidth_; }
    void SetBorderSpace(TLMDBorderWidth Value);
    TLMDEdgeStyle EdgeStyle() const { return edgeStyle_; }
    void SetEdgeStyle(TLMDEdgeStyle Value);
    TLMDBevelMode Mode() const { return mode_; }
    void SetMode(TLMDBevelMode Value);
    // Stored always; announced only in standard mode, where it shows.
    TLMDBorderStyle StandardStyle() const { return standardStyle_; }
    void SetStyle(TLMDBorderStyle Value);

    int ExtentLeftTop = 0;
    int ExtentRightBottom = 0;
    // Set by windowed hosts whose own window border shows the bmWindows look: the bevel then takes no pixels.
    bool HostDrawsWindowsBorder = false;

private:
    bool ShadowCase() const { return mode_ == bmCustom && styleOuter_ == bvShadow; }
    // BorderWidth-like rings of one-pixel outlines in the border colour (only shrinking when transparent).
    void Ring(vcl::TCanvas* Canvas, gdi::TRect& R, int Width, bool Transparent) const;

    TLMDBevelStyle styleInner_ = bvNone;
    TLMDBevelStyle styleOuter_ = bvNone;
    TLMDBevelWidth widthInner_ = 1;
    TLMDBevelWidth widthOuter_ = 1;
    gdi::TColor borderColor_ = gdi::clBtnFace;
    TLMDFrameSides borderSides_{fsBottom, fsLeft, fsRight, fsTop};
    TLMDBorderWidth borderWidth_ = 0;
    TLMDBorderWidth borderInnerWidth_ = 0;
    TLMDEdgeStyle edgeStyle_ = etEtched;
    gdi::TColor lightColor_ = gdi::clBtnHighlight;
    TLMDBevelMode mode_ = bmCustom;
    gdi::TColor shadowColor_ = gdi::clBtnShadow;
    TLMDBorderStyle standardStyle_ = lsSingleLowered;
};
