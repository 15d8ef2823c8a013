// The gradient settings (see LMDGradient.h).
#include "controls/LMDGradient.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>

using namespace gdi;

// Holds the settings of a colour gradient and turns them into a colour list and, on request, a GDI
// palette, which PaintGradient then draws from. A property setter stores a differing value and
// calls Change, which rebuilds both through InitPalette before it passes the notice on, so a
// listener that repaints finds them current. The constructor builds them once from the defaults.
// The palette handle belongs to this object, which deletes the old one before a rebuild and the
// last one on destruction.
TLMDGradient::TLMDGradient() {
    InitPalette();
}

TLMDGradient::~TLMDGradient() {
    DestroyPalette();
}

void TLMDGradient::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Color", &TLMDGradient::Color, &TLMDGradient::SetColor).Default(clBlue).Idents(vcl::ColorIdents());
    p.Prop("ColorCount", &TLMDGradient::ColorCount, &TLMDGradient::SetColorCount).Default(16);
    p.Prop("Style", &TLMDGradient::Style, &TLMDGradient::SetStyle).Default(gstVertical);
    p.Prop("EndColor", &TLMDGradient::EndColor, &TLMDGradient::SetEndColor).Default(clBlack).Idents(vcl::ColorIdents());
    p.Prop("PaletteRealize", &TLMDGradient::PaletteRealize, &TLMDGradient::SetPaletteRealize).Default(false);
    p.Prop("TwoColors", &TLMDGradient::TwoColors, &TLMDGradient::SetTwoColors).Default(true);
}

void TLMDGradient::DefineProperties(vcl::TFiler& Filer) {
    TLMDObject::DefineProperties(Filer);
    Filer.DefineProperty(
        "ColorList",
        [this](vcl::TReader& reader) {
            BeginUpdate();
            reader.ReadListBegin();
            while (!reader.EndOfList()) userColors_.push_back(static_cast<TColor>(reader.ReadInteger()));
            reader.ReadListEnd();
            EndUpdate(true);
        },
        [this](vcl::TWriter& writer) {
            // The colours are written as plain integers between list markers, so the reader runs
            // to the end marker and needs no stored count.
            writer.WriteListBegin();
            for (TColor c : userColors_) writer.WriteInteger(c);
            writer.WriteListEnd();
        },
        !userColors_.empty());
}

void TLMDGradient::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDGradient*>(Source)) {
        BeginUpdate();
        // The fields are copied directly, since going through the setters would rebuild the colour
        // list and palette for each differing value.
        colorCount_ = s->colorCount_;
        color_ = s->color_;
        style_ = s->style_;
        endColor_ = s->endColor_;
        paletteRealize_ = s->paletteRealize_;
        twoColors_ = s->twoColors_;
        userColors_ = s->userColors_;
        EndUpdate(true);
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDGradient::Change() {
    InitPalette();
    TLMDObject::Change();
}

std::string TLMDGradient::GetSetStr() const {
    static const char* const names[] = {"horizontal", "vertical",    "square",       "elliptic",      "top left",
                                        "top right",  "bottom left", "bottom right", "top left diag", "top right diag"};
    // The names stand in the order of the enumeration, so gstSquare, value 2, gives "square". A
    // style outside the enumeration gives an empty name instead of an index past the table.
    std::string text = style_ >= gstHorizontal && style_ <= gstTopRightDiagonal ? names[style_] : "";
    return text + ", Col: " + std::to_string(colorCount_) + (twoColors_ ? ", 2 col mode" : ", mult. col mode");
}

// With TwoColors off and fewer than two user colours there is no segment to compute, and the
// colour list stays empty.
void TLMDGradient::InitPalette() {
    DestroyPalette();
    colorList_.clear();
    // The cast loses nothing, because SetColorCount keeps the value within 2..236.
    const auto count = static_cast<uint8_t>(colorCount_);
    if (twoColors_) {
        LMDGradientCreateColorList(color_, endColor_, count, &colorList_, true);
    } else if (const size_t n = userColors_.size(); n > 1) {
        // Segments of ColorCount div n steps; each after the first leaves out its first colour. A segment takes at
        // least two (its own two colours), so every user colour shows even when ColorCount is below what they need.
        const auto steps = static_cast<uint8_t>(std::max(2, colorCount_ / static_cast<int>(n)));
        // The division is by the number of colours, not of segments: three colours with ColorCount
        // 16 give 16 / 3 = 5 steps for each of the two segments. Ten colours give 16 / 10 = 1,
        // which is raised to 2.
        LMDGradientCreateColorList(userColors_[0], userColors_[1], steps, &colorList_, true);
        for (size_t i = 1; i + 1 < n; ++i)
            LMDGradientCreateColorList(userColors_[i], userColors_[i + 1], steps, &colorList_, false);
    }
    // The palette is made from the finished colour list, so this has to come last.
    if (paletteRealize_) palette_ = LMDGradientCreatePalette(&colorList_);
}

void TLMDGradient::DestroyPalette() {
    // A palette that cannot be deleted stays recorded.
    if (palette_ && DeleteObject(palette_)) palette_ = nullptr;
}

void TLMDGradient::PaintGradient(vcl::TCanvas* Canvas, const TRect& R) {
    LMDGradientPaintExt(Canvas, R, style_, &colorList_, palette_, paletteRealize_ ? LMD_BMP_PALETTE : 0u, 0);
}

void TLMDGradient::SetRealPalette(vcl::TCanvas* Canvas) {
    if (!paletteRealize_ || !Canvas || !palette_) return;
    // RealizePalette works on the palette selected in the device context, so the selection has to
    // come first.
    SelectPalette(Canvas->Handle(), palette_, false);
    RealizePalette(Canvas->Handle());
}

void TLMDGradient::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Change();
}

void TLMDGradient::SetColorCount(TLMDColorCount Value) {
    // Clamping comes before the comparison, so 300 on a gradient already at 236 counts as no
    // change and causes no rebuild.
    Value = std::clamp(Value, 2, 236);
    if (Value == colorCount_) return;
    colorCount_ = Value;
    Change();
}

void TLMDGradient::SetStyle(TLMDGradientStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Change();
}

void TLMDGradient::SetEndColor(TColor Value) {
    if (Value == endColor_) return;
    endColor_ = Value;
    Change();
}

void TLMDGradient::SetPaletteRealize(bool Value) {
    if (Value == paletteRealize_) return;
    paletteRealize_ = Value;
    Change();
}

void TLMDGradient::SetTwoColors(bool Value) {
    if (Value == twoColors_) return;
    twoColors_ = Value;
    Change();
}
