// TLMDBaseLabel (LMDBaseLabel.h).
#include "controls/LMDBaseLabel.h"

#include "controls/LMDApplication.h"
#include "controls/LMDStatusBar.h"
#include "controls/LMDSysInfo.h"
#include "controls/LabelDrawing.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The code point at s[i] of a UTF-8 text; i moves past it.
char32_t Label_NextChar(std::string_view s, size_t& i) {
    // Decodes leniently and never reads past the end: a stray continuation byte comes back as its
    // own value, and a sequence cut off by the end of the text yields the bits read so far. The
    // caller must pass an i below s.size(). Example: C3 A9 has one more byte, so 03 shifted by 6
    // plus 29 gives E9.
    const auto lead = static_cast<unsigned char>(s[i++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more > 0 && i < s.size(); --more) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

// Folds ASCII letters only; any other character has to match exactly, so an accented accelerator
// is case-sensitive.
char32_t Label_UpCase(char32_t c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

} // namespace

// Only the first "&" that is not doubled decides, and the walk stops there. For "Save && E&xit"
// the doubled one is skipped and "x" is compared with Key.
bool LMDIsAccelChar(char32_t Key, std::string_view Caption) {
    size_t i = 0;
    while (i < Caption.size()) {
        if (Caption[i] != '&') {
            // Steps over a whole character, not a byte, so that i stays on a character boundary.
            Label_NextChar(Caption, i);
            continue;
        }
        // A lone "&" at the very end marks nothing, and the check keeps the next index inside the
        // text.
        if (++i >= Caption.size()) return false;
        if (Caption[i] == '&') { // "&&" shows one "&" and marks nothing
            ++i;
            continue;
        }
        return Label_UpCase(Label_NextChar(Caption, i)) == Label_UpCase(Key);
    }
    return false;
}

// ---- construction ------------------------------------------------------------------------------------------------

TLMDBaseLabel::TLMDBaseLabel(TComponent* AOwner) : TLMDBaseGraphicControl(AOwner) {}

// Defined here rather than in the header because the header only forward-declares TLMDTimer, and
// the unique_ptr needs the complete type to destroy it.
TLMDBaseLabel::~TLMDBaseLabel() = default;

// The two published names are not among those Publish handles itself, so they pass through to the
// base class.
void TLMDBaseLabel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    p.Message(CM_DIALOGCHAR, &TLMDBaseLabel::CMDialogChar);
    p.Message(CM_FONTCHANGED, &TLMDBaseLabel::CMFontChanged);
    p.Message(CM_TEXTCHANGED, &TLMDBaseLabel::CMTextChanged);
}

// A descendant names the properties it wants to show; a name not known here goes on to the base
// class. Each Default has to agree with the field's initial value in the header: streaming leaves
// out a property that stands at its default, so a mismatch would load a different value from the
// one saved.
void TLMDBaseLabel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Alignment")
            p.Prop("Alignment", &TLMDBaseLabel::Alignment, &TLMDBaseLabel::SetAlignment).Default(agTopLeft);
        else if (name == "AutoSize")
            p.Prop("AutoSize", &TLMDBaseLabel::GetBool, &TLMDBaseLabel::SetBool, AutoSizeIndex).Default(true);
        else if (name == "MultiLine")
            p.Prop("MultiLine", &TLMDBaseLabel::GetBool, &TLMDBaseLabel::SetBool, MultiLineIndex).Default(false);
        else if (name == "ShowAccelChar")
            p.Prop("ShowAccelChar", &TLMDBaseLabel::GetBool, &TLMDBaseLabel::SetBool, ShowAccelCharIndex).Default(true);
        else if (name == "Twinkle")
            p.Prop("Twinkle", &TLMDBaseLabel::GetBool, &TLMDBaseLabel::SetBool, TwinkleIndex).Default(false);
        else if (name == "TwinkleVisible")
            p.Prop("TwinkleVisible", &TLMDBaseLabel::GetInteger, &TLMDBaseLabel::SetInteger, 0).Default(700);
        else if (name == "TwinkleInVisible")
            p.Prop("TwinkleInVisible", &TLMDBaseLabel::GetInteger, &TLMDBaseLabel::SetInteger, 1).Default(700);
        else if (name == "TwinkleColor")
            p.Prop("TwinkleColor", &TLMDBaseLabel::TwinkleColor, &TLMDBaseLabel::SetTwinkleColor)
                .Default(gdi::clNone)
                .Idents(ColorIdents());
        else if (name == "Options")
            p.Prop("Options", &TLMDBaseLabel::Options, &TLMDBaseLabel::SetOptions).Default({});
        else if (name == "FontSmoothing")
            p.Prop("FontSmoothing", &TLMDBaseLabel::FontSmoothing, &TLMDBaseLabel::SetAntialised).Default(false);
        else if (name == "UseGlobalTimer")
            p.Prop("UseGlobalTimer", &TLMDBaseLabel::UseGlobalTimer, &TLMDBaseLabel::SetUseGlobalTimer).Default(false);
        else if (name == "FocusControl")
            p.Prop("FocusControl", &TLMDBaseLabel::GetControl, &TLMDBaseLabel::SetControl);
        else
            TLMDBaseGraphicControl::Publish(p, {name});
    }
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDBaseLabel::SetAlignment(TLMDAlignment Value) {
    // Assigning the present value costs neither a measurement nor a repaint.
    if (alignment_ == Value) return;
    alignment_ = Value;
    GetChange(nullptr);
}

