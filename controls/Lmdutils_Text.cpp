// Captions with their 3D effects (drawn several times in the effect's colours at small offsets), measuring with the
// effect's depth and rotation, and the layout of a caption with a glyph and a drop-down arrow (see Lmdutils.h).
#include "controls/Lmdutils.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/LMDProcs.h"
#include "controls/Lmdutils_Clip.h"
#include "platform/gdi/Draw.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

using namespace gdi;
using vcl::TCanvas;
using vcl::TFont;

namespace {

// The canvas's font and brush selected into its DC, for drawing with the DC's own text calls: the font with its
// colour, and the background mode of the brush (a clear brush draws text without a background).
HDC Text_TextDC(TCanvas* Canvas) {
    // The width is thrown away: measuring is what makes the canvas select its current font into
    // the DC. This has to be repeated after each change of font or colour, which is why the
    // drawing passes call this function every time.
    Canvas->TextWidth("");
    HDC dc = Canvas->Handle();
    vcl::TBrush* brush = Canvas->Brush();
    SetBkColor(dc, ColorToRGB(brush->Color()));
    // The background is filled only for a solid brush without a bitmap. LMDDrawTextExt depends on
    // this: it clears the brush so that a later pass does not wipe out the one below it.
    SetBkMode(dc, brush->Style() == vcl::bsSolid && !brush->Bitmap() ? OPAQUE : TRANSPARENT);
    return dc;
}

// A device context like the screen's, with a font selected, for measuring.
class Text_MeasureDC {
public:
    // Without a font the DC keeps its default one, and the measurements are then of that font.
    explicit Text_MeasureDC(TFont* Font) : dc_(CreateCompatibleDC(nullptr)) {
        if (Font) old_ = SelectObject(dc_, Font->Handle());
    }
    ~Text_MeasureDC() {
        // The font's handle belongs to the TFont, so it is taken out of the DC before the DC goes.
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    Text_MeasureDC(const Text_MeasureDC&) = delete;
    Text_MeasureDC& operator=(const Text_MeasureDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A failed measurement counts as an empty text, 0 by 0.
TSize Text_Extent(HDC dc, std::string_view text) {
    TSize size;
    if (!GetTextExtentPoint32(dc, text, &size)) return {};
    return size;
}

// The caption effect object as a rotating one, or nullptr.
TLMDFxCaption* Text_AsFx(TLMD3DCaption* Effect) {
    return dynamic_cast<TLMDFxCaption*>(Effect);
}

// Half the effect's depth less one, not below 0: how far a rotated text's start moves back for its effect.
int Text_HalfDepth(const TLMD3DCaption& e) {
    // A light depth of 6 gives 6 / 2 - 1 = 2, while a depth of 1 gives -1 and is raised to 0.
    // Outline and plain text keep 0.
    int c = 0;
    switch (e.Style()) {
    case tdSunken:
    case tdRaised: c = e.LightDepth() / 2 - 1; break;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: c = (e.LightDepth() + e.ShadowDepth()) / 2 - 1; break;
    case tdShadow:
    case tdExtrude:
    case tdExtrudeEnh: c = e.ShadowDepth() / 2 - 1; break;
    default: break;
    }
    return std::max(c, 0);
}

// The depth the 3D text width and height count: the effects that draw beside the text, not the outline and
// extrude effects.
int Text_SideDepth(const TLMD3DCaption* Effect) {
    if (!Effect || Effect->Style() == tdOutline || Effect->Style() == tdExtrude || Effect->Style() == tdExtrudeEnh)
        return 0;
    return LMDEffectDepth(Effect);
}

// Swaps the canvas's DC and font for the time of a measurement.
class Text_MeasuringCanvas {
public:
    // The handle is asked for only when one is allocated, so that saving it does not create one;
    // the bare canvas of LMDDrawTextCalc has none. The font is copied before the other one is
    // assigned, as the canvas's own font object is what gets overwritten.
    Text_MeasuringCanvas(TCanvas* Canvas, TFont* Font)
        : canvas_(Canvas), dc_(CreateCompatibleDC(nullptr)),
          saved_(Canvas->HandleAllocated() ? Canvas->Handle() : nullptr) {
        font_.Assign(Canvas->Font());
        Canvas->SetHandle(dc_);
        if (Font) Canvas->Font()->Assign(Font);
    }
    ~Text_MeasuringCanvas() {
        SetTextCharacterExtra(dc_, 0);
        // The canvas gets its former handle back before the measuring DC is deleted, so it never
        // holds a deleted one.
        canvas_->SetHandle(saved_);
        canvas_->Font()->Assign(&font_);
        DeleteDC(dc_);
    }
    Text_MeasuringCanvas(const Text_MeasuringCanvas&) = delete;
    Text_MeasuringCanvas& operator=(const Text_MeasuringCanvas&) = delete;

private:
    TCanvas* canvas_;
    HDC dc_;
    HDC saved_;
    TFont font_;
};

} // namespace

// The number of pixels by which an effect makes the text wider and higher. Styles that use both
// light and shadow add the two depths; no effect or a plain style counts 0.
int LMDEffectDepth(const TLMD3DCaption* Effect) {
    if (!Effect) return 0;
    switch (Effect->Style()) {
    case tdSunken:
    case tdRaised: return Effect->LightDepth();
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: return Effect->LightDepth() + Effect->ShadowDepth();
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: return Effect->ShadowDepth();
    default: return 0;
    }
}

// Works out, without drawing, the passes that LMDDrawTextExt goes through. The offsets in a pass
// are relative to the pass before it, not to the start, so inserting or reordering a pass shifts
// all that follow. The passes run from back to front, and the face comes last.
TLMD3DTextPlan LMD3DTextPlan(const TLMD3DCaption& Effect, TLMDDrawTextStyles Styles, TColor FontColor,
                             TColor BrushColor) {
    TLMD3DTextPlan plan;
    plan.style = Effect.Style();
    if (Styles.Contains(dtEnabled) || Effect.DisabledStyle() == dsNone) {
        // The two PColor styles take the brush colour for the face, so the text looks cut out of
        // its background.
        plan.face = plan.style == tdPColorSunken || plan.style == tdPColorRaised ? BrushColor : FontColor;
    } else {
        // A disabled caption is grey. It turns into a sunken one for ds3d, or for dsAuto when the
        // caller asks with dt3DDisabled; otherwise it keeps the effect's own style and only the
        // face changes.
        plan.face = clGrayText;
        if (Effect.DisabledStyle() == ds3d || (Effect.DisabledStyle() == dsAuto && Styles.Contains(dt3DDisabled)))
            plan.style = tdSunken;
    }

    const int LD = Effect.LightDepth(), SD = Effect.ShadowDepth();
    const TColor light = Effect.LightColor(), shadow = Effect.ShadowColor(), face = plan.face;
    std::vector<TLMD3DTextPass>& passes = plan.passes;
    switch (plan.style) {
    case tdSunken:
        // The drawing rectangle's right edge is pulled in by this amount, so that text aligned to
        // the right or wrapped leaves room for its shifted copies.
        plan.reduce = LD;
        passes = {{LD, LD, light}, {-LD, -LD, face}};
        break;
    case tdRaised:
        plan.reduce = LD;
        passes = {{0, 0, light}, {LD, LD, face}};
        break;
    case tdSunkenShadow:
    case tdPColorSunken:
        plan.reduce = LD + SD;
        passes = {{0, 0, shadow}, {LD + SD, LD + SD, light}, {-LD, -LD, face}};
        break;
    case tdRaisedShadow:
    case tdPColorRaised:
        plan.reduce = LD + SD;
        // With light depth 1 and shadow depth 2 the shadow lands at (3, 3), the light back at (0,
        // 0) and the face at (1, 1).
        passes = {{LD + SD, LD + SD, shadow}, {-LD - SD, -LD - SD, light}, {LD, LD, face}};
        break;
    case tdShadow:
        plan.reduce = SD;
        passes = {{SD, SD, shadow}, {-SD, -SD, face}};
        break;
    case tdExtrude:
    case tdExtrudeEnh: {
        // Copies toward the orientation, one pixel apart, the face on top.
        int sx = 1, sy = 1;
        // The start lies one step before the first copy, since each pass moves before it draws.
        // For depth 3 and toBottomLeft it is (0, 4); the copies land at (1, 3), (2, 2) and (3, 1),
        // and the face covers the last of them.
        switch (Effect.Orientation()) {
        case toBottomLeft:
            plan.start = {0, SD + 1};
            sy = -1;
            break;
        case toBottomRight:
            plan.start = {SD + 1, SD + 1};
            sx = sy = -1;
            break;
        case toTopLeft: break;
        case toTopRight:
            plan.start = {SD + 1, 0};
            sx = -1;
            break;
        }
        // Counting down puts the copy nearest the light colour at the back and the pure shadow
        // colour, k = 0, right behind the face. With depth 0 the loop does not run, and only the
        // face is drawn.
        for (int k = SD - 1; k >= 0; --k) {
            // The blend runs between the effect's colours as drawn (system colours resolved).
            TColor c = plan.style == tdExtrude ? shadow
                                               : LMDGradientGetColor(static_cast<TColor>(ColorToRGB(shadow)),
                                                                     static_cast<TColor>(ColorToRGB(light)), k, SD);
            passes.push_back({sx, sy, c});
        }
        passes.push_back({0, 0, face});
        break;
    }
    // The pen that strokes the outline is as wide as the shadow depth and centred on the contour,
    // so half of it would stick out at the left and top. Moving the text by half the depth keeps
    // that part inside.
    case tdOutline: passes = {{SD / 2, SD / 2, face}}; break;
    case tdNone:
    default: passes = {{0, 0, face}}; break;
    }
    return plan;
}

TRect LMDAlignRect(TLMDAlignment Alignment, const TRect& Size, const TRect& Target) {
    const int w = Size.Width(), h = Size.Height(), W = Target.Width(), H = Target.Height();
    // The alignment values count the nine places row by row, so value 5 is column 2 of row 1, the
    // right end of the middle row. Reordering the enumeration would break this.
    const int column = static_cast<int>(Alignment) % 3, row = static_cast<int>(Alignment) / 3;
    // Only the width and height of Size matter, not its position. A size larger than the target is
    // not cut: it overhangs on both sides when centred, and on the left when aligned to the right.
    const int x = column == 0 ? 0 : column == 1 ? (W - w) / 2 : W - w;
    const int y = row == 0 ? 0 : row == 1 ? (H - h) / 2 : H - h;
    return {Target.Left + x, Target.Top + y, Target.Left + x + w, Target.Top + y + h};
}

TRect LMDAlignTextRect(TLMDAlignment Alignment, std::string_view Text, TLMD3DCaption* Effect, const TRect& Target,
                       TFont* Font, bool WordWrap, bool ShowAccel, unsigned Format) {
    // The rectangle goes in as the width available for wrapping and comes back as the size of the
    // text, including the 2 pixels that measuring adds even for a border of 0.
    TRect measured = Target;
    --measured.Right;
    LMDDrawTextCalc(Text, Effect, measured, Font, WordWrap, ShowAccel, 0, Format);
    return LMDAlignRect(Alignment, measured, Target);
}

void LMDDrawTextExt(TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const TRect& R, unsigned Format,
                    TLMDDrawTextStyles Styles, const TRect* ClipRect) {
    if (!Canvas || Text.empty() || IsRectEmpty(R)) return;
    if (!Effect) {
        // Without an effect there is one plain draw in the canvas's own font and brush. Styles and
        // ClipRect are not consulted on this path.
        TRect r = R;
        DrawTextEx(Text_TextDC(Canvas), Text, &r, Format, nullptr);
        return;
    }
    TLMDFxCaption* fx = Text_AsFx(Effect);
    // 0 is a plain effect, 1 a rotating one that is not turned, 2 one that is turned.
    const int mode = !fx ? 0 : fx->Angle() == 0 ? 1 : 2;
    // Held at function level so that the clip covers all the passes, not just the line that sets
    // it.
    std::optional<LMDClipScope> clip;
    if (Styles.Contains(dtClip)) clip.emplace(Canvas->Handle(), ClipRect ? *ClipRect : R);

    const TColor fontColor = Canvas->Font()->Color();
    // The plan is made while the font and brush still have the caller's colours; the passes below
    // overwrite the font's.
    const TLMD3DTextPlan plan = LMD3DTextPlan(*Effect, Styles, fontColor, Canvas->Brush()->Color());
    const TLMDThreeDStyle style = plan.style;
    const TColor face = plan.face;

    TRect d = R;
    // The font counts in tenths of a degree, so 45 degrees become 450.
    if (mode == 2) Canvas->Font()->SetOrientation(fx->Angle() * 10);
    // The position was stored in the effect by LMDDrawTextCalcExt, so a turned text has to be
    // measured before it is drawn, with the same text, font and angle, or it starts at a stale
    // place.
    if (mode != 0) OffsetRect(d, fx->PosX(), fx->PosY());
    if (Effect->Tracing() != 0) SetTextCharacterExtra(Canvas->Handle(), Effect->Tracing());
    OffsetRect(d, plan.start.X, plan.start.Y);
    d.Right -= plan.reduce;

    Canvas->Brush()->SetStyle(vcl::bsClear);
    auto drawAt = [&](const TRect& r) {
        HDC dc = Text_TextDC(Canvas);
        if (mode == 2) {
            // DrawTextEx does not lay out turned fonts, so the text goes out directly from its
            // start point. Format is ignored here: there is no wrapping or alignment, and an
            // ampersand is drawn as it is.
            ExtTextOut(dc, r.Left, r.Top, 0, nullptr, Text);
        } else {
            TRect t = r;
            DrawTextEx(dc, Text, &t, Format, nullptr);
        }
    };
    if (style == tdOutline) {
        // The text's outlines, stroked with a pen of the shadow depth in the face colour.
        Canvas->Font()->SetColor(face);
        OffsetRect(d, plan.passes.front().dx, plan.passes.front().dy);
        HDC dc = Text_TextDC(Canvas);
        // Between BeginPath and EndPath the text call only records the glyph contours and puts
        // nothing on the canvas; StrokePath then draws them and uses the path up.
        BeginPath(dc);
        drawAt(d);
        EndPath(dc);
        HPEN pen = CreatePen(PS_SOLID, Effect->ShadowDepth(), ColorToRGB(face));
        HGDIOBJ old = SelectObject(dc, pen);
        StrokePath(dc);
        // The pen has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    } else {
        // The rectangle is moved on from pass to pass and never reset, which is what the relative
        // offsets of the plan expect.
        for (const TLMD3DTextPass& p : plan.passes) {
            Canvas->Font()->SetColor(p.color);
            OffsetRect(d, p.dx, p.dy);
            drawAt(d);
        }
    }
    Canvas->Font()->SetColor(fontColor);
    if (Effect->Tracing() != 0) SetTextCharacterExtra(Canvas->Handle(), 0);
}

void LMDDrawText(TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const TRect& R, unsigned Format) {
    LMDDrawTextExt(Canvas, Text, Effect, R, Format, {dtEnabled}, nullptr);
}

// Measures with the text drawn nowhere and leaves the size in R. For a rotating effect it also
// stores the start position that LMDDrawTextExt later adds, so Effect is changed by measuring. On
// return the canvas has its own font and DC again.
void LMDDrawTextCalcExt(TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, TRect& R, TFont* Font,
                        bool WordWrap, bool ShowAccel, int Border, unsigned Format) {
    if (!Canvas) return;
    Text_MeasuringCanvas measuring(Canvas, Font);
    TLMDFxCaption* fx = Text_AsFx(Effect);
    const int tracing = Effect ? Effect->Tracing() : 0;
    // This must follow the swap above, so that the spacing goes to the measuring DC and not to the
    // caller's.
    if (tracing != 0) SetTextCharacterExtra(Canvas->Handle(), tracing);

    if (fx && fx->Angle() != 0) {
        // The turned text's bounding box, and where the text starts in it.
        const TSize size = Canvas->TextExtent(Text);
        const int width = size.cx, height = size.cy, depth = LMDEffectDepth(Effect);
        R = {0, 0, width + depth, height + depth};
        LMDCalcRotRect(R, fx->Angle());
        const int c = Text_HalfDepth(*fx);
        const double a = fx->Angle() * std::numbers::pi / 180.0;
        const double cx = (R.Left + R.Right) / 2.0, cy = (R.Top + R.Bottom) / 2.0;
        // From the centre of the box, go back half the width along the turned baseline and half
        // the height across it. At 90 degrees, with a text of 100 by 20, the start is 10 left of
        // the centre and 50 below it, and the text runs upward.
        const int posX = static_cast<int>(std::nearbyint(cx - std::cos(a) * (width / 2) - std::sin(a) * (height / 2)));
        const int posY = static_cast<int>(std::nearbyint(std::sin(a) * (width / 2) + cy - std::cos(a) * (height / 2)));
        fx->SetPos(0, static_cast<uint16_t>(posX - c));
        fx->SetPos(1, static_cast<uint16_t>(posY - c));
    } else {
        // Clears what an earlier measurement at an angle left behind, as drawing adds the position
        // for unturned text too.
        if (fx) fx->SetPosXY(0, 0);
        Format |= DT_CALCRECT | DT_EXPANDTABS;
        if (WordWrap) Format |= DT_WORDBREAK;
        if (!ShowAccel) Format |= DT_NOPREFIX;
        // An empty text, or a lone ampersand that would be taken as an accelerator mark, is
        // measured as a space, so that the caption still gets the height of a line.
        const std::string_view measured = Text.empty() || (ShowAccel && Text == "&") ? std::string_view(" ") : Text;
        DrawTextEx(Text_TextDC(Canvas), measured, &R, Format, nullptr);
        const int depth = LMDEffectDepth(Effect);
        R.Right += depth;
        R.Bottom += depth;
    }
    // The border counts on both sides plus one spare pixel each: border 0 adds 2, border 3 adds 8.
    R.Right += 2 * (Border + 1);
    R.Bottom += 2 * (Border + 1);
}

void LMDDrawTextCalc(std::string_view Text, TLMD3DCaption* Effect, TRect& R, TFont* Font, bool WordWrap, bool ShowAccel,
                     int Border, unsigned Format) {
    // A canvas without a DC is enough, because the measuring swap gives it one for the time of the
    // call.
    TCanvas canvas;
    LMDDrawTextCalcExt(&canvas, Text, Effect, R, Font, WordWrap, ShowAccel, Border, Format);
}

// Measures text and glyph, arranges them in a block, aligns the block in R and draws the parts.
// GlyphRect works both ways: it comes in as the glyph's source area and goes out as the focus
// rectangle, so a caller that draws again must set it anew.
TLMDGlyphTextRects LMDDrawTextAndGlyphExt(TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const TRect& R,
                                          TCanvas* GlyphCanvas, TRect& GlyphRect, TCanvas* MaskCanvas,
                                          TColor TransparentColor, TLMDGlyphTextLayout* Layout, bool WordWrap,
                                          bool ShowAccel, bool TransparentGlyph, TLMDDrawTextStyles Styles,
                                          unsigned Format) {
    TLMDGlyphTextRects result;
    if (!Canvas) return result;
    TLMDGlyphTextLayout defaultLayout;
    if (!Layout) Layout = &defaultLayout;
    TRect focus = R;
    bool focusChosen = false;
    // A ghost glyph has no canvas to draw from but still takes up its space, provided GlyphRect is
    // not empty.
    const bool hasGlyph = (GlyphCanvas || Styles.Contains(dtGhostGlyph)) && !IsRectEmpty(GlyphRect);
    const bool hasText = !Text.empty();
    // The spacing matters only between two parts, so it drops out when just the text or just the
    // glyph is there.
    const int S = hasText == hasGlyph ? Layout->Spacing() : 0;

    // Sizes of the text and the glyph, the arrow counted with the one it stands beside.
    TRect T{0, 0, std::abs(R.Right - R.Left), 0};
    // Besides the size, this stores the start position of a rotating effect, which the drawing
    // further down needs.
    LMDDrawTextCalc(Text, Effect, T, Canvas->Font(), WordWrap, ShowAccel, 0, Format);
    TRect G = hasGlyph ? TRect{0, 0, GlyphRect.Width(), GlyphRect.Height()} : TRect{};
    auto* buttonLayout = dynamic_cast<TLMDButtonLayout*>(Layout);
    const bool arrow = buttonLayout && buttonLayout->Arrow();
    // The width of a triangle whose rows grow by two pixels: size 4 has rows of 1, 3, 5 and 7, so
    // it is 7 wide.
    const int aw = arrow ? 2 * buttonLayout->ArrowSize() - 1 : 0;
    const int indent = arrow ? buttonLayout->ArrowIndent() : 0;
    const TLMDArrowPosition arrowPosition = arrow ? buttonLayout->ArrowPosition() : apRightText;
    // Widening the text or the glyph before the block is built makes the arrow part of what gets
    // aligned.
    if (arrow) {
        if (arrowPosition == apRightGlyph || arrowPosition == apLeftGlyph)
            G.Right += aw + indent;
        else
            T.Right += aw + indent;
    }
    // Calculating runs through the same placement as drawing but skips the output, so both give
    // the same rectangles. It also forces the focus rectangle to enclose text and glyph together.
    const bool calculating = Styles.Contains(dtCalculate);
    if (calculating) Styles += dtRectGlyphText;

    // Text and glyph arranged in a block: side by side or one above the other, the smaller one centred.
    const int Tw = T.Width(), Th = T.Height(), Gw = G.Width(), Gh = G.Height();
    const TLMDTextArrange arrange = Layout->AlignText2Glyph();
    const bool horizontal = arrange == taLeft || arrange == taLeftTop || arrange == taRight || arrange == taRightTop;
    TRect block = horizontal ? TRect{0, 0, Tw + S + Gw, std::max(Th, Gh)} : TRect{0, 0, std::max(Tw, Gw), Th + S + Gh};
    const int textCentre = horizontal ? (block.Height() - Th) / 2 : (block.Width() - Tw) / 2;
    const int glyphCentre = horizontal ? (block.Height() - Gh) / 2 : (block.Width() - Gw) / 2;
    // Where each moves within the block (the names say where the text is).
    TPoint textBy, glyphBy;
    // With a text of 60 by 14, a glyph of 16 by 16 and spacing 4, taLeft makes a block of 80 by
    // 16, the text at (0, 1) and the glyph at (64, 0).
    switch (arrange) {
    case taLeft: textBy = {0, textCentre}, glyphBy = {Tw + S, glyphCentre}; break;
    case taLeftTop: textBy = {0, textCentre}, glyphBy = {Tw + S, 0}; break;
    case taRight: textBy = {Gw + S, textCentre}, glyphBy = {0, glyphCentre}; break;
    case taRightTop: textBy = {Gw + S, textCentre}, glyphBy = {0, 1}; break;
    case taTop: textBy = {textCentre, 0}, glyphBy = {glyphCentre, Th + S}; break;
    case taTopLeft: textBy = {textCentre, 0}, glyphBy = {0, Th + S}; break;
    case taBottom: textBy = {textCentre, Gh + S}, glyphBy = {glyphCentre, 0}; break;
    case taBottomLeft: textBy = {textCentre, Gh + S}; break;
    }
    OffsetRect(T, textBy.X, textBy.Y);
    OffsetRect(G, glyphBy.X, glyphBy.Y);

    // The block placed in the rectangle.
    if (Styles.Contains(dtAutoSize)) {
        // Here the text and glyph rectangles are not moved along with the block: they stay
        // relative to the origin, apart from the layout's offsets below.
        block = LMDAlignRect(agTopLeft, block, R);
    } else {
        block = LMDAlignRect(Layout->Alignment(), block, R);
        // The measured text is 2 pixels larger than needed each way; the shift by 1 splits them
        // between both sides.
        OffsetRect(T, block.Left + 1, block.Top + 1);
        OffsetRect(G, block.Left, block.Top);
    }
    // The text's width already holds the arrow's share, so the text moves right and frees the
    // space for it. With size 4 and indent 2 that is 9 pixels, and the arrow is drawn where the
    // text began.
    if (arrow && arrowPosition == apLeftText) OffsetRect(T, indent + aw, 0);
    Canvas->Brush()->SetStyle(vcl::bsClear);
    Format |= DT_EXPANDTABS;
    // The alignment is passed on only for wrapped text, where lines differ in length; a single
    // line is already placed by the block.
    if (WordWrap) Format |= DT_WORDBREAK | TLMDALIGNFLAGS[Layout->Alignment()];
    OffsetRect(T, Layout->OffsetX(), Layout->OffsetY());
    OffsetRect(G, Layout->OffsetX(), Layout->OffsetY());
    if (Styles.Contains(dtRectClip)) {
        T.Right = std::min(T.Right, R.Right);
        T.Bottom = std::min(T.Bottom, R.Bottom);
    }

    // The text and the arrow beside it.
    if (!calculating) LMDDrawTextExt(Canvas, Text, Effect, T, Format, Styles, nullptr);
    result.TextRect = T;
    // The focus choices come in rising priority, each overwriting the one before: the text, then
    // the glyph, then both together.
    if (Styles.Contains(dtRectText)) {
        focus = T;
        InflateRect(focus, 1, 1);
        focusChosen = true;
    }
    auto arrowY = [&](const TRect& r) { return r.Top + r.Height() / 2 - buttonLayout->ArrowSize() / 2; };
    // Both lambdas read the button layout, which is nullptr for other layouts, so they may be
    // called only when there is an arrow.
    auto drawArrow = [&](int x, int y) {
        if (!calculating)
            LMDDrawTriangle(Canvas, x, y, buttonLayout->ArrowSize(), buttonLayout->ArrowColor(), true,
                            Styles.Contains(dtEnabled));
    };
    if (arrow) {
        if (arrowPosition == apLeftText)
            drawArrow(T.Left - (indent + aw), arrowY(T));
        else if (arrowPosition == apRightText)
            drawArrow(WordWrap ? T.Right - buttonLayout->ArrowSize() - 1 : T.Right - aw - 1, arrowY(T));
        else if (arrowPosition == apLeftGlyph)
            OffsetRect(G, indent + aw, 0);
    }

    // The glyph: plain, or transparent through the mask canvas or by its transparent colour.
    if (hasGlyph) {
        if (!calculating && GlyphCanvas) {
            // A mask canvas takes precedence over the transparent colour, and neither is used
            // unless the glyph is to be transparent.
            unsigned flags = !TransparentGlyph ? 0u : MaskCanvas ? LMD_BMP_MASK : LMD_BMP_TRANSPARENT;
            LMDBmpDrawExt(Canvas, G, GlyphCanvas, GlyphRect, flags, TransparentColor, nullptr,
                          flags == LMD_BMP_MASK ? MaskCanvas : nullptr);
        }
        if (Styles.Contains(dtRectGlyph)) {
            focus = G;
            focusChosen = true;
        }
        result.GlyphRect = G;
    }
    // An empty rectangle adds nothing to the union, so without a glyph or its arrow this is the
    // text's rectangle alone.
    UnionRect(result.AllRect, G, T);
    if (Styles.Contains(dtRectGlyphText)) {
        focus = result.AllRect;
        InflateRect(focus, 1, 1);
        focusChosen = true;
    }
    if (arrow && arrowPosition == apRightGlyph) drawArrow(G.Right - aw, arrowY(G));
    if (arrow && arrowPosition == apLeftGlyph) drawArrow(G.Left - (indent + aw), arrowY(G));

    if (!focusChosen) {
        focus = R;
        InflateRect(focus, -1, -1);
    }
    // When calculating, the rectangle has already grown by 1 around text and glyph, so it ends up
    // 2 pixels larger on each side.
    if (calculating) InflateRect(focus, 1, 1);
    GlyphRect = focus;
    return result;
}

void LMDDrawTextAndGlyph(TCanvas* Canvas, std::string_view Text, TLMD3DCaption* Effect, const TRect& R,
                         vcl::TBitmap* Glyph, vcl::TBitmap* Mask, TLMDGlyphTextLayout* Layout, bool WordWrap,
                         bool ShowAccel, bool TransparentGlyph, TLMDDrawTextStyles Styles, unsigned Format) {
    // An absent bitmap and an empty one are treated alike, for the glyph as for the mask. The
    // focus rectangle written into the local glyphRect is dropped.
    const bool hasGlyph = Glyph && !Glyph->Empty();
    TRect glyphRect = hasGlyph ? TRect{0, 0, Glyph->Width(), Glyph->Height()} : TRect{};
    vcl::TCanvas* mask = Mask && !Mask->Empty() ? Mask->Canvas() : nullptr;
    LMDDrawTextAndGlyphExt(Canvas, Text, Effect, R, hasGlyph ? Glyph->Canvas() : nullptr, glyphRect, mask,
                           hasGlyph ? Glyph->TransparentColor() : clNone, Layout, WordWrap, ShowAccel, TransparentGlyph,
                           Styles, Format);
}

bool LMDIsTrueTypeFont(TFont* Font) {
    if (!Font) return false;
    Text_MeasureDC dc(Font);
    TEXTMETRIC tm;
    return GetTextMetrics(dc.get(), &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

bool LMDIsTrueTypeFontCheck(TCanvas* Canvas) {
    if (!Canvas) return false;
    TEXTMETRIC tm;
    return GetTextMetrics(Text_TextDC(Canvas), &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

// The height is that of the font's line, whichever letters are measured. Without a font it is that
// of the DC's default font.
int LMDGetFontHeight(TFont* Font) {
    Text_MeasureDC dc(Font);
    return Text_Extent(dc.get(), "Wq").cy;
}

int LMDGet3DTextWidth(std::string_view Text, TLMD3DCaption* Effect, TFont* Font) {
    if (!Effect) return 0;
    Text_MeasureDC dc(Font);
    // The extra spacing is added after each character, the last one included: 5 characters with
    // tracing 2 become 10 pixels wider.
    SetTextCharacterExtra(dc.get(), Effect->Tracing());
    return Text_Extent(dc.get(), Text).cx + Text_SideDepth(Effect);
}

// Unlike the width, the height does not need an effect; without one it is just the line height.
int LMDGet3DTextHeight(TLMD3DCaption* Effect, TFont* Font) {
    Text_MeasureDC dc(Font);
    return Text_Extent(dc.get(), "W").cy + Text_SideDepth(Effect);
}
