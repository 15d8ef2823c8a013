// TLMDCustomSimpleLabel and TLMDSimpleLabel (LMDSimpleLabel.h).
#include "controls/LMDSimpleLabel.h"

#include "controls/LMD3DCaption.h"
#include "controls/LabelDrawing.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"

using namespace vcl;

// A change inside the 3D caption settings is handled like a change of the font, through
// FontChange.
TLMDCustomSimpleLabel::TLMDCustomSimpleLabel(TComponent* AOwner) : TLMDBaseLabel(AOwner), font3D_(new TLMD3DCaption) {
    font3D_->OnChange = [this](TObject* Sender) { FontChange(Sender); };
}

// The handler captures this, so it is removed before the members are destroyed.
TLMDCustomSimpleLabel::~TLMDCustomSimpleLabel() {
    font3D_->OnChange = nullptr;
}

// Registers the names strictly in the order given, passing each one it does not know to the base
// on its own. The order of the list is therefore the order of the properties. Both colours share
// GetColor and SetColor and differ only in the index, 0 for active and 1 for inactive.
void TLMDCustomSimpleLabel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Font3D")
            p.Prop("Font3D", &TLMDCustomSimpleLabel::Font3D, &TLMDCustomSimpleLabel::SetFont3D);
        else if (name == "Jump")
            p.Prop("Jump", &TLMDCustomSimpleLabel::Jump, &TLMDCustomSimpleLabel::SetJump);
        else if (name == "ActiveColor")
            p.Prop("ActiveColor", &TLMDCustomSimpleLabel::GetColor, &TLMDCustomSimpleLabel::SetColor, 0)
                .Default(gdi::clPurple)
                .Idents(ColorIdents());
        else if (name == "InActiveColor")
            p.Prop("InActiveColor", &TLMDCustomSimpleLabel::GetColor, &TLMDCustomSimpleLabel::SetColor, 1)
                .Default(gdi::clBlue)
                .Idents(ColorIdents());
        else if (name == "JumpUnderline")
            p.Prop("JumpUnderline", &TLMDCustomSimpleLabel::JumpUnderline, &TLMDCustomSimpleLabel::SetJumpUnderLine)
                .Default(true);
        else if (name == "JumpMode")
            p.Prop("JumpMode", &TLMDCustomSimpleLabel::JumpMode, &TLMDCustomSimpleLabel::SetJumpMode).Default(jmNone);
        else
            TLMDBaseLabel::Publish(p, {name});
    }
}

void TLMDCustomSimpleLabel::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
}

// ---- the jump --------------------------------------------------------------------------------------------------

void TLMDCustomSimpleLabel::SetColor(int Index, gdi::TColor Value) {
    gdi::TColor& color = Index == 0 ? activeColor_ : inActiveColor_;
    if (color == Value) return;
    color = Value;
    // Without legacyJump_ the font is left alone, and a new colour shows only when ResetCounter or
    // Activate next applies it.
    if (legacyJump_) Font()->SetColor(Value);
}

void TLMDCustomSimpleLabel::SetJumpUnderLine(bool Value) {
    if (jumpUnderline_ == Value) return;
    jumpUnderline_ = Value;
    if (!legacyJump_) return;
    TFontStyles style = Font()->Style();
    if (Value)
        style.Include(fsUnderline);
    else
        style.Exclude(fsUnderline);
    Font()->SetStyle(style);
}

// Entering a jump mode gives the font the link look through ResetCounter, and leaving it takes the
// look away again. Changing from one jump mode to another also runs ResetCounter, so a link
// already shown in the active colour goes back to the inactive one.
void TLMDCustomSimpleLabel::SetJumpMode(TLMDJumpModes Value) {
    if (jumpMode_ == Value) return;
    jumpMode_ = Value;
    const TComponentState state = ComponentState();
    // During loading, jmNone must not reach the reset below, which would overwrite the font just
    // read with black. The other modes do go on while loading and colour the font at once.
    if (Value == jmNone && state.Contains(csLoading)) return;
    const bool designing = state.Contains(csDesigning);
    if (Value != jmNone) {
        ResetCounter();
        // The hand cursor is set at run time only, so the designer keeps its own cursor and the
        // Cursor property is not altered there.
        if (!designing) SetCursor(crHandPoint);
        return;
    }
    if (designing) return;
    SetCursor(crDefault);
    // The colour the font had before the jump mode was not kept, so it becomes black whatever it
    // was.
    Font()->SetColor(gdi::clBlack);
    if (jumpUnderline_) Font()->SetStyle(Font()->Style() - fsUnderline);
}

// Returns the label to the look of an unused link. After three calls of Activate, counter_ is 3
// and the font has the active colour; this sets 0 and the inactive colour.
void TLMDCustomSimpleLabel::ResetCounter() {
    counter_ = 0;
    Font()->SetColor(inActiveColor_);
    if (jumpUnderline_) Font()->SetStyle(Font()->Style() + fsUnderline);
}

void TLMDCustomSimpleLabel::Activate() {
    ++counter_;
    Font()->SetColor(activeColor_);
}

// Follows a link from code. Click does not colour the font itself, and for the mouse MouseDown has
// already done so, hence the Activate here.
void TLMDCustomSimpleLabel::Execute() {
    if (jumpMode_ != jmNone) Activate();
    Click();
}

bool TLMDCustomSimpleLabel::Open(const std::string& Target) {
    return rtl::Desktop().Open(Target);
}