void TLMDBaseLabel::SetOptions(TLMDLabelOptions Value) {
    if (options_ == Value) return;
    options_ = Value;
    // The ellipsis and edit-control flags are also used for measuring in FittedSize, so the size
    // is worked out again, not just the picture.
    GetChange(nullptr);
}

// Every index other than the first three reads the twinkle setting.
bool TLMDBaseLabel::GetBool(int Index) const {
    switch (Index) {
    case AutoSizeIndex: return autoSize_;
    case MultiLineIndex: return multiLine_;
    case ShowAccelCharIndex: return showAccelChar_;
    default: return twinkle_;
    }
}

void TLMDBaseLabel::SetBool(int Index, bool Value) {
    if (GetBool(Index) == Value) return;
    switch (Index) {
    case AutoSizeIndex:
        autoSize_ = Value;
        // Only the size is at stake here; what happens to it is up to the descendant's
        // CorrectBounds.
        CorrectBounds();
        break;
    case MultiLineIndex:
        multiLine_ = Value;
        GetChange(nullptr);
        break;
    case ShowAccelCharIndex:
        showAccelChar_ = Value;
        InvalidateControl();
        break;
    case TwinkleIndex:
        twinkle_ = Value;
        // The old timer goes first, whichever way the setting changes, so there is at most one.
        twinkleTimer_.reset();
        if (Value) {
            // Starts in the on phase, hence the first interval is TwinkleVisible.
            twinkleTimer_ = std::make_unique<TLMDTimer>(
                twinkleVisible_, TNotifyEvent(this, &TLMDBaseLabel::OnTwinkleTimer), Enabled(), useGlobalTimer_);
        } else {
            // Twinkling may stop in the middle of an off phase; without this the text would stay
            // hidden or in TwinkleColor.
            onPhase_ = true;
            InvalidateControl();
        }
        break;
    default: break;
    }
}

void TLMDBaseLabel::SetInteger(int Index, int Value) {
    int& field = Index == 0 ? twinkleVisible_ : twinkleInVisible_;
    field = Value;
}

void TLMDBaseLabel::SetTwinkleColor(gdi::TColor Value) {
    if (twinkleColor_ == Value) return;
    twinkleColor_ = Value;
    // The on phase does not use this colour, so the new one can wait for the next off phase.
    if (!onPhase_) InvalidateControl();
}

void TLMDBaseLabel::SetUseGlobalTimer(bool Value) {
    if (useGlobalTimer_ == Value) return;
    useGlobalTimer_ = Value;
    // Without a timer the stored flag is enough, as SetBool passes it on when it creates one.
    if (twinkleTimer_) twinkleTimer_->SetGlobal(Value);
}

void TLMDBaseLabel::OnTwinkleTimer(TObject*) {
    onPhase_ = !onPhase_;
    // The phase now begun lasts: off TwinkleVisible, on TwinkleInVisible.
    if (twinkleTimer_) twinkleTimer_->SetInterval(onPhase_ ? twinkleInVisible_ : twinkleVisible_);
    // A phase changes only the text's colour, so the bounds need no correction.
    InvalidateControl();
}

// ---- font smoothing ----------------------------------------------------------------------------------------------

void TLMDBaseLabel::SetAntialised(bool Value) {
    if (fontSmoothing_ == Value) return;
    fontSmoothing_ = Value;
    CheckAntiAliasedState();
}

// Touches the font only on a real difference. That also ends the recursion should the new quality
// announce another font change: the second pass finds the wanted quality and returns.
bool TLMDBaseLabel::CheckAntiAliasedState() {
    const TFontQuality wanted = fontSmoothing_ ? fqAntialiased : fqDefault;
    if (Font()->Quality() == wanted) return false;
    Font()->SetQuality(wanted);
    return true;
}

bool TLMDBaseLabel::SystemFontSmoothingState() {
    return LMDSIFontSmoothing();
}

// ---- the focus control -------------------------------------------------------------------------------------------

