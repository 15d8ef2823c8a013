// The bevel (see LMDBevel.h).
#include "controls/LMDBevel.h"

#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>

using namespace gdi;

// Draws a control's border in one of four modes and works out how many pixels it takes. A setter
// that changes the look calls Change, which derives both extents from GetBevelExtend before it
// passes the notice on. PaintBevel and ClientRect then rely on the cached ExtentLeftTop, so Change
// also has to run after HostDrawsWindowsBorder is written, since that is a plain field. The two
// styles are linked: either both are bvShadow or neither is. The defaults declared here must equal
// the field initialisers, because a property that holds its default is not stored.
void TLMDBevel::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("StyleInner", &TLMDBevel::StyleInner, &TLMDBevel::SetBevelStyleInner).Default(bvNone);
    p.Prop("StyleOuter", &TLMDBevel::StyleOuter, &TLMDBevel::SetBevelStyleOuter).Default(bvNone);
    p.Prop("WidthInner", &TLMDBevel::WidthInner, &TLMDBevel::SetBevelWidthInner).Default(1);
    p.Prop("WidthOuter", &TLMDBevel::WidthOuter, &TLMDBevel::SetBevelWidthOuter).Default(1);
    p.Prop("BorderColor", &TLMDBevel::GetColor, &TLMDBevel::SetColor, 0).Default(clBtnFace).Idents(vcl::ColorIdents());
    p.Prop("BorderSides", &TLMDBevel::BorderSides, &TLMDBevel::SetBorderSides)
        .Default(TLMDFrameSides{fsBottom, fsLeft, fsRight, fsTop});
    p.Prop("BorderWidth", &TLMDBevel::BorderWidth, &TLMDBevel::SetBorderWidth).Default(0);
    p.Prop("BorderInnerWidth", &TLMDBevel::BorderInnerWidth, &TLMDBevel::SetBorderSpace).Default(0);
    p.Prop("EdgeStyle", &TLMDBevel::EdgeStyle, &TLMDBevel::SetEdgeStyle).Default(etEtched);
    p.Prop("LightColor", &TLMDBevel::GetColor, &TLMDBevel::SetColor, 1)
        .Default(clBtnHighlight)
        .Idents(vcl::ColorIdents());
    // Mode has no declared default: it is always stored.
    p.Prop("Mode", &TLMDBevel::Mode, &TLMDBevel::SetMode).NoDefault();
    p.Prop("ShadowColor", &TLMDBevel::GetColor, &TLMDBevel::SetColor, 2)
        .Default(clBtnShadow)
        .Idents(vcl::ColorIdents());
    p.Prop("StandardStyle", &TLMDBevel::StandardStyle, &TLMDBevel::SetStyle).Default(lsSingleLowered);
}

