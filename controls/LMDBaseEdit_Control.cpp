// TLMDBaseEdit: construction, the published properties, the indexed setters, the text operations over the model,
// measuring, the rectangles and the background bitmap, painting, and the focus and caret life cycle (LMDBaseEdit.h).
//
// Not here: keys, typing, the mouse, the menu, the clipboard, words, search and the edit messages
// (LMDBaseEdit_Commands.cpp); the text model itself (LMDBaseEdit.cpp).
#include "controls/LMDBaseEdit.h"

#include "controls/LMDBoundLabel.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDApplication.h"
#include "controls/LMDBevel.h"
#include "controls/LMDBoundLabel.h"
#include "controls/LMDCaret.h"
#include "controls/LMDConst.h"
#include "controls/Lmdutils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Messages.h"
#include "platform/wm/StdControls.h"

#include <algorithm>
#include <array>

using namespace vcl;

namespace {

// The code points of the OEM code page's upper half (the United States one), in byte order.
constexpr std::array<char16_t, 128> kEdit_OemUpper = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0'};

// The text through the OEM code page and back: a character the code page lacks becomes "?".
std::string Edit_OemRoundTrip(const std::string& S) {
    // The text goes through a temporary model so that the loop steps by whole characters, counted
    // from 1, and not by bytes. Anything below 0x80 passes unchecked and the rest must be in the
    // table: "aé€" comes back as "aé?", because é is listed and the euro sign is not.
    TLMDEditText t;
    t.SetText(S);
    std::string out;
    for (int i = 1; i <= t.GetLength(); ++i) {
        const char32_t c = t.CharAt(i);
        const bool kept =
            c < 0x80 || std::find(kEdit_OemUpper.begin(), kEdit_OemUpper.end(), c) != kEdit_OemUpper.end();
        out += kept ? LMDEditChar(c) : std::string("?");
    }
    return out;
}

// A canvas to measure on while the control has no window.
TCanvas* Edit_MeasureCanvas() {
    // One bitmap is made on first use and shared by every edit that has no window yet; it stays
    // for the life of the program. Its canvas keeps the font of the last caller, so each measuring
    // method assigns its own font before it measures.
    static TBitmap* bitmap = new TBitmap(1, 1, pf24bit);
    return bitmap->Canvas();
}

} // namespace

// ---- life ---------------------------------------------------------------------------------------------------------

TLMDBaseEdit::TLMDBaseEdit(TComponent* AOwner)
    : TLMDCustomBevelPanel(AOwner), caret_(new TLMDCaret(this)), font3D_(new TLMD3DCaption) {
    // The model is hooked before anything else is set, so its callbacks reach this edit from the
    // start. They capture this pointer, as does the font's handler below, and the destructor has
    // to detach them.
    Edit_HookModel();
    font3D_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    Bevel()->SetMode(bmWindows);
    SetHeight(21);
    SetCursor(crIBeam);
    SetColor(gdi::clWindow);
    SetTabStop(true);
    TControlStyle style = ControlStyle();
    // The inherited panel could hold child controls and take its caption from the component name.
    // An edit wants neither: with csSetCaption left in, naming the control would also set its
    // text.
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
}

// The label goes first, while the edit is still whole; SetHasLabel clears the pointer before
// freeing, so the removal notice finds nothing left to clear. The handlers are then emptied
// because the members are destroyed after this body, and a late change in the model or the font
// must not call back into an edit that is half gone.
TLMDBaseEdit::~TLMDBaseEdit() {
    SetHasLabel(false);
    FreeTimer();
    backBitmap_.reset();
    font3D_->OnChange = nullptr;
    text_.OnChangedText = nullptr;
    text_.OnCursorPosChanged = nullptr;
    text_.OnModified = nullptr;
}

