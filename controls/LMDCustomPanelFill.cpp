// TLMDCustomPanelFill (LMDCustomPanelFill.h).
#include "controls/LMDCustomPanelFill.h"

#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"

using namespace vcl;

// Paints a panel from three layers: the fill, the bevel and the caption. Setters, messages and the
// OnChange hooks of the owned fill and caption objects mostly end in GetChange, which picks by
// sender what to renew; CreateBack then builds or drops the stored background picture, and Paint
// draws. A fill or caption effect supplied by the base class takes precedence over the panel's
// own, so drawing code must go through GetFillObject and GetFont3D, not the fields.
TLMDCustomPanelFill::TLMDCustomPanelFill(TComponent* AOwner)
    : TLMDCustomParentPanel(AOwner), captionFx_(new TLMDFxCaption), fillObject_(new TLMDFillObject) {
    SetControlStyle(ControlStyle() + csSetCaption);
    fillObject_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    captionFx_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDCustomPanelFill::~TLMDCustomPanelFill() {
    // The hooks hold this, so they are cut before the members go; a late change would otherwise
    // call into a panel being destroyed.
    fillObject_->OnChange = nullptr;
    captionFx_->OnChange = nullptr;
}

void TLMDCustomPanelFill::DescribeClass(TClassBuilder& p) {
    p.Message(CM_ENABLEDCHANGED, &TLMDCustomPanelFill::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &TLMDCustomPanelFill::CMFontChanged);
    p.Message(CM_TEXTCHANGED, &TLMDCustomPanelFill::CMTextChanged);
}

void TLMDCustomPanelFill::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomPanelFill;
    for (std::string_view name : Names) {
        if (name == "Alignment")
            p.Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(agCenter);
        else if (name == "CaptionFx")
            p.Prop("CaptionFx", &C::CaptionFx, &C::SetCaptionFx);
        else if (name == "FillObject")
            p.Prop("FillObject", &C::FillObject, &C::SetFillObject);
        else if (name == "TransparentBorder")
            p.Prop("TransparentBorder", &C::TransparentBorder, &C::SetTransparentBorder).Default(false);
        else
            TLMDCustomParentPanel::Publish(p, {name});
    }
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDCustomPanelFill::SetAlignment(TLMDAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    // Font() is not a sender that GetChange singles out, so this rebuilds the background and
    // repaints without a BackUpdate.
    GetChange(Font());
}

void TLMDCustomPanelFill::SetCaptionFx(TLMDFxCaption* Value) {
    // The settings are assigned to the panel's own object, which stays in place along with its
    // OnChange hook.
    captionFx_->Assign(Value);
}

void TLMDCustomPanelFill::SetFillObject(TLMDFillObject* Value) {
    fillObject_->Assign(Value);
}

void TLMDCustomPanelFill::SetTransparentBorder(bool Value) {
    if (transparentBorder_ == Value) return;
    transparentBorder_ = Value;
    // The border flag is read only in Paint, so the background picture can stay.
    Invalidate();
}

TLMDFillObject* TLMDCustomPanelFill::GetFillObject() {
    if (TLMDFillObject* face = TLMDCustomParentPanel::GetFillObject()) return face;
    return fillObject_.get();
}

TLMD3DCaption* TLMDCustomPanelFill::GetFont3D() {
    if (TLMD3DCaption* face = TLMDCustomParentPanel::GetFont3D()) return face;
    return captionFx_.get();
}

// Paint draws neither bevel nor caption when this is true, so whatever new thing Paint shows has
// to be counted here.
bool TLMDCustomPanelFill::GetEmpty() {
    return TLMDCustomParentPanel::GetEmpty() && Caption().empty() && GetFillObject()->GetEmpty();
}

gdi::HPALETTE TLMDCustomPanelFill::GetPalette() {
    return GetFillObject()->GetPalette();
}

// ---- changes -----------------------------------------------------------------------------------------------------

void TLMDCustomPanelFill::GetIMLChange(TObject*) {
    if (IMLEmpty())
        fillObject_->SetListBitmap(nullptr);
    else
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), fillObject_->ListBitmap());
    // Passing the fill object as sender makes GetChange run BackUpdate too.
    GetChange(fillObject_.get());
}