void TLMDBevel::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDBevel*>(Source)) {
        // The fields are copied directly: the setters would send a notice for each difference, and
        // the two style setters would also rewrite each other's field.
        styleInner_ = s->styleInner_;
        styleOuter_ = s->styleOuter_;
        widthInner_ = s->widthInner_;
        widthOuter_ = s->widthOuter_;
        borderSides_ = s->borderSides_;
        borderInnerWidth_ = s->borderInnerWidth_;
        borderWidth_ = s->borderWidth_;
        borderColor_ = s->borderColor_;
        lightColor_ = s->lightColor_;
        shadowColor_ = s->shadowColor_;
        mode_ = s->mode_;
        standardStyle_ = s->standardStyle_;
        edgeStyle_ = s->edgeStyle_;
        HostDrawsWindowsBorder = s->HostDrawsWindowsBorder;
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDBevel::Change() {
    ExtentLeftTop = GetBevelExtend();
    // The shadow falls to the right and bottom only, so just those sides add its depth. With inner
    // width 1, outer width 4 and inner ring 2 the extents are 3 and 7.
    ExtentRightBottom = ShadowCase() ? widthInner_ + widthOuter_ + borderInnerWidth_ : ExtentLeftTop;
    TLMDObject::Change();
}

std::string TLMDBevel::GetSetStr() const {
    static const char* const names[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
    // The names are indexed by the mode, so their order must follow the enum. A mode outside the
    // range gives "{}" instead of a read past the table.
    return std::string("{") + (mode_ >= bmCustom && mode_ <= bmWindows ? names[mode_] : "") + "}";
}

int TLMDBevel::GetBevelExtend() const {
    auto isFrame = [](TLMDBevelStyle s) { return s == bvFrameLowered || s == bvFrameRaised; };
    switch (mode_) {
    case bmCustom: {
        // In the shadow case borderWidth_ is not counted, and the shadow depth is left to
        // ExtentRightBottom.
        if (styleInner_ == bvShadow) return widthInner_ + borderInnerWidth_;
        int extent = borderWidth_ + borderInnerWidth_;
        if (styleInner_ != bvNone || styleOuter_ != bvNone) {
            // A bvFrame style takes one pixel more than its width. A bvFrameRaised outer frame of
            // width 2, no inner frame, a ring of 3 and an inner ring of 1 give 3 + 1 + 2 + 1 = 7.
            if (styleOuter_ != bvNone) extent += widthOuter_ + (isFrame(styleOuter_) ? 1 : 0);
            if (styleInner_ != bvNone) extent += widthInner_ + (isFrame(styleInner_) ? 1 : 0);
        }
        return extent;
    }
    case bmStandard: return LMDDrawStdFrameExt(standardStyle_) + borderInnerWidth_;
    // One chosen side is enough to reserve the 2 pixels of the edge on all four, because a single
    // number stands for every side.
    case bmEdge: return (borderSides_.Empty() ? 0 : 2) + borderInnerWidth_;
    case bmWindows: return HostDrawsWindowsBorder ? 0 : borderInnerWidth_ + 2;
    }
    return 0;
}

TRect TLMDBevel::ClientRect(const TRect& R) const {
    TRect r = R;
    if (ShadowCase()) {
        // Worked out from the widths, as left and top differ from right and bottom here. With
        // inner width 1, outer width 4 and inner ring 2, {0, 0, 100, 50} becomes {3, 3, 93, 43}.
        const int lt = widthInner_ + borderInnerWidth_, rb = widthInner_ + widthOuter_ + borderInnerWidth_;
        return {r.Left + lt, r.Top + lt, r.Right - rb, r.Bottom - rb};
    }
    InflateRect(r, -ExtentLeftTop, -ExtentLeftTop);
    return r;
}

// R is shrunk in place so that the caller's next step starts inside the ring. A width of 3 turns
// {0, 0, 10, 10} into {3, 3, 7, 7}, painted or not, which keeps the layout the same for
// transparent bevels.
void TLMDBevel::Ring(vcl::TCanvas* Canvas, TRect& R, int Width, bool Transparent) const {
    if (Transparent) {
        InflateRect(R, -Width, -Width);
        return;
    }
    for (int i = 0; i < Width; ++i) {
        Canvas->Brush()->SetColor(borderColor_);
        Canvas->FrameRect(R);
        InflateRect(R, -1, -1);
    }
}

TRect TLMDBevel::PaintBevel(vcl::TCanvas* Canvas, const TRect& R, bool Transparent) {
    if (ExtentLeftTop == 0 || !Canvas) return R;
    TRect r = R;
    switch (mode_) {
    case bmCustom:
        if (styleOuter_ == bvShadow) {
            // The casts lose nothing, as the setters hold both widths within 0..50.
            LMDDrawFrameShadow(Canvas, r, lightColor_, shadowColor_, borderColor_, static_cast<uint8_t>(widthOuter_),
                               static_cast<uint8_t>(widthInner_), Transparent, 0);
        } else {
            LMDDrawFrame3D(Canvas, r, styleOuter_, lightColor_, shadowColor_, widthOuter_);
            Ring(Canvas, r, borderWidth_, Transparent);
            LMDDrawFrame3D(Canvas, r, styleInner_, lightColor_, shadowColor_, widthInner_);
        }
        break;
    case bmStandard: LMDDrawStdFrame(Canvas, r, standardStyle_, 0); break;
    case bmEdge: {
        if (borderSides_.Empty()) break;
        // Indexed by edgeStyle_, so the order of this table must follow the enum.
        static const UINT edges[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                     EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
        UINT flags = 0;
        TRect outer = r, inner = r;
        // For a chosen side, outer moves 2 pixels outwards and inner 2 pixels inwards; dir is 1
        // for left and top, -1 for right and bottom. A side left out keeps its coordinate in both.
        auto side = [&](TLMDFrameSide s, UINT flag, int& o, int& i, int dir) {
            if (!borderSides_.Contains(s)) return;
            flags |= flag;
            o -= 2 * dir;
            i += 2 * dir;
        };
        side(fsBottom, BF_BOTTOM, outer.Bottom, inner.Bottom, -1);
        side(fsTop, BF_TOP, outer.Top, inner.Top, 1);
        side(fsRight, BF_RIGHT, outer.Right, inner.Right, -1);
        side(fsLeft, BF_LEFT, outer.Left, inner.Left, 1);
        TRect edgeRect = r;
        DrawEdge(Canvas->Handle(), &edgeRect, edges[edgeStyle_], flags);
        if (!Transparent) {
            // The 2-pixel band along the sides left out takes the canvas's brush.
            InflateRect(outer, -2, -2);
            // After the shrink, outer is back on the border at the chosen sides and 2 pixels
            // inside it at the others. Cutting it out of the full rectangle therefore leaves just
            // the strips where no edge was drawn.
            HRGN band = CreateRectRgnIndirect(r), hole = CreateRectRgnIndirect(outer);
            CombineRgn(band, band, hole, RGN_DIFF);
            SelectClipRgn(Canvas->Handle(), band);
            Canvas->FillRect(r);
            // A null region removes the clipping altogether, so later drawing is not confined to
            // the band. It also means that a clip region selected before the call is not restored.
            SelectClipRgn(Canvas->Handle(), nullptr);
            DeleteObject(band);
            DeleteObject(hole);
        }
        // Only the chosen sides move in, by 2 pixels each.
        r = inner;
        break;
    }
    case bmWindows: LMDDrawStdFrame(Canvas, r, lsLoweredExt, 0); break;
    }
    Ring(Canvas, r, borderInnerWidth_, Transparent);
    return r;
}

// The other style is written as a field, not through its setter, so the pair changes together and
// sends one notice. With both at bvShadow, setting this one to bvNone makes both bvNone.
void TLMDBevel::SetBevelStyleInner(TLMDBevelStyle Value) {
    if (Value == styleInner_) return;
    if (Value == bvShadow)
        styleOuter_ = bvShadow;
    else if (styleInner_ == bvShadow)
        styleOuter_ = bvNone;
    styleInner_ = Value;
    Change();
}

void TLMDBevel::SetBevelStyleOuter(TLMDBevelStyle Value) {
    if (Value == styleOuter_) return;
    if (Value == bvShadow)
        styleInner_ = bvShadow;
    else if (styleOuter_ == bvShadow)
        styleInner_ = bvNone;
    styleOuter_ = Value;
    Change();
}

void TLMDBevel::SetBevelWidthInner(TLMDBevelWidth Value) {
    // Clamped before the comparison, so that 80 on a bevel already at 50 counts as no change and
    // sends no notice.
    Value = std::clamp(Value, 0, 50);
    if (Value == widthInner_) return;
    widthInner_ = Value;
    Change();
}

void TLMDBevel::SetBevelWidthOuter(TLMDBevelWidth Value) {
    Value = std::clamp(Value, 0, 50);
    if (Value == widthOuter_) return;
    widthOuter_ = Value;
    Change();
}

TColor TLMDBevel::GetColor(int Index) const {
    switch (Index) {
    case 0: return borderColor_;
    case 1: return lightColor_;
    case 2: return shadowColor_;
    default: return clNone;
    }
}

void TLMDBevel::SetColor(int Index, TColor Value) {
    // The indices must match those given in DescribeClass and GetColor.
    TColor* color = Index == 0 ? &borderColor_ : Index == 1 ? &lightColor_ : Index == 2 ? &shadowColor_ : nullptr;
    if (color) {
        if (Value == *color) return;
        *color = Value;
    }
    Change();
}

void TLMDBevel::SetBorderSides(TLMDFrameSides Value) {
    if (Value == borderSides_) return;
    borderSides_ = Value;
    Change();
}

void TLMDBevel::SetBorderWidth(TLMDBorderWidth Value) {
    Value = std::clamp(Value, 0, 255);
    if (Value == borderWidth_) return;
    borderWidth_ = Value;
    Change();
}

void TLMDBevel::SetBorderSpace(TLMDBorderWidth Value) {
    Value = std::clamp(Value, 0, 255);
    if (Value == borderInnerWidth_) return;
    borderInnerWidth_ = Value;
    Change();
}

void TLMDBevel::SetEdgeStyle(TLMDEdgeStyle Value) {
    if (Value == edgeStyle_) return;
    edgeStyle_ = Value;
    Change();
}

void TLMDBevel::SetMode(TLMDBevelMode Value) {
    if (Value == mode_) return;
    mode_ = Value;
    Change();
}

void TLMDBevel::SetStyle(TLMDBorderStyle Value) {
    standardStyle_ = Value;
    // In the other modes this style has no part in the extents, so they stay right without Change;
    // SetMode works them out when standard mode is entered.
    if (mode_ == bmStandard) Change();
}