// Joins the model to the edit. The model holds the text, the caret position and the selection, and
// reports through these callbacks, so a change made by a setter and one made by typing take the
// same way to the screen and to the events. HandleInsertText gets its string by reference and can
// alter what is about to be inserted.
void TLMDBaseEdit::Edit_HookModel() {
    text_.OnChangedText = [this](int At) { ChangedText(At); };
    text_.OnCursorPosChanged = [this] { CursorPosChanged(); };
    text_.OnModified = [this] { OnModified(this); };
    text_.OnAllowedOperation = [this](const std::string& S) { return AllowedOperation(S); };
    text_.OnBeforeChangeText = [this] { BeforeChangeText(); };
    text_.OnHandleReplaceText = [this](int At, const std::string& S) { HandleReplaceText(At, S); };
    text_.OnHandleInsertText = [this](int At, std::string& S) { HandleInsertText(At, S); };
    text_.OnNewText = [this] { SetNewText(); };
    text_.OnFinishedSetSelText = [this] {
        // The end of the replacement repaints everything.
        if (!IsUpdating()) DrawText(-1);
        // This runs inside an update block too; just the repaint above is held back until the
        // block ends.
        FinishedSetSelText();
    };
}

// Binds messages to their handlers. A message without an entry here goes to the handling of the
// base class.
void TLMDBaseEdit::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_ERASEBKGND, &TLMDBaseEdit::WMEraseBkgnd);
    p.Message(wm::WM_SIZE, &TLMDBaseEdit::WMSize);
    p.Message(wm::WM_SETFOCUS, &TLMDBaseEdit::WMSetFocus);
    p.Message(wm::WM_KILLFOCUS, &TLMDBaseEdit::WMKillFocus);
    p.Message(CM_FONTCHANGED, &TLMDBaseEdit::CMFontChanged);
    p.Message(CM_ENABLEDCHANGED, &TLMDBaseEdit::CMEnabledChanged);
    p.Message(CM_TEXTCHANGED, &TLMDBaseEdit::CMTextChanged);
    p.Message(CM_VISIBLECHANGED, &TLMDBaseEdit::CMVisibleChanged);
    p.Message(CM_BIDIMODECHANGED, &TLMDBaseEdit::CMBiDiModeChanged);
    p.Message(CM_LMDBOUNDLABELCHANGE, &TLMDBaseEdit::CMBoundLabelChange);
    p.Message(wm::WM_CHAR, &TLMDBaseEdit::WMChar);
    p.Message(wm::WM_GETDLGCODE, &TLMDBaseEdit::WMGetDlgCode);
    p.Message(wm::WM_LBUTTONDOWN, &TLMDBaseEdit::WMLButtonDown);
    p.Message(wm::WM_LBUTTONUP, &TLMDBaseEdit::WMLButtonUp);
    p.Message(wm::WM_LBUTTONDBLCLK, &TLMDBaseEdit::WMLButtonDblClk);
    p.Message(wm::WM_MOUSEMOVE, &TLMDBaseEdit::WMMouseMove);
    p.Message(wm::WM_RBUTTONUP, &TLMDBaseEdit::WMRButtonUp);
    p.Message(CM_MOUSEENTER, &TLMDBaseEdit::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDBaseEdit::CMMouseLeave);
    // The four clipboard messages share one handler, which has to tell them apart by the message
    // number.
    for (UINT m : {wm::WM_CUT, wm::WM_COPY, wm::WM_PASTE, wm::WM_CLEAR}) p.Message(m, &TLMDBaseEdit::WMClipboard);
    p.Message(wm::WM_GETTEXTLENGTH, &TLMDBaseEdit::WMGetTextLength);
    p.Message(wm::WM_SETTEXT, &TLMDBaseEdit::WMSetText);
    p.Message(wm::WM_GETTEXT, &TLMDBaseEdit::WMGetText);
    // The whole run of edit messages, both ends included, goes to one handler. EMMessage therefore
    // also receives the numbers in between that it may have no use for.
    for (UINT m = wm::EM_GETSEL; m <= wm::EM_CHARFROMPOS; ++m) p.Message(m, &TLMDBaseEdit::EMMessage);
}

