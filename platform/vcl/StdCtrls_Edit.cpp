// TCustomEdit and TCustomMemo on the window layer's "EDIT" class, and the memo's Lines.
//
// A memo's Lines are the text's lines as line breaks separate them, whatever the field wraps on the screen: saving
// Lines writes back the text as typed, never lines broken where the window happened to wrap them. A break at the
// very end of the text starts no further line. Changing a line selects it in the field and replaces it, so every
// change of Lines is a change of the text (OnChange fires for each, as it does when the user types).
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdCtrlsPrivate.h"

#include "platform/gdi/Dc.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vcl {

// ---- TCustomEdit -------------------------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    // csFixedHeight is only the starting state. UpdateHeight adds or removes it later as AutoSize
    // and the border require.
    SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
    // The height of 25 is provisional: while AutoSize is on with a single border, creating the
    // window or changing the font replaces it with the height AdjustHeight measures.
    SetBounds(Left(), Top(), 121, 25);
    SetTabStop(true);
    SetParentColor(false);
}

// Turns the fields into window styles. They are read here, when a window is made, so a setter
// whose value exists only as a style must call RecreateWnd to make it show.
void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kEditClass);
    Params.Style |= wm::ES_AUTOHSCROLL | wm::ES_AUTOVSCROLL;
    // The style only marks the field as a password field; the character to show is sent in
    // CreateWnd.
    if (passwordChar_ != '\0') Params.Style |= wm::ES_PASSWORD;
    if (readOnly_) Params.Style |= wm::ES_READONLY;
    if (charCase_ == ecUpperCase) Params.Style |= wm::ES_UPPERCASE;
    if (charCase_ == ecLowerCase) Params.Style |= wm::ES_LOWERCASE;
    if (!hideSelection_) Params.Style |= wm::ES_NOHIDESEL;
    if (oemConvert_) Params.Style |= wm::ES_OEMCONVERT;
    detail::AddBorderStyle(Params, borderStyle_, Ctl3D());
}

// The length limit and the password character are no part of the creation parameters, so each new
// window has to be told them again after it exists, also after RecreateWnd.
void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    HWND h = Handle();
    wm::SendMessage(h, wm::EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    // The cast keeps a character above 127 positive. Where char is signed, it would otherwise be
    // sign-extended into a huge WParam.
    if (passwordChar_ != '\0') wm::SendMessage(h, wm::EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
    UpdateHeight();
}

// Asks the object's real type. While the TCustomEdit constructor runs, the memo part does not
// exist yet, so the answer there is false even for a memo.
bool TCustomEdit::IsMultiLine() {
    return dynamic_cast<TCustomMemo*>(this) != nullptr;
}

// Both routes to OnChange end here, the window's EN_CHANGE and CMTextChanged, so this one test
// keeps the event quiet while a description loads.
void TCustomEdit::Change() {
    if (ComponentState().Contains(csLoading)) return;
    OnChange(this);
}

void TCustomEdit::DoEnter() {
    // With the left button down the focus comes from a click, which places the caret itself;
    // selecting everything would override that. The selection is made before the inherited call,
    // so whatever that runs finds it in place and may change it.
    if (autoSelect_ && !ControlState().Contains(csLButtonDown) && !IsMultiLine()) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::CNCommand(TMessage& Message) {
    // The high word of WParam holds the notification code; codes other than EN_CHANGE are ignored
    // here.
    if (wm::HIWORD(Message.WParam) == wm::EN_CHANGE) Change();
}

// Works with CNCommand so that setting the text is reported once: a single-line field with a
// window leaves it to EN_CHANGE, the other cases call Change here.
void TCustomEdit::CMTextChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // A window reports its own changes, except a multi-line one's for text set from outside.
    if (!HandleAllocated() || IsMultiLine()) Change();
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateHeight();
}

// Ctl3D affects both the border style and the border allowance in the height, but only with a
// single border. Without one there is nothing to rebuild.
void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (borderStyle_ == bsSingle) {
        UpdateHeight();
        RecreateWnd();
    }
}

