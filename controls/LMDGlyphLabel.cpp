// TLMDCustomGlyphLabel (LMDGlyphLabel.h).
#include "controls/LMDGlyphLabel.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/LabelDrawing.h"

#include <algorithm>

using namespace vcl;

// Draws a label whose text can carry a 3D effect, a bevel and a glyph from an image list. The
// layout, font effect and bevel are owned objects whose change handlers lead back into the label.
// CorrectBounds computes the automatic size and Paint draws, both from the same layout, font
// effect and GlyphRect, so a change to how one arranges text and glyph has to be matched in the
// other.
TLMDCustomGlyphLabel::TLMDCustomGlyphLabel(TComponent* AOwner)
    : TLMDBaseLabel(AOwner), layout_(new TLMDGlyphTextLayout), font3D_(new TLMD3DCaption), bevel_(new TLMDBevel) {
    layout_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    font3D_->OnChange = [this](TObject* Sender) { FontChange(Sender); };
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDCustomGlyphLabel::~TLMDCustomGlyphLabel() {
    // The handlers capture this, so they are detached before the members and the base class are
    // torn down.
    bevel_->OnChange = nullptr;
    font3D_->OnChange = nullptr;
    layout_->OnChange = nullptr;
}

// Names not handled here go to the base class one at a time, which keeps the properties in the
// order of the list.
void TLMDCustomGlyphLabel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Bevel")
            p.Prop("Bevel", &TLMDCustomGlyphLabel::Bevel, &TLMDCustomGlyphLabel::SetBevel);
        else if (name == "Font3D")
            p.Prop("Font3D", &TLMDCustomGlyphLabel::Font3D, &TLMDCustomGlyphLabel::SetFont3D);
        else if (name == "GlyphTextLayout")
            p.Prop("GlyphTextLayout", &TLMDCustomGlyphLabel::GlyphTextLayout, &TLMDCustomGlyphLabel::SetGlyphText);
        else
            TLMDBaseLabel::Publish(p, {name});
    }
}

void TLMDCustomGlyphLabel::SetGlyphText(TLMDGlyphTextLayout* Value) {
    // Value itself is not kept: its settings go into the owned object, and the caller still owns
    // Value.
    layout_->Assign(Value);
}

void TLMDCustomGlyphLabel::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
}

void TLMDCustomGlyphLabel::SetBevel(TLMDBevel* Value) {
    bevel_->Assign(Value);
}

gdi::TRect TLMDCustomGlyphLabel::GlyphRect() {
    // Without an image the empty rectangle adds no glyph width or height in CorrectBounds.
    if (IMLEmpty()) return {};
    return ImageList()->ItemRect(ListIndex(), ImageIndex());
}

void TLMDCustomGlyphLabel::CorrectBounds() {
    if (!AutoSize() || ComponentState().Contains(csLoading)) return;
    std::string text;
    GetLabelText(text);
    const gdi::TSize size = FittedSize(text, font3D_.get(), bevel_->GetBevelExtend());
    gdi::TRect g = GlyphRect();
    // Moved to the origin, the rectangle has its width in Right and its height in Bottom: {32, 0,
    // 48, 16} becomes {0, 0, 16, 16}.
    gdi::OffsetRect(g, -g.Left, -g.Top);
    int width = size.cx, height = size.cy;
    // Side by side, widths add up and the taller part sets the height; stacked, it is the reverse.
    // Text of 60 by 14 with a 16 by 16 glyph and spacing 4 needs 80 by 16 or 60 by 34.
    switch (layout_->AlignText2Glyph()) {
    case taLeft:
    case taLeftTop:
    case taRight:
    case taRightTop:
        width += g.Width() + layout_->Spacing();
        height = std::max(height, g.Bottom);
        break;
    case taTop:
    case taTopLeft:
    case taBottom:
    case taBottomLeft:
        height += layout_->Spacing() + g.Bottom;
        width = std::max(width, g.Right);
        break;
    }
    SetBounds(Left(), Top(), width + layout_->OffsetX(), height + layout_->OffsetY());
}

void TLMDCustomGlyphLabel::Paint() {
    // A paint that arrives while Drawing is set returns at once.
    if (Drawing || ComponentState().Contains(csLoading)) return;
    LMDDrawingScope drawing(Drawing);
    std::string text;
    GetLabelText(text);
    TCanvas* canvas = Canvas();
    if (!Transparent()) FillControl();
    gdi::TRect r = ClientRect();
    // The gap is taken off before the bevel is painted, so the bevel shifts along with the text.
    r.Left += StatusBarGap();
    if (bevel_->GetBevelExtend() > 0)
        r = bevel_->PaintBevel(canvas, r, bevel_->BorderColor() == TControl::Color() || Transparent());

    // These defaults reach the drawing call unchanged when there is no image, leaving the text
    // alone to be drawn.
    TCanvas* glyphCanvas = nullptr;
    gdi::TRect glyph;
    gdi::TColor transparentColor = gdi::clNone;
    if (!IMLEmpty()) {
        glyphCanvas = ImageList()->BmpCanvas(ListIndex());
        glyph = GlyphRect();
        transparentColor = ImageList()->TransparentColor(ListIndex(), ImageIndex());
    }
    canvas->Brush()->SetColor(TControl::Color());
    canvas->SetFont(Font());
    LMDDrawTextAndGlyphExt(canvas, text, font3D_.get(), r, glyphCanvas, glyph, nullptr, transparentColor, layout_.get(),
                           MultiLine(), ShowAccelChar(), Transparent(), {Enabled() ? dtEnabled : dtDisabled},
                           GetOptionsFlag());
}