void TLMDCustomPanelFill::GetChange(TObject* Sender) {
    // A change during an update is dropped here, not remembered.
    if (IsUpdating()) return;
    // Handled ahead of the loading test, so a turned caption gets its font even while loading. The
    // caption is not part of the background picture, hence no CreateBack.
    if (Sender == captionFx_.get()) {
        TCanvas* c = Canvas();
        c->SetFont(Font());
        // A turned caption needs a font that can be turned: the panel's font becomes one (the canvas takes it from
        // there at every paint). Asked of the font itself, which answers as the canvas would, without making a
        // window for the canvas to measure on.
        if (captionFx_->Angle() != 0 && !LMDIsTrueTypeFont(c->Font())) Font()->SetName(LMD_DEFAULTFONT);
        BackUpdate();
        return;
    }
    if (IsLoadingOrGoing()) return;
    // Forced, because the content may have changed while the size has not.
    CreateBack(true);
    if (Sender == Bevel()) {
        Perform(CM_LMDBEVELCHANGED, 0, 0);
        SendToChildren(CM_COLORCHANGED);
        return;
    }
    Invalidate();
    if (Sender == fillObject_.get() || Sender == GetBackFX()) BackUpdate();
}

void TLMDCustomPanelFill::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // DrawCaption picks its text style by Enabled, so the caption must be drawn again.
    GetChange(nullptr);
}

void TLMDCustomPanelFill::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    SetParentFont(false);
    // Reported as a caption change so that the new font is tested against the caption's angle.
    GetChange(captionFx_.get());
}

void TLMDCustomPanelFill::CMTextChanged(TMessage& Message) {
    DefaultHandler(Message);
    GetChange(nullptr);
}

void TLMDCustomPanelFill::Resize() {
    TLMDCustomParentPanel::Resize();
    // A gradient is drawn for the size: children that show it behind themselves take it again.
    if (GetFillObject()->Style() == sfGradient) SendToChildren(CM_COLORCHANGED);
}

// ---- the background picture --------------------------------------------------------------------------------------

void TLMDCustomPanelFill::CreateBack(bool Force) {
    // A picture is kept in two cases: an opaque panel with a fill, or a transparent one whose
    // effect is on and passed on. In all others it is dropped.
    if (IsLoadingOrGoing()) return;
    TLMDFillObject* fill = GetFillObject();
    const bool transparent = GetTransparent();
    if ((fill->GetEmpty() && !transparent) || (transparent && !(GetBackFX()->Enabled() && PassBackFX()))) {
        DropBack();
        return;
    }
    TBitmap* back = NeedBack();
    // Unless forced, a picture that is large enough is reused: one of 200 by 100 serves a client
    // area of 150 by 80, but not one of 210 by 80. A gradient depends on the size and is always
    // redrawn.
    if (!Force && fill->Style() != sfGradient && ClientWidth() <= back->Width() && ClientHeight() <= back->Height())
        return;
    back->SetSize(Width(), Height());
    if (transparent) {
        TakeParentBack();
        // Asked for again because TakeParentBack may leave another picture or none; the earlier
        // pointer must not be used.
        back = BackPicture();
        if (!back) return;
    } else {
        fill->FillCanvas(back->Canvas(), {0, 0, Width(), Height()}, Color());
    }
    back->SetPixelFormat(pf24bit);
    GetBackFX()->Draw(back);
}

// ---- painting ----------------------------------------------------------------------------------------------------

void TLMDCustomPanelFill::Paint() {
    if (ComponentState().Contains(csLoading)) return;
    FillControl();
    if (GetEmpty()) {
        if (ComponentState().Contains(csDesigning)) DrawDesignOutline(Canvas(), Width(), Height());
        return;
    }
    gdi::TRect text = ClientRect();
    // The bevel returns the rectangle left inside it for the caption. A flat panel that is not
    // entered and has no face bevel skips this and gives the caption the whole client area.
    if (!Flat() || Entered() || FaceBevel()) text = GetBevel()->PaintBevel(Canvas(), ClientRect(), transparentBorder_);
    DrawCaption(text, alignment_);
}

void TLMDCustomPanelFill::DrawCaption(const gdi::TRect& Rect, TLMDAlignment Alignment) {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    // A clear brush keeps the text from painting a box over the fill.
    c->Brush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    const std::string text = Caption();
    gdi::TRect r = Rect;
    // The effect may come from the base class and be of a type without an angle, hence the cast
    // below.
    TLMD3DCaption* effect = GetFont3D();
    if (auto* fx = dynamic_cast<TLMDFxCaption*>(effect); fx && fx->Angle() != 0 && alignment_ != agTopLeft)
        r = LMDAlignTextRect(Alignment, text, fx, r, c->Font(), false, false, DrawTextBiDiModeFlagsReadingOnly());
    // DT_NOPREFIX shows an '&' in the caption as it is, not as an underline mark.
    const unsigned flags = TLMDALIGNFLAGS[Alignment] | DrawTextBiDiModeFlagsReadingOnly() | gdi::DT_EXPANDTABS |
                           gdi::DT_SINGLELINE | gdi::DT_NOPREFIX;
    TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dtClip};
    LMDDrawTextExt(c, text, effect, r, flags, styles, nullptr);
}