// Keeps csFixedHeight in step with who decides the height: the font while AutoSize is on with a
// single border, otherwise whoever sets the bounds. Call it after a change to either condition.
void TCustomEdit::UpdateHeight() {
    if (autoSize_ && borderStyle_ == bsSingle) {
        SetControlStyle(ControlStyle() + csFixedHeight);
        AdjustHeight();
    } else {
        SetControlStyle(ControlStyle() - csFixedHeight);
    }
}

void TCustomEdit::AdjustHeight() {
    // Skipped only when both states are set. A description loading outside the designer still gets
    // its height fitted to the font.
    if (ComponentState().Contains(csLoading) && ComponentState().Contains(csDesigning)) return;
    // A memory DC is enough to measure the font, so the height can be worked out before the
    // control has a window.
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, Font()->Handle());
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc, &tm);
    gdi::DeleteDC(dc);
    // The allowance covers top and bottom together. With a border metric of 1 and a font 16 high,
    // the field becomes 16 + 8 = 24 with Ctl3D and 16 + 6 = 22 without.
    const int border = (Ctl3D() ? 8 : 6) * gdi::GetSystemMetrics(gdi::SM_CYBORDER);
    SetHeight(tm.tmHeight + border);
}

// Switching it off leaves the present height as it is and only releases it; switching it on fits
// the height at once.
void TCustomEdit::SetAutoSize(bool Value) {
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    UpdateHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    // Any style but bsNone counts as bsSingle. This comes before the comparison, so the field
    // holds one of these two values and the tests for bsSingle elsewhere cover every bordered
    // case.
    Value = Value == bsNone ? bsNone : bsSingle;
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    UpdateHeight();
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (charCase_ == Value) return;
    charCase_ = Value;
    // The case is a creation style, so the change needs a new window, as with HideSelection and
    // OEMConvert.
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (hideSelection_ == Value) return;
    hideSelection_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int Value) {
    // A negative limit becomes 0, which means no limit. Without a window the value waits in the
    // field until CreateWnd sends it.
    maxLength_ = std::max(0, Value);
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetOEMConvert(bool Value) {
    if (oemConvert_ == Value) return;
    oemConvert_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char Value) {
    if (passwordChar_ == Value) return;
    passwordChar_ = Value;
    // An existing window takes the new character by message and must be redrawn, since the text on
    // show was drawn with the old one. A later window gets it from CreateParams and CreateWnd.
    if (HandleAllocated()) {
        wm::SendMessage(Handle(), wm::EM_SETPASSWORDCHAR, static_cast<unsigned char>(Value), 0);
        Invalidate();
    }
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (readOnly_ == Value) return;
    readOnly_ = Value;
    // The existing window is switched by message, so unlike CharCase this needs no RecreateWnd.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_SETREADONLY, Value ? 1 : 0, 0);
}

bool TCustomEdit::Modified() {
    // The flag lives in the window, not in a field: without a window the answer is false, and
    // SetModified has nothing to set.
    return HandleAllocated() && wm::SendMessage(Handle(), wm::EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value) {
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_SETMODIFY, Value ? 1 : 0, 0);
}

bool TCustomEdit::CanUndo() {
    return HandleAllocated() && wm::SendMessage(Handle(), wm::EM_CANUNDO, 0, 0) != 0;
}

int TCustomEdit::SelStart() {
    wm::DWORD start = 0, end = 0;
    // The ends are fetched through pointers because the message's return value has room for only
    // 16 bits of each.
    wm::SendMessage(Handle(), wm::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value) {
    // Both ends are the same, so this places the caret and drops any selection. To select a range,
    // set SelStart first and SelLength after it.
    wm::SendMessage(Handle(), wm::EM_SETSEL, static_cast<WPARAM>(Value), Value);
}

int TCustomEdit::SelLength() {
    wm::DWORD start = 0, end = 0;
    wm::SendMessage(Handle(), wm::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value) {
    const int start = SelStart();
    // Keeps the start and moves the end, which is exclusive: start 3 with length 4 selects 3 to 7.
    wm::SendMessage(Handle(), wm::EM_SETSEL, static_cast<WPARAM>(start), start + Value);
}

std::string TCustomEdit::SelText() {
    return detail::SelectedText(GetText(), SelStart(), SelLength());
}

// Replaces the selection, or inserts at the caret when nothing is selected. The 0 in WParam means
// that the replacement can't be undone, and the text passed ends at its first NUL.
void TCustomEdit::SetSelText(const std::string& Value) {
    wm::SendMessage(Handle(), wm::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::Clear() {
    // Goes through SetText, so it is reported as any other change of the text. ClearSelection
    // removes only what is selected.
    SetText("");
}

void TCustomEdit::ClearSelection() {
    Perform(wm::WM_CLEAR, 0, 0);
}

void TCustomEdit::CopyToClipboard() {
    Perform(wm::WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard() {
    Perform(wm::WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard() {
    Perform(wm::WM_PASTE, 0, 0);
}

void TCustomEdit::Undo() {
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_UNDO, 0, 0);
}

void TCustomEdit::ClearUndo() {
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomEdit::SelectAll() {
    // From 0 to -1 is the message's way of naming the whole text.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_SETSEL, 0, -1);
}

// The handlers aren't virtual; messages find them through this table. A descendant that registers
// its own handler for one of them reaches this one with DispatchFrom.
void TCustomEdit::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TCustomEdit::CNCommand);
    p.Message(CM_TEXTCHANGED, &TCustomEdit::CMTextChanged);
    p.Message(CM_FONTCHANGED, &TCustomEdit::CMFontChanged);
    p.Message(CM_CTL3DCHANGED, &TCustomEdit::CMCtl3DChanged);
}

// Each Default repeats the field's initial value in the class (MaxLength 0, HideSelection true and
// so on). Change the two together.
void TEdit::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "ImeMode", "ImeName"});
    p.Prop("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
    p.Prop("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize).Default(true);
    p.Prop("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(bsSingle);
    p.Prop("CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled", "Font"});
    p.Prop("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true);
    p.Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
    p.Prop("OEMConvert", &TEdit::OEMConvert, &TEdit::SetOEMConvert).Default(false);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
    p.Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default('\0');
    Publish(p, {"PopupMenu"});
    p.Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Text", "Visible"});
    p.Prop("OnChange", &TEdit::OnChange);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    p.Redeclare<TEdit, TColor>("Color").Default(gdi::clWindow);
    // These two follow the constructor, which turns ParentColor off and TabStop on.
    p.Redeclare<TEdit, bool>("ParentColor").Default(false);
    p.Redeclare<TEdit, bool>("TabStop").Default(true);
}

// ---- TMemoStrings ------------------------------------------------------------------------------------------------

namespace {

// Byte offsets into the text, end exclusive. Replace hands them to the field as selection bounds,
// so they must come from the memo's current text.
struct Edit_RawLine {
    size_t start = 0, end = 0; // the line without its break
};

// Every line of the text, the empty one after a closing break included.
std::vector<Edit_RawLine> Edit_RawLines(const std::string& t) {
    // There is at least one line, even for an empty text, so callers may use back(). "a\r\nb\n"
    // gives {0,1}, {3,4} and the empty {5,5}.
    std::vector<Edit_RawLine> lines;
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < t.size() && t[end] != '\r' && t[end] != '\n') ++end;
        lines.push_back({start, end});
        if (end >= t.size()) break;
        // CR LF is one break of two bytes; a lone CR or LF is one byte.
        start = end + (t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace

// Holds no lines of its own: each access reads the memo's text and splits it afresh, so a loop
// over Get costs a full pass per line; use ToVector for that. The memo owns this object, and the
// pointer back to it is not owning.
class TMemoStrings : public rtl::TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}

    int Count() const override {
        const std::string text = memo_->GetText();
        int n = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n') continue;
            ++n;
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
        // A last line counts when something follows the last break (or there is no break at all).
        const char last = text.empty() ? '\n' : text.back();
        // "a\r\nb" and "a\r\nb\r\n" both count 2. An empty text is treated as ending in a break
        // and counts 0.
        if (last != '\r' && last != '\n') ++n;
        return n;
    }

    std::string Get(int index) const override {
        const std::string text = memo_->GetText();
        const auto lines = Edit_RawLines(text);
        // The bound is Count, not lines.size(): after a closing break the raw lines hold one empty
        // line more, which is not a line of the list.
        if (index < 0 || index >= Count()) ListError(index);
        const Edit_RawLine& l = lines[static_cast<size_t>(index)];
        return text.substr(l.start, l.end - l.start);
    }

    void Put(int index, const std::string& s) override {
        const std::string text = memo_->GetText();
        const auto lines = Edit_RawLines(text);
        if (index < 0 || index >= Count()) ListError(index);
        // Only the span between the breaks is replaced, so the line keeps its own break.
        Replace(text, lines[static_cast<size_t>(index)].start, lines[static_cast<size_t>(index)].end, s);
    }

    void Insert(int index, const std::string& s) override {
        const std::string text = memo_->GetText();
        const auto lines = Edit_RawLines(text);
        // An index equal to Count is allowed and appends.
        if (index < 0 || index > Count()) ListError(index);
        // After a closing break the extra raw line marks the place to append: inserting "b" at 1
        // in "a\r\n" gives "a\r\nb\r\n".
        if (static_cast<size_t>(index) < lines.size()) {
            const size_t at = lines[static_cast<size_t>(index)].start;
            Replace(text, at, at, s + "\r\n");
        } else {
            // The text has no closing break, so the new line brings one in front: inserting "b" at
            // 1 in "a" gives "a\r\nb".
            const size_t at = lines.back().end;
            Replace(text, at, at, "\r\n" + s);
        }
    }

    void Delete(int index) override {
        const std::string text = memo_->GetText();
        const auto lines = Edit_RawLines(text);
        if (index < 0 || index >= Count()) ListError(index);
        const auto i = static_cast<size_t>(index);
        Replace(text, lines[i].start, i + 1 < lines.size() ? lines[i + 1].start : lines[i].end, "");
    }

    void Clear() override { memo_->Clear(); }

    // Reading every line, the whole text or setting it goes through the text once: a list of hundreds of thousands
    // of lines loads, counts and saves in a time that grows with its size, not with its square.
    std::vector<std::string> ToVector() const override {
        const std::string text = memo_->GetText();
        auto lines = Edit_RawLines(text);
        // Drops the empty line after a closing break, and the single one of an empty text, so the
        // result has as many lines as Count says.
        if (lines.back().start == lines.back().end) lines.pop_back();
        std::vector<std::string> out;
        out.reserve(lines.size());
        for (const Edit_RawLine& l : lines) out.emplace_back(text, l.start, l.end - l.start);
        return out;
    }

protected:
    // Every line comes out ended by CR LF, whatever break it had: "a\nb" reads as "a\r\nb\r\n".
    std::string GetTextStr() const override {
        std::string out;
        for (const std::string& line : ToVector()) {
            out += line;
            out += "\r\n";
        }
        return out;
    }

    // The lines as Add would leave them, every one ended by CR LF, set as one change of the text.
    void SetTextStr(std::string_view text) override {
        std::string joined;
        // An estimate with room for lone breaks growing to CR LF; a text that needs more makes the
        // string grow.
        joined.reserve(text.size() + text.size() / 8 + 2);
        size_t i = 0;
        while (i < text.size()) {
            size_t end = text.find_first_of("\r\n", i);
            if (end == std::string_view::npos) end = text.size();
            joined.append(text, i, end - i);
            joined += "\r\n";
            // For a last line without a break, end is the text's size, so this passes it and ends
            // the loop. "a\n\nb" becomes "a\r\n\r\nb\r\n", its empty line kept.
            i = end + 1;
            if (end < text.size() && text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
        }
        memo_->SetText(joined);
    }

public:
    void BeginUpdate() override {
        // Calls may nest: only the outermost pair switches the window's drawing off and on. Each
        // BeginUpdate needs its EndUpdate, or the count never returns to 0 and drawing stays off.
        if (updateCount_++ == 0) SetRedraw(false);
    }
    void EndUpdate() override {
        if (--updateCount_ == 0) SetRedraw(true);
    }

private:
    // Through the window's selection when there is one, so that the window reports the change as the user's
    // typing would.
    void Replace(const std::string& text, size_t from, size_t to, const std::string& with) {
        if (memo_->HandleAllocated()) {
            HWND h = memo_->Handle();
            // The field's selection is used for the edit, so the user's own selection is lost.
            wm::SendMessage(h, wm::EM_SETSEL, from, static_cast<LPARAM>(to));
            wm::SendMessage(h, wm::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(with.c_str()));
        } else {
            // Without a window the whole text is set anew, and CMTextChanged reports the change.
            std::string changed = text;
            changed.replace(from, to - from, with);
            memo_->SetText(changed);
        }
    }

    void SetRedraw(bool on) {
        if (!memo_->HandleAllocated()) return;
        wm::SendMessage(memo_->Handle(), wm::WM_SETREDRAW, on ? 1 : 0, 0);
    }

    TCustomMemo* memo_;
};

// ---- TCustomMemo -------------------------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this)) {
    SetBounds(Left(), Top(), 185, 89);
    // A memo's height is free: this makes UpdateHeight drop csFixedHeight instead of fitting the
    // control to one line.
    SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // The base sets this style for single-line fields, but in a multi-line one it stops wrapping.
    // It is taken out here and put back below only when WordWrap is off.
    Params.Style &= ~wm::ES_AUTOHSCROLL;
    Params.Style |= wm::ES_MULTILINE;
    if (!wordWrap_) Params.Style |= wm::ES_AUTOHSCROLL;
    // Left and right exchange in a memo that aligns right to left.
    const TAlignment shown = DrawTextBiDiAlignment(alignment_);
    if (shown == taRightJustify) Params.Style |= wm::ES_RIGHT;
    if (shown == taCenter) Params.Style |= wm::ES_CENTER;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) Params.Style |= wm::WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) Params.Style |= wm::WS_HSCROLL;
}

void TCustomMemo::SetLines(rtl::TStrings* Value) {
    // The lines are assigned into the memo's own object, so a pointer obtained from Lines stays
    // good. Null leaves the text alone.
    if (Value) lines_->Assign(*Value);
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (scrollBars_ == Value) return;
    scrollBars_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (wordWrap_ == Value) return;
    wordWrap_ = Value;
    RecreateWnd();
}

void TCustomMemo::KeyPress(char32_t& Key) {
    TCustomEdit::KeyPress(Key);
    // The inherited call comes first, so key handling there still sees Enter; setting Key to 0
    // afterwards keeps it from reaching the text as a line break.
    if (Key == '\r' && !wantReturns_) Key = 0;
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    // The inherited answer has to be in Result first, because the rest only adds or removes bits
    // of it.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (wantTabs_)
        Message.Result |= wm::DLGC_WANTTAB;
    else
        Message.Result &= ~wm::DLGC_WANTTAB;
    // Without this bit the field no longer claims every key, so Enter can serve the form, for
    // example its default button.
    if (!wantReturns_) Message.Result &= ~wm::DLGC_WANTALLKEYS;
}

void TCustomMemo::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_GETDLGCODE, &TCustomMemo::WMGetDlgCode);
}

// Publishes Lines where TEdit has Text, and leaves out AutoSelect, AutoSize, CharCase and
// PasswordChar. The defaults must match the initial values in TCustomMemo and TCustomEdit.
void TMemo::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align"});
    p.Prop("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
    Publish(p, {"Anchors", "ImeMode", "ImeName"});
    p.Prop("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).Default(bsSingle);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled", "Font"});
    p.Prop("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true);
    p.Prop("Lines", &TMemo::Lines, &TMemo::SetLines);
    p.Prop("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
    p.Prop("OEMConvert", &TMemo::OEMConvert, &TMemo::SetOEMConvert).Default(false);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
    p.Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
    p.Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible"});
    p.Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
    p.Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
    p.Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
    p.Prop("OnChange", &TMemo::OnChange);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    p.Redeclare<TMemo, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TMemo, bool>("ParentColor").Default(false);
    p.Redeclare<TMemo, bool>("TabStop").Default(true);
}

} // namespace vcl