// Publishes the named properties, so that a descendant can pick which of them it exposes. A name
// not known here is handed to the base class by itself. Each Default must match the value a new
// edit starts with: a property equal to its default is not written out, and after reading it would
// come back as whatever the constructor left.
void TLMDBaseEdit::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDBaseEdit;
    for (std::string_view name : Names) {
        if (name == "HighlightBack") {
            p.Prop("HighlightBack", &C::HighlightBack, &C::SetHighlightBack).Default(gdi::clHighlight);
        } else if (name == "HighlightText") {
            p.Prop("HighlightText", &C::HighlightText, &C::SetHighlightText).Default(gdi::clHighlightText);
        } else if (name == "FocusOnMouseAbove") {
            p.Prop("FocusOnMouseAbove", &C::FocusOnMouseAbove, &C::SetFocusOnMouseAbove).Default(false);
        } else if (name == "Caret") {
            p.Prop("Caret", &C::Caret, &C::SetCaretSettings);
        } else if (name == "UseGlobalTimer") {
            p.Prop("UseGlobalTimer", &C::UseGlobalTimer, &C::SetUseGlobalTimer).Default(false);
        } else if (name == "MaxLength") {
            p.Prop("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0);
        } else if (name == "HideSelection") {
            p.Prop("HideSelection", &C::HideSelection, &C::SetHideSelection).Default(true);
        } else if (name == "AutoSelect") {
            p.Prop("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(false);
        } else if (name == "OEMConvert") {
            p.Prop("OEMConvert", &C::OEMConvert, &C::SetOEMConvert).Default(false);
        } else if (name == "ReadOnly") {
            p.Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
        } else if (name == "TabOnEnter") {
            p.Prop("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter).Default(false);
        } else if (name == "Alignment") {
            p.Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify);
        } else if (name == "CharCase") {
            p.Prop("CharCase", &C::CharCase, &C::SetCharCase).Default(ecNormal);
        } else if (name == "Font3D") {
            p.Prop("Font3D", &C::Font3D, &C::SetFont3D);
        } else if (name == "Text") {
            p.Prop("Text", &C::Text, &C::SetText);
        } else if (name == "OnChange") {
            p.Prop("OnChange", &C::OnChange);
        } else if (name == "OnTextChangedAt") {
            p.Prop("OnTextChangedAt", &C::OnTextChangedAt);
        } else if (name == "OnModified") {
            p.Prop("OnModified", &C::OnModified);
        } else if (name == "OnCursorPosChanged") {
            p.Prop("OnCursorPosChanged", &C::OnCursorPosChanged);
        } else if (name == "LabelPosition") {
            p.Prop("LabelPosition", &C::LabelPosition, &C::SetLabelPosition).Default(lpAbove);
        } else if (name == "LabelSpacing") {
            p.Prop("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing).Default(3);
        } else if (name == "LabelSync") {
            p.Prop("LabelSync", &C::LabelSync, &C::SetLabelSync).Default(false);
        } else if (name == "EditLabel") {
            // There is no setter: the label is made and freed by SetHasLabel, and can be reached
            // but not replaced through this property.
            p.Prop("EditLabel", &C::EditLabel, nullptr);
        } else if (name == "TabStop") {
            // An edit is a tab stop from its construction: only False is written.
            p.Prop("TabStop", &C::TabStop, &C::SetTabStop).Default(true);
        } else {
            TLMDCustomBevelPanel::Publish(p, {name});
        }
    }
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDBaseEdit::SetCaretSettings(TLMDCaret* Value) {
    // The settings are taken over into the edit's own caret object; the pointer passed in is not
    // kept and stays with the caller.
    caret_->Assign(Value);
}

// After the settings are taken over, the edit sends itself a font change, because the 3D style
// counts in the row height: CMFontChanged then leads to UpdateCaret, which measures the row again
// and resizes the caret.
void TLMDBaseEdit::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
    Perform(CM_FONTCHANGED, 0, 0);
}

// A face supplied by the base class wins over the edit's own object. Measuring goes through this
// method, so widths and heights follow whichever face is in force.
TLMD3DCaption* TLMDBaseEdit::GetFont3D() {
    if (TLMD3DCaption* face = TLMDCustomBevelPanel::GetFont3D()) return face;
    return font3D_.get();
}

// The scroll offset belongs to the old alignment, so it is dropped before the text is laid out
// anew. The caret is placed last, when the text it refers to is already drawn in its new position.
void TLMDBaseEdit::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    scrollOffset_ = 0;
    DoAlignmentChange();
    DrawText(-1);
    SetCaret();
}

void TLMDBaseEdit::SetHighlightBack(gdi::TColor Value) {
    if (highlightBack_ == Value) return;
    highlightBack_ = Value;
    DrawText(-1);
}

void TLMDBaseEdit::SetHighlightText(gdi::TColor Value) {
    if (highlightText_ == Value) return;
    highlightText_ = Value;
    DrawText(-1);
}

// One setter serves several properties, chosen by index; an unknown index is ignored. The values
// live in the model, not in the edit. Setting the selection length asks for a full repaint here,
// and an unchanged length is left alone to save that repaint.
void TLMDBaseEdit::SetInteger(int Index, int Value) {
    switch (Index) {
    case MaxLengthIndex: text_.SetMaxLength(Value); break;
    case SelStartIndex: text_.SetSelStart(Value); break;
    case SelLengthIndex:
        if (text_.SelLength() == Value) break;
        text_.SetSelLength(Value);
        DrawText(-1);
        break;
    case CursorPosIndex: text_.SetCursorPos(Value); break;
    default: break;
    }
}

int TLMDBaseEdit::GetInteger(int Index) const {
    switch (Index) {
    case MaxLengthIndex: return text_.MaxLength();
    case SelStartIndex: return text_.SelStart();
    case SelLengthIndex: return text_.SelLength();
    case CursorPosIndex: return text_.CursorPos();
    default: return 0;
    }
}

// HideSelection and AutoSelect are merely stored here; the focus handlers read them, so a new
// value shows its effect when the focus next moves. ReadOnly and Modified are kept by the model.
void TLMDBaseEdit::SetBoolean(int Index, bool Value) {
    switch (Index) {
    case HideSelectionIndex: hideSelection_ = Value; break;
    case ReadOnlyIndex:
        text_.SetReadOnly(Value);
        if (UseXP()) Invalidate();
        break;
    case ModifiedIndex: text_.SetModified(Value); break;
    case AutoSelectIndex: autoSelect_ = Value; break;
    case OEMConvertIndex: oemConvert_ = Value; break;
    case FocusOnMouseAboveIndex: focusOnMouseAbove_ = Value; break;
    default: break;
    }
}

bool TLMDBaseEdit::GetBoolean(int Index) const {
    switch (Index) {
    case HideSelectionIndex: return hideSelection_;
    case ReadOnlyIndex: return text_.ReadOnly();
    case ModifiedIndex: return text_.Modified();
    case AutoSelectIndex: return autoSelect_;
    case OEMConvertIndex: return oemConvert_;
    case FocusOnMouseAboveIndex: return focusOnMouseAbove_;
    default: return false;
    }
}

// ---- text and selection -------------------------------------------------------------------------------------------

std::string TLMDBaseEdit::GetText() {
    // The copy is taken before GetNewText runs, so the caller gets the text as it stood at the
    // call, whatever that hook does to the model.
    std::string s = text_.Text();
    GetNewText();
    return s;
}

void TLMDBaseEdit::SetText(const std::string& Value) {
    // The model puts the caret at 1, collapses the selection and calls SetNewText.
    text_.SetText(Value);
}

void TLMDBaseEdit::SetSelText(const std::string& Value) {
    // A refused operation leaves text and selection as they were. With OEMConvert on, the string
    // is first reduced to what the code page can hold, so "€5" goes in as "?5". An empty string
    // skips the conversion and serves to delete the selection, as Cut and Clear do.
    if (!AllowedOperation(Value)) return;
    text_.SetSelText(oemConvert_ && !Value.empty() ? Edit_OemRoundTrip(Value) : Value);
}

void TLMDBaseEdit::Insert(int Position, const std::string& S) {
    // The selection is collapsed first, so that SetSelText inserts at the position and does not
    // replace what the user had selected.
    text_.SetSelLength(0);
    text_.SetSelStart(Position);
    SetSelText(S);
}

// Works by moving the selection to the range, replacing it and then putting the old numbers back.
// They are restored as numbers and not shifted with the text: a selection at 10 of length 3 is set
// to 10 and 3 again even after Replace(1, 2, "abcd") has made the text before it two characters
// longer.
void TLMDBaseEdit::Replace(int Start, int Length, const std::string& S) {
    const int start = text_.SelStart(), length = text_.SelLength();
    text_.SetSelStart(Start);
    text_.SetSelLength(Length);
    SetSelText(S);
    text_.SetSelStart(start);
    text_.SetSelLength(length);
}

// The text is read into S before it is deleted, since afterwards the selection no longer holds it.
// The clipboard is not involved, and unlike Replace this does not bring the earlier selection
// back.
void TLMDBaseEdit::Cut(int Start, int Length, std::string& S) {
    text_.SetSelStart(Start);
    text_.SetSelLength(Length);
    S = GetSelText();
    SetSelText("");
}

// Goes through Replace, so the change is subject to AllowedOperation like any other edit and the
// user's selection is put back afterwards.
void TLMDBaseEdit::Upper(int Start, int Count) {
    Replace(Start, Count, rtl::UpperCase(Copy(Start, Count)));
}

void TLMDBaseEdit::Lower(int Start, int Count) {
    Replace(Start, Count, rtl::LowerCase(Copy(Start, Count)));
}

void TLMDBaseEdit::SelectAll() {
    if (selectAllToEnd_) GotoParaEnd();
    text_.SelectAll();
    DrawText(-1);
}

// Deletes by selecting everything and replacing it with nothing, so AllowedOperation can refuse
// it; the text then stays, but selected.
void TLMDBaseEdit::Clear() {
    SelectAll();
    SetSelText("");
}

int TLMDBaseEdit::GetSelTextBuf(char* Buffer, int Size) {
    if (!Buffer || Size <= 0) return 0;
    const int n = std::min(Size, LMDEditCharCount(GetSelText()));
    const std::string s = Copy(std::max(SelStart(), 1), n);
    std::copy(s.begin(), s.end(), Buffer);
    return LMDEditCharCount(s);
}

void TLMDBaseEdit::Undo() {
    text_.Undo();
}

void TLMDBaseEdit::Redo() {
    text_.Redo();
}

// ---- change notification ------------------------------------------------------------------------------------------

void TLMDBaseEdit::Change() {
    OnChange(this);
}

// The caret is moved before the event, so a handler finds it already at the new position.
void TLMDBaseEdit::CursorPosChanged() {
    SetCaret();
    OnCursorPosChanged(this);
}

// Inside an update block nothing is drawn and no event is raised. While the form is loading the
// text is drawn but the events stay silent, because reading a stored text is no change by the
// user. Otherwise OnTextChangedAt comes before OnChange.
void TLMDBaseEdit::ChangedText(int Position) {
    if (IsUpdating()) return;
    DrawText(CursorPos());
    if (ComponentState().Contains(csLoading)) return;
    OnTextChangedAt(this, Position);
    Change();
}

// The base class is told not to announce a change; the edit does its own repaint instead. In
// nested blocks IsUpdating is still true at the inner ends, so the repaint comes once, at the
// outermost one. The events that ChangedText held back are not raised afterwards.
void TLMDBaseEdit::EndUpdate(bool DoChange) {
    TLMDCustomBevelPanel::EndUpdate(false);
    if (DoChange && !IsUpdating()) DrawText(-1);
}

void TLMDBaseEdit::GetChange(TObject* Sender) {
    TLMDCustomBevelPanel::GetChange(Sender);
}

// ---- measuring ----------------------------------------------------------------------------------------------------

int TLMDBaseEdit::RowHeight(const std::string& S) {
    int h;
    // During an update the canvas is left alone and the height comes from the font itself.
    if (IsUpdating()) {
        h = LMDGetFontHeight(GetFont());
    } else {
        TCanvas* c = HandleAllocated() ? Canvas() : Edit_MeasureCanvas();
        c->Font()->Assign(GetFont());
        h = c->TextHeight(S);
    }
    TLMD3DCaption* f = GetFont3D();
    // A shadow reaches below the letters, so its depth is added: a text 13 pixels high with a
    // shadow depth of 2 needs a row of 15. Other styles add nothing.
    if (f && (f->Style() == tdSunkenShadow || f->Style() == tdRaisedShadow || f->Style() == tdShadow))
        h += f->ShadowDepth();
    return h;
}

int TLMDBaseEdit::RowWidth(const std::string& S) {
    if (S.empty()) return 0;
    TCanvas* c = HandleAllocated() ? Canvas() : Edit_MeasureCanvas();
    c->Font()->Assign(GetFont());
    TLMD3DCaption* f = GetFont3D();
    // Tracing is extra space after each character, the last one included: five characters
    // measuring 30 pixels with a tracing of 2 give 30 + 2 * 5 = 40.
    return c->TextWidth(S) + (f ? f->Tracing() * LMDEditCharCount(S) : 0);
}

// Fills Ends with the distance from the start of the row to the end of each character. The tracing
// adds up along the row: ends of 6, 12 and 18 with a tracing of 2 become 8, 16 and 24. An empty
// text leaves Ends empty, so callers must not reach for a last element unchecked.
void TLMDBaseEdit::RowWidths(const std::string& S, std::vector<int>& Ends) {
    Ends.clear();
    if (S.empty()) return;
    TCanvas* c = HandleAllocated() ? Canvas() : Edit_MeasureCanvas();
    c->Font()->Assign(GetFont());
    c->TextExtent({}); // the canvas selects its font into the DC
    gdi::GetTextExtentExPoint(c->Handle(), S, -1, nullptr, &Ends, nullptr);
    TLMD3DCaption* f = GetFont3D();
    if (const int tracing = f ? f->Tracing() : 0)
        for (size_t i = 0; i < Ends.size(); ++i) Ends[i] += tracing * static_cast<int>(i + 1);
}

// Gives a caller what it needs to measure by itself: the font handle and the tracing. The handle
// belongs to the canvas font, so the caller must not delete it and should use it before another
// font is assigned to that canvas.
std::pair<gdi::HFONT, int> TLMDBaseEdit::MeasureFont() {
    TCanvas* c = HandleAllocated() ? Canvas() : Edit_MeasureCanvas();
    c->Font()->Assign(GetFont());
    TLMD3DCaption* f = GetFont3D();
    return {c->Font()->Handle(), f ? f->Tracing() : 0};
}

// A system caret keeps the size it was created with, so a new row height means destroying it and
// building it again. A new caret starts hidden, hence the ShowCaret. Without the focus there is no
// caret to rebuild, and storing the height is enough.
void TLMDBaseEdit::UpdateCaret() {
    caret_->SetWord(4, static_cast<uint16_t>(RowHeight("Qp")));
    if (Focused()) {
        caret_->DestroyCaret();
        caret_->BuildCaret();
        if (caret_->Shown() && HandleAllocated()) wm::ShowCaret(Handle());
    }
}

// Y comes in as the top of the row, and the two underline styles move it down to the foot. With Y
// at 4 and a row of 16, csUnder gives 4 + 16 - 3 = 17, and csUnderBlock with a caret 5 high gives
// 4 + 16 - 5 - 2 = 13. Other styles stay at the top.
void TLMDBaseEdit::SetLMDCaretPos(int X, int Y) {
    if (caret_->Style() == csUnder)
        Y += RowHeight("Qp") - 3;
    else if (caret_->Style() == csUnderBlock)
        Y += RowHeight("Qp") - caret_->Height() - 2;
    wm::SetCaretPos(X, Y);
}

// ---- rectangles, background and painting --------------------------------------------------------------------------

void TLMDBaseEdit::SetupRects() {
    if (IsUpdating() || IsLoadingOrGoing()) return;
    // An edit read into a root that is no window (a description checked without showing it) has nowhere to make its
    // window: asking for its client area would fail. Its rectangles follow when it gets one (WM_SIZE).
    if (!HandleAllocated() && !Parent() && !ParentWindow()) return;
    // Each rectangle starts from the one before it, so the order matters, and each Modify call may
    // adjust its own before the next is derived. For a client area of 100 by 21 and a bevel of 2,
    // the inner rectangle is 2, 2, 98, 19; if nothing else is adjusted, the text rectangle is 3,
    // 3, 97, 18.
    innerRect_ = ClientRect();
    ModifyInnerRect(innerRect_);
    paintRect_ = innerRect_;
    ModifyPaintRect(paintRect_);
    textRect_ = {paintRect_.Left + 1, paintRect_.Top + 1, paintRect_.Right - 1, paintRect_.Bottom - 1};
    ModifyTextRect(textRect_);
}

void TLMDBaseEdit::ModifyInnerRect(gdi::TRect& Rect) {
    const int e = GetBevel()->GetBevelExtend();
    Rect = {Rect.Left + e, Rect.Top + e, Rect.Right - e, Rect.Bottom - e};
}

// Makes or resizes the bitmap that holds the background while the edit has the focus. It must
// exist before RepaintBack, which paints into it through TargetCanvas. The size is kept at 1 or
// more, so an edit shrunk to nothing still has a valid bitmap.
void TLMDBaseEdit::CreateBack() {
    if (!backBitmap_) backBitmap_ = std::make_unique<TBitmap>(1, 1, pf24bit);
    backBitmap_->SetSize(std::max(Width(), 1), std::max(Height(), 1));
    RepaintBack(ClientRect());
    SetupRects();
}

TCanvas* TLMDBaseEdit::TargetCanvas() {
    return backBitmap_ ? backBitmap_->Canvas() : Canvas();
}

void TLMDBaseEdit::RepaintBack(const gdi::TRect& Rect) {
    TCanvas* c = TargetCanvas();
    // The bitmap can be filled without a window, but the control's own canvas cannot.
    if (!backBitmap_ && !HandleAllocated()) return;
    // A background drawn by BackDrawArea takes the place of the plain fill; if it reports that it
    // drew nothing, the solid colour below is used.
    if (CheckOptimized() && BackDrawArea(c, Rect, {0, 0}, 0)) return;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetBackColor());
    c->FillRect(Rect);
}