void TLMDBaseLabel::SetControl(TWinControl* Value) {
    if (focusControl_ == Value) return;
    // Drops the link to the old control before the pointer is overwritten, then asks the new one
    // to report its destruction, which arrives in Notification.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TLMDBaseLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBaseGraphicControl::Notification(AComponent, Operation);
    // The label does not own the control; clearing the pointer keeps CMDialogChar from using a
    // destroyed object.
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

// Each early return leaves Message.Result alone, so the key remains unhandled and can be offered
// to other controls. CanFocus is asked first because SetFocus raises an error on a control that is
// hidden or disabled.
void TLMDBaseLabel::CMDialogChar(TMessage& Message) {
    if (!showAccelChar_ || !focusControl_ || !Enabled()) return;
    if (!LMDIsAccelChar(static_cast<char32_t>(Message.WParam), GetText()) || !focusControl_->CanFocus()) return;
    focusControl_->SetFocus();
    Message.Result = 1;
}

// ---- changes -----------------------------------------------------------------------------------------------------

void TLMDBaseLabel::GetChange(TObject*) {
    CorrectBounds();
    InvalidateControl();
}

// Asks GetLabelText rather than the caption, so a descendant that shows other text is judged by
// that text.
bool TLMDBaseLabel::GetEmpty() {
    if (!Transparent()) return false;
    std::string text;
    GetLabelText(text);
    return text.empty();
}

unsigned TLMDBaseLabel::GetOptionsFlag() const {
    unsigned flags = 0;
    if (options_.Contains(loPathEllipsis)) flags |= gdi::DT_PATH_ELLIPSIS;
    if (options_.Contains(loEndEllipsis)) flags |= gdi::DT_END_ELLIPSIS;
    if (options_.Contains(loEditControl)) flags |= gdi::DT_EDITCONTROL;
    return flags;
}

unsigned TLMDBaseLabel::PaintFlags() const {
    unsigned flags = GetOptionsFlag() | TLMDALIGNFLAGS[alignment_] | gdi::DT_EXPANDTABS | gdi::DT_WORDBREAK;
    // With this flag "&" is drawn as an ordinary character instead of underlining the next one.
    if (!showAccelChar_) flags |= gdi::DT_NOPREFIX;
    return flags;
}

void TLMDBaseLabel::GetLabelText(std::string& Text) {
    Text = GetText();
}

void TLMDBaseLabel::FontChange(TObject* Sender) {
    const TComponentState state = ComponentState();
    // While loading, the work is put off: Loaded sets the canvas font and the bounds once all
    // properties are in.
    if (state.Contains(csLoading)) return;
    // A change reported by another sender, such as a text effect, leaves ParentFont as it is.
    if (Sender == Font()) SetParentFont(false);
    if (!state.Contains(csReading)) Canvas()->SetFont(Font());
    GetChange(Sender);
}

// The order matters: the quality is settled first, so that the inherited handler and the measuring
// in FontChange both work with the final font.
void TLMDBaseLabel::CMFontChanged(TMessage& Message) {
    CheckAntiAliasedState();
    DispatchFrom(ClassOf<inherited>(), Message);
    FontChange(Font());
}

// Runs both steps directly, so a descendant's override of GetChange is not called for a new text.
void TLMDBaseLabel::CMTextChanged(TMessage&) {
    CorrectBounds();
    InvalidateControl();
}

// The inherited call comes first because it ends the loading state; the rest catches up on what
// FontChange skipped meanwhile.
void TLMDBaseLabel::Loaded() {
    TLMDBaseGraphicControl::Loaded();
    Canvas()->SetFont(Font());
    CorrectBounds();
}

int TLMDBaseLabel::StatusBarGap() const {
    // The cast also yields null for a label without a parent, which then has no gap.
    auto* bar = dynamic_cast<TLMDCustomStatusBar*>(Parent());
    return bar ? bar->GetControlGap() : 0;
}

// The gap is taken off before measuring and added back after, matching the shift in
// StartTextPaint. With Width 200 and a gap of 4, a multi-line text wraps at 196; if it measures
// 120, the label becomes 124 wide.
gdi::TSize TLMDBaseLabel::FittedSize(std::string_view Text, TLMD3DCaption* Effect, int Border) {
    const int gap = StatusBarGap();
    const gdi::TRect r =
        LMDLabelTextSize(Text, Effect, Font(), Border, MultiLine(), ShowAccelChar(), GetOptionsFlag(), Width() - gap);
    return {r.Width() + gap, r.Height()};
}

gdi::TRect TLMDBaseLabel::StartTextPaint(TCanvas* Canvas) {
    Canvas->SetFont(Font());
    if (!Transparent()) FillControl();
    gdi::TRect r = ClientRect();
    r.Left += StatusBarGap();
    return r;
}

// Sets the font colour afresh on each call, so a twinkle colour from the previous paint does not
// linger. On false the caller must leave the text out.
bool TLMDBaseLabel::SetTextColors(TCanvas* Canvas) {
    Canvas->Brush()->SetColor(Color());
    Canvas->Font()->SetColor(Font()->Color());
    if (onPhase_) return true;
    if (twinkleColor_ == gdi::clNone) return false;
    Canvas->Font()->SetColor(twinkleColor_);
    return true;
}
