// TLMDCustomLabel and TLMDLabel (LMDLabel.h).
#include "controls/LMDLabel.h"

#include "controls/LMDBevel.h"
#include "controls/LMDFXCaption.h"
#include "controls/LabelDrawing.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"

using namespace vcl;

// Draws a caption that a text effect may turn and a bevel may frame, and fits the bounds to it
// under AutoSize. The label owns both helper objects and hears of their changes through callbacks:
// the bevel reports straight to GetChange, while the effect goes through FontChange, which first
// settles font and angle against each other. CorrectBounds and Paint both work with the effect, so
// the flags correcting_ and Drawing stop the changes this raises from coming back as new ones.
TLMDCustomLabel::TLMDCustomLabel(TComponent* AOwner)
    : TLMDBaseLabel(AOwner), bevel_(new TLMDBevel), fontFX_(new TLMDFxCaption) {
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    fontFX_->OnChange = [this](TObject* Sender) { FontChange(Sender); };
}

TLMDCustomLabel::~TLMDCustomLabel() {
    // The handlers capture this, and the helpers are released only after this body, so a change
    // reported during teardown must find no handler.
    fontFX_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TLMDCustomLabel::DescribeClass(TClassBuilder& p) {
    p.Message(CM_FONTCHANGED, &TLMDCustomLabel::CMFontChanged);
}

void TLMDCustomLabel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Bevel")
            p.Prop("Bevel", &TLMDCustomLabel::Bevel, &TLMDCustomLabel::SetBevel);
        else if (name == "FontFX")
            p.Prop("FontFX", &TLMDCustomLabel::FontFX, &TLMDCustomLabel::SetFontFx);
        else
            TLMDBaseLabel::Publish(p, {name});
    }
}

void TLMDCustomLabel::SetBevel(TLMDBevel* Value) {
    bevel_->Assign(Value);
}

void TLMDCustomLabel::SetFontFx(TLMDFxCaption* Value) {
    fontFX_->Assign(Value);
}

int TLMDCustomLabel::GetBevelExtend() const {
    return bevel_->GetBevelExtend();
}

bool TLMDCustomLabel::GetEmpty() {
    // A bevel alone is enough to show: with no caption and a bevel extend of 2 the label still
    // takes the full paint path.
    return TLMDBaseLabel::GetEmpty() && GetBevelExtend() == 0;
}

void TLMDCustomLabel::FontChange(TObject* Sender) {
    if (ComponentState().Contains(csLoading)) return;
    // Measuring a turned text while painting or sizing stores where the text starts in the effect: not a change.
    if (Sender == fontFX_.get() && (Drawing || correcting_)) return;
    if (Sender == Font()) SetParentFont(false);
    Canvas()->SetFont(Font());
    if (fontFX_->Angle() != 0 && !LMDIsTrueTypeFont(Font())) {
        if (Sender == Font())
            fontFX_->SetAngle(0); // comes back here as a change of the effect
        else
            Font()->SetName(LMD_DEFAULTFONT); // comes back here as a change of the font
        // The nested call has already reached GetChange with a font and angle that fit, so going
        // on would report the change twice.
        return;
    }
    GetChange(Sender);
}

void TLMDCustomLabel::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Passing Font() as the sender makes FontChange treat this as a change of the font, so on a
    // conflict the angle gives way.
    FontChange(Font());
}

void TLMDCustomLabel::CorrectBounds() {
    if (!AutoSize() || ComponentState().Contains(csLoading) || correcting_) return;
    correcting_ = true;
    std::string text;
    GetLabelText(text);
    const gdi::TSize size = FittedSize(text, fontFX_.get(), GetBevelExtend());
    // Lowered before SetBounds, so only the measuring is shielded and changes set off by the new
    // size are handled as usual.
    correcting_ = false;
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLMDCustomLabel::Paint() {
    if (Drawing || ComponentState().Contains(csLoading)) return;
    if (GetEmpty()) {
        TLMDBaseGraphicControl::Paint();
        return;
    }
    LMDDrawingScope drawing(Drawing);
    std::string text;
    GetLabelText(text);
    TCanvas* canvas = Canvas();
    gdi::TRect r = StartTextPaint(canvas);
    TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled};
    gdi::TRect clip;
    if (GetBevelExtend() > 0) {
        r = bevel_->PaintBevel(canvas, r, bevel_->BorderColor() == Color() || Transparent());
        styles += dtClip;
        // Taken from the area inside the bevel before the alignment below moves r, so moved text
        // is still cut at the frame.
        clip = LMDDeviceRect(canvas, r);
    }

    unsigned flags = DrawTextBiDiModeFlagsReadingOnly();
    // With AutoSize the bounds already fit the text, so there is nothing to align.
    if (!AutoSize()) {
        // Turned text is drawn as a single line even when MultiLine is set.
        if (fontFX_->Angle() != 0) {
            flags |= gdi::DT_SINGLELINE;
            if (Alignment() != agTopLeft)
                r = LMDAlignTextRect(Alignment(), text, fontFX_.get(), r, Font(), false, ShowAccelChar(), flags);
        } else if (!MultiLine()) {
            flags |= gdi::DT_SINGLELINE;
        } else if (Alignment() >= agCenterLeft) {
            // The comparison relies on the order of the alignment values: those before
            // agCenterLeft leave the rectangle as it is.
            r = LMDAlignTextRect(Alignment(), text, fontFX_.get(), r, Font(), true, ShowAccelChar(), GetOptionsFlag());
        }
    }
    flags |= PaintFlags();

    if (!SetTextColors(canvas)) return;
    // The clip rectangle is filled only when there is a bevel, so it is passed only together with
    // dtClip.
    LMDDrawTextExt(canvas, text, fontFX_.get(), r, flags, styles, styles.Contains(dtClip) ? &clip : nullptr);
}

void TLMDLabel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align",          "Alignment",     "AutoSize",       "Bevel",        "Caption",
                "Color",          "DragCursor",    "DragKind",       "DragMode",     "Enabled",
                "FocusControl",   "Font",          "FontFX",         "MultiLine",    "Options",
                "ParentColor",    "ParentFont",    "ParentShowHint", "PopupMenu",    "ShowAccelChar",
                "ShowHint",       "Transparent",   "Twinkle",        "TwinkleColor", "TwinkleInVisible",
                "TwinkleVisible", "Visible",       "OnClick",        "OnDblClick",   "OnDragDrop",
                "OnDragOver",     "OnEndDrag",     "OnMouseDown",    "OnMouseMove",  "OnMouseUp",
                "OnMouseEnter",   "OnMouseExit",   "OnStartDrag",    "OnEndDock",    "OnStartDock",
                "FontSmoothing",  "UseGlobalTimer"});
}