bool TLMDBaseEdit::RedrawOnExit() {
    return UseXP() && Flat();
}

// The background comes first and the border over it. A flat edit without the focus gets its
// resting border through RestoreBorderBack, except in the designer or under XP painting, where the
// bevel is painted as usual. The caret is set last, over the finished picture.
void TLMDBaseEdit::Paint() {
    if (IsUpdating() || IsLoadingOrGoing()) return;
    FillControl();
    if (!Focused() && Flat() && !ComponentState().Contains(csDesigning) && !UseXP())
        RestoreBorderBack();
    else
        GetBevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    SetCaret();
}

void TLMDBaseEdit::RestoreBorderFront() {
    TLMDCustomBevelPanel::RestoreBorderFront();
}

void TLMDBaseEdit::RestoreBorderBack() {
    TLMDCustomBevelPanel::RestoreBorderBack();
}

// Makes up for what was skipped while loading: SetupRects and PlaceEditLabel both return early
// until then. The inherited call has to come first, because it ends the loading state.
void TLMDBaseEdit::Loaded() {
    TLMDCustomBevelPanel::Loaded();
    SetupRects();
    if (HandleAllocated()) Invalidate();
    PlaceEditLabel();
}

// ---- messages: painting and focus ---------------------------------------------------------------------------------