// A Jump that is not blank wins over the caption and is passed on as it stands, without trimming
// or a "mailto:" prefix. Only a caption containing '@' gets that prefix, and only in jmInternet.
// The two opening modes do not call the inherited Click; jmNone and jmCustom do nothing else.
void TLMDCustomSimpleLabel::Click() {
    const std::string caption = GetText();
    const bool jumpGiven = !rtl::Trim(jump_).empty();
    switch (jumpMode_) {
    case jmInternet: {
        std::string target = jumpGiven ? jump_ : caption.find('@') != std::string::npos ? "mailto:" + caption : caption;
        // The mode is written to the field, not through SetJumpMode, so the font and cursor are
        // not reset here. A later Click takes the jmNone branch.
        if (!Open(target)) {
            // A link that cannot be opened stops being one.
            jumpMode_ = jmNone;
            SetEnabled(false);
        }
        break;
    }
    // The result is ignored here, so after a failed start the label stays a link and can be tried
    // again.
    case jmApplication: Open(jumpGiven ? jump_ : caption); break;
    case jmNone:
    case jmCustom: TLMDBaseLabel::Click(); break;
    }
}

void TLMDCustomSimpleLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Colours the link on the press, before the inherited handling, and so before the Click that
    // follows on release.
    if (Button == mbLeft && jumpMode_ != jmNone) Activate();
    TLMDBaseLabel::MouseDown(Button, Shift, X, Y);
}

void TLMDCustomSimpleLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only a legacy jump falls back to the inactive colour on release. Other links keep the active
    // colour until ResetCounter runs.
    if (Button == mbLeft && legacyJump_) Font()->SetColor(inActiveColor_);
    TLMDBaseLabel::MouseUp(Button, Shift, X, Y);
}

void TLMDCustomSimpleLabel::ActionChange(TObject* Sender, bool CheckDefaults) {
    // Action changes reach the base only in jmCustom. In every other mode, jmNone included, they
    // are dropped.
    if (jumpMode_ == jmCustom) TLMDBaseLabel::ActionChange(Sender, CheckDefaults);
}

void TLMDCustomSimpleLabel::DefineProperties(TFiler& Filer) {
    TLMDBaseLabel::DefineProperties(Filer);
    // With no writer and false as the last argument, "UseAsJump" is read from a stream but not
    // written back.
    Filer.DefineProperty(
        "UseAsJump", [this](TReader& Reader) { legacyJump_ = Reader.ReadBoolean(); }, nullptr, false);
}

void TLMDCustomSimpleLabel::Loaded() {
    TLMDBaseLabel::Loaded();
    // Done after the inherited Loaded, so the legacy flag overrides whatever JumpMode was read.
    // Writing the field directly keeps the loaded font and cursor, which SetJumpMode would change.
    if (legacyJump_) jumpMode_ = jmInternet;
}

// ---- size and painting -----------------------------------------------------------------------------------------

void TLMDCustomSimpleLabel::CorrectBounds() {
    // While loading, the caption and fonts may not all be read yet, so a size computed now could
    // be wrong. Otherwise the top left corner stays and only width and height follow the text, its
    // 3D settings included.
    if (!AutoSize() || ComponentState().Contains(csLoading)) return;
    std::string text;
    GetLabelText(text);
    const gdi::TSize size = FittedSize(text, font3D_.get(), 0);
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLMDCustomSimpleLabel::Paint() {
    // Drawing is held until Paint ends, so a repaint set off by the painting itself returns here
    // instead of recursing.
    if (Drawing || ComponentState().Contains(csLoading)) return;
    if (GetEmpty()) {
        if (ComponentState().Contains(csDesigning)) DrawDashedFrame();
        return;
    }
    LMDDrawingScope drawing(Drawing);
    std::string text;
    GetLabelText(text);
    TCanvas* canvas = Canvas();
    gdi::TRect r = StartTextPaint(canvas);
    const TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled};
    unsigned flags = DrawTextBiDiModeFlagsReadingOnly();
    if (!AutoSize()) {
        if (!MultiLine())
            flags |= gdi::DT_SINGLELINE;
        else if (Alignment() >= agCenterLeft)
            r = LMDAlignTextRect(Alignment(), text, font3D_.get(), r, Font(), true, ShowAccelChar(), GetOptionsFlag());
    }
    flags |= PaintFlags();

    // When SetTextColors returns false, no text is drawn in this pass.
    if (!SetTextColors(canvas)) return;
    LMDDrawTextExt(canvas, text, font3D_.get(), r, flags, styles, nullptr);
}

void TLMDSimpleLabel::DescribeClass(TClassBuilder& p) {
    // If JumpMode came first, ResetCounter would colour the font with the old InActiveColor, and
    // the later SetColor would not correct it without legacyJump_. Font has to precede JumpMode
    // too, or reading it would replace the link look.
    Publish(p,
            // JumpMode after the colours and JumpUnderline it applies to the font (a description is read in this
            // order).
            {"Action",           "Align",          "Alignment",      "AutoSize",    "Caption",       "Color",
             "DragCursor",       "DragKind",       "DragMode",       "Enabled",     "FocusControl",  "Font",
             "Font3D",           "FontSmoothing",  "Jump",           "ActiveColor", "InActiveColor", "JumpUnderline",
             "JumpMode",         "MultiLine",      "Options",        "ParentColor", "ParentFont",    "ParentShowHint",
             "PopupMenu",        "ShowAccelChar",  "ShowHint",       "Transparent", "Twinkle",       "TwinkleColor",
             "TwinkleInVisible", "TwinkleVisible", "UseGlobalTimer", "Visible",     "OnClick",       "OnDblClick",
             "OnDragDrop",       "OnDragOver",     "OnEndDrag",      "OnMouseDown", "OnMouseMove",   "OnMouseUp",
             "OnMouseEnter",     "OnMouseExit",    "OnStartDrag",    "OnEndDock",   "OnStartDock"});
}