void TLMDBaseEdit::WMEraseBkgnd(TMessage& Message) {
    // Paint fills everything; erasing first would only flicker.
    Message.Result = 1;
}

// With the focus the bitmap must follow the new size, and CreateBack works out the rectangles as
// well. Without it there is no bitmap to resize.
void TLMDBaseEdit::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (Focused())
        CreateBack();
    else
        SetupRects();
}

// The bitmap is made before any drawing, so that the repaints below can use it. The caret is then
// built at the current row height if its style is the default one.
void TLMDBaseEdit::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    CreateBack();
    if (caret_->Style() == csDefault) caret_->SetWord(4, static_cast<uint16_t>(RowHeight("Qp")));
    caret_->BuildCaret();
    caret_->Enable();
    if (RedrawOnEnter()) DrawText(-1);
    if (Flat()) {
        RestoreBorderFront();
        if (UseXP()) DrawText(-1);
    }
    selectionHidden_ = false;
    if (hideSelection_ || autoSelect_) {
        // When the focus arrives by a mouse press, selecting everything is left out, since the
        // click itself decides where the caret goes.
        if (autoSelect_ && !leftButtonDown_) SelectAll();
        if (SelLength() > 0) DrawText(-1);
    }
    SetCaret();
}

// The selection is hidden and redrawn while the bitmap still exists. The bitmap goes last, as the
// repaints before it may use it; from then on TargetCanvas returns the control's own canvas.
void TLMDBaseEdit::WMKillFocus(TMessage& Message) {
    if (hideSelection_ && SelLength() > 0) {
        selectionHidden_ = true;
        DrawText(-1);
    }
    DispatchFrom(ClassOf<inherited>(), Message);
    if (RedrawOnExit()) DrawText(-1);
    caret_->Disable();
    caret_->DestroyCaret();
    backBitmap_.reset();
}

void TLMDBaseEdit::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateCaret();
}

void TLMDBaseEdit::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (editLabel_) editLabel_->SetEnabled(Enabled());
    DrawText(-1);
}

// Goes straight to the default handler, so the handling of this message in the base classes is
// passed over.
void TLMDBaseEdit::CMTextChanged(TMessage& Message) {
    DefaultHandler(Message);
}
