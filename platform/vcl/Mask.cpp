// The edit-mask language (parsing, laying a text out, stripping it, checking it) and the masked edit control that
// types, deletes and validates through it. The control keeps the edit text exactly as long as the mask: every
// change replaces characters in place through the edit window, so the window's own change notice, undo and
// Modified flag stay as they are for a plain edit.
#include "platform/vcl/Mask.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cctype>

namespace vcl {

// ---- the mask language -------------------------------------------------------------------------------------------

namespace {

bool Mask_IsInputKind(char c) {
    switch (c) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#': return true;
    default: return false;
    }
}

bool Mask_IsRequired(char kind) {
    return kind == 'L' || kind == 'A' || kind == 'C' || kind == '0';
}

// Length of the UTF-8 sequence that starts with Lead (1 for a stray byte).
size_t Mask_SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

// The mask field of an edit mask and its two option fields, split at ";" that no "\" escapes.
void Mask_SplitFields(std::string_view editMask, std::string_view& mask, std::string_view& save,
                      std::string_view& blank, int& fields) {
    std::vector<size_t> cuts;
    for (size_t i = 0; i < editMask.size(); ++i) {
        if (editMask[i] == '\\') {
            ++i;
        } else if (editMask[i] == ';') {
            cuts.push_back(i);
        }
    }
    // Only the last two separators divide fields; earlier ones belong to the mask.
    fields = 1 + static_cast<int>(std::min<size_t>(cuts.size(), 2));
    if (cuts.empty()) {
        mask = editMask;
        return;
    }
    size_t last = cuts.back();
    if (cuts.size() == 1) {
        mask = editMask.substr(0, last);
        save = editMask.substr(last + 1);
        return;
    }
    size_t before = cuts[cuts.size() - 2];
    mask = editMask.substr(0, before);
    save = editMask.substr(before + 1, last - before - 1);
    blank = editMask.substr(last + 1);
}

} // namespace

EditMaskLayout::EditMaskLayout(std::string_view editMask) {
    std::string_view mask, save, blank;
    int fields = 1;
    Mask_SplitFields(editMask, mask, save, blank, fields);
    if (fields >= 2) saveLiterals_ = !(save.size() == 1 && save[0] == '0');
    if (fields >= 3 && !blank.empty()) blank_ = blank[0];
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    int caseMode = 0;
    size_t offset = 0;
    auto literal = [&](std::string text) {
        Position p;
        p.Literal = std::move(text);
        p.Offset = offset;
        offset += p.Literal.size();
        positions_.push_back(std::move(p));
    };
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '!') {
            rightAligned_ = true;
        } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            caseMode = 0;
            ++i;
        } else if (c == '>') {
            caseMode = 1;
        } else if (c == '<') {
            caseMode = 2;
        } else if (c == '\\' && i + 1 < mask.size()) {
            size_t n = std::min(Mask_SequenceLength(static_cast<unsigned char>(mask[i + 1])), mask.size() - i - 1);
            literal(std::string(mask.substr(i + 1, n)));
            i += n;
        } else if (Mask_IsInputKind(c)) {
            Position p;
            p.Input = true;
            p.Kind = c;
            p.Case = caseMode;
            p.Offset = offset++;
            positions_.push_back(std::move(p));
        } else if (c == ':') {
            literal(std::string(1, fs.TimeSeparator));
        } else if (c == '/') {
            literal(std::string(1, fs.DateSeparator));
        } else if (c == '_') {
            literal(" ");
        } else {
            size_t n = std::min(Mask_SequenceLength(static_cast<unsigned char>(c)), mask.size() - i);
            literal(std::string(mask.substr(i, n)));
            i += n - 1;
        }
    }
    length_ = offset;
}

namespace {

// The characters of a text for input positions: one each, anything beyond ASCII as a blank.
std::string Mask_InputBytes(std::string_view text, char blank) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        out += lead < 0x80 ? static_cast<char>(lead) : blank;
        i += std::min(Mask_SequenceLength(lead), text.size() - i);
    }
    return out;
}

} // namespace

std::string EditMaskLayout::Format(std::string_view value, bool hasLiterals, char blank) const {
    const size_t n = positions_.size();
    std::string text;
    if (!hasLiterals) {
        // Value's characters fill the input positions in order, from the end when right-aligned.
        std::string chars = Mask_InputBytes(value, blank);
        size_t inputs = 0;
        for (const Position& p : positions_) inputs += p.Input ? 1 : 0;
        size_t used = std::min(inputs, chars.size());
        size_t next = rightAligned_ ? chars.size() - used : 0, skip = rightAligned_ ? inputs - used : 0;
        for (const Position& p : positions_) {
            if (!p.Input) {
                text += p.Literal;
            } else if (skip > 0) {
                --skip;
                text += blank;
            } else {
                text += next < chars.size() && (rightAligned_ || next < used) ? chars[next++] : blank;
            }
        }
        return text;
    }
    // Value holds the literals: each run of input positions takes Value's characters up to the literal that follows
    // it (or as many as the run is long when that literal is missing), aligned in the run as the mask says.
    size_t j = 0;
    for (size_t i = 0; i < n;) {
        const Position& p = positions_[i];
        if (!p.Input) {
            text += p.Literal;
            if (value.substr(j, p.Literal.size()) == p.Literal) j += p.Literal.size();
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && positions_[end].Input) ++end;
        size_t run = end - i;
        std::string_view segment;
        size_t found = end < n ? value.find(positions_[end].Literal, j) : std::string_view::npos;
        if (end < n && found != std::string_view::npos) {
            segment = value.substr(j, found - j);
            j = found;
        } else if (end < n) {
            segment = value.substr(j, run);
            j += segment.size();
        } else {
            segment = value.substr(j);
            j = value.size();
        }
        std::string chars = Mask_InputBytes(segment, blank);
        if (chars.size() > run) chars = rightAligned_ ? chars.substr(chars.size() - run) : chars.substr(0, run);
        std::string fill(run - chars.size(), blank);
        text += rightAligned_ ? fill + chars : chars + fill;
        i = end;
    }
    return text;
}

std::string EditMaskLayout::InputCharacters(std::string_view editText) const {
    std::string s;
    for (const Position& p : positions_)
        if (p.Input) s += p.Offset < editText.size() ? editText[p.Offset] : blank_;
    return s;
}

std::string EditMaskLayout::Strip(std::string_view editText) const {
    std::string s = InputCharacters(editText);
    if (rightAligned_) {
        size_t lead = 0;
        while (lead < s.size() && s[lead] == blank_) ++lead;
        s.erase(0, lead);
    } else {
        while (!s.empty() && s.back() == blank_) s.pop_back();
    }
    std::replace(s.begin(), s.end(), blank_, ' ');
    return s;
}

bool EditMaskLayout::Accepts(size_t pos, char& ch) const {
    if (pos >= positions_.size() || !positions_[pos].Input) return false;
    const Position& p = positions_[pos];
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u >= 0x80) return false;
    bool ok = false;
    switch (p.Kind) {
    case 'L':
    case 'l': ok = std::isalpha(u) != 0; break;
    case 'A':
    case 'a': ok = std::isalnum(u) != 0; break;
    case 'C':
    case 'c': ok = true; break;
    case '0':
    case '9': ok = std::isdigit(u) != 0; break;
    case '#': ok = std::isdigit(u) != 0 || ch == '+' || ch == '-'; break;
    default: break;
    }
    if (ok && p.Case == 1) ch = static_cast<char>(std::toupper(u));
    if (ok && p.Case == 2) ch = static_cast<char>(std::tolower(u));
    return ok;
}

size_t EditMaskLayout::NextInput(size_t pos) const {
    while (pos < positions_.size() && !positions_[pos].Input) ++pos;
    return std::min(pos, positions_.size());
}

size_t EditMaskLayout::PriorInput(size_t pos) const {
    for (size_t i = std::min(pos, positions_.size()); i > 0; --i)
        if (positions_[i - 1].Input) return i - 1;
    return pos;
}

size_t EditMaskLayout::PositionAt(size_t offset) const {
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Position& p = positions_[i];
        size_t width = p.Input ? 1 : p.Literal.size();
        if (offset < p.Offset + width) return i;
    }
    return positions_.size();
}

int EditMaskLayout::FirstInvalid(std::string_view editText) const {
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Position& p = positions_[i];
        if (!p.Input) {
            if (editText.substr(std::min(p.Offset, editText.size()), p.Literal.size()) != p.Literal)
                return static_cast<int>(i);
            continue;
        }
        char c = p.Offset < editText.size() ? editText[p.Offset] : blank_;
        if (c == blank_ || c == ' ') {
            if (Mask_IsRequired(p.Kind)) return static_cast<int>(i);
            continue;
        }
        char typed = c;
        if (!Accepts(i, typed)) return static_cast<int>(i);
    }
    return -1;
}

std::string FormatMaskText(std::string_view EditMask, std::string_view Value) {
    EditMaskLayout layout(EditMask);
    if (layout.Empty()) return std::string(Value);
    return layout.Format(Value, layout.SaveLiterals(), ' ');
}

// ---- TCustomMaskEdit ---------------------------------------------------------------------------------------------

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::CreateWnd() {
    TCustomEdit::CreateWnd();
    if (IsMasked()) wm::SendMessage(Handle(), wm::EM_LIMITTEXT, layout_.TextLength(), 0);
}

void TCustomMaskEdit::SetMaxLength(int Value) {
    maxLength_ = Value;
    if (!IsMasked()) TCustomEdit::SetMaxLength(Value);
}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
    if (Value == editMask_) return;
    // The characters typed so far move into the new mask; a plain text is all input characters.
    std::string current = TControl::GetText();
    std::string input = IsMasked() ? layout_.InputCharacters(current) : current;
    char oldBlank = layout_.Blank();
    editMask_ = Value;
    layout_ = EditMaskLayout(Value);
    if (IsMasked()) {
        std::replace(input.begin(), input.end(), oldBlank, layout_.Blank());
        TControl::SetText(layout_.Format(input, false, layout_.Blank()));
    }
    if (HandleAllocated())
        wm::SendMessage(Handle(), wm::EM_LIMITTEXT, IsMasked() ? layout_.TextLength() : static_cast<size_t>(maxLength_),
                        0);
}

std::string TCustomMaskEdit::EditText() {
    return TControl::GetText();
}

void TCustomMaskEdit::SetEditText(const std::string& Value) {
    TControl::SetText(IsMasked() ? layout_.Format(Value, true, layout_.Blank()) : Value);
    CheckCursor();
}

std::string TCustomMaskEdit::Text() {
    if (!IsMasked()) return TControl::GetText();
    std::string s = layout_.Strip(EditText());
    return layout_.SaveLiterals() ? layout_.Format(s, false, ' ') : s;
}

void TCustomMaskEdit::SetText(const std::string& Value) {
    if (!IsMasked()) {
        TControl::SetText(Value);
        return;
    }
    TControl::SetText(layout_.Format(Value, layout_.SaveLiterals(), layout_.Blank()));
    CheckCursor();
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked() || !Modified() || validating_) return;
    int bad = layout_.FirstInvalid(EditText());
    if (bad < 0) return;
    validating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{validating_};
    if (!ComponentState().Contains(csDesigning) && CanFocus()) {
        reEnter_ = true;
        SetFocus();
        reEnter_ = false;
    }
    SetCursor(static_cast<size_t>(bad));
    ValidateError();
}

void TCustomMaskEdit::ValidateError() {
    throw EDBEditError(SMaskEditErr);
}

void TCustomMaskEdit::Reset() {
    if (!IsMasked()) return;
    TControl::SetText(oldValue_);
    SetModified(false);
    CheckCursor();
}

void TCustomMaskEdit::DoEnter() {
    TCustomEdit::DoEnter();
    if (IsMasked()) {
        if (!reEnter_) oldValue_ = EditText();
        if (SelLength() == 0) CheckCursor();
    }
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
    if (IsMasked() && !ComponentState().Contains(csDesigning)) {
        ValidateEdit();
        CheckCursor();
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomMaskEdit::SelectionPositions(size_t& from, size_t& to) {
    wm::DWORD start = 0, end = 0;
    wm::SendMessage(Handle(), wm::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    from = layout_.PositionAt(start);
    to = start == end ? from : layout_.PositionAt(end - 1) + 1;
}

void TCustomMaskEdit::SetCursor(size_t Pos) {
    if (!HandleAllocated()) return;
    size_t start = layout_.OffsetOf(Pos);
    size_t end = Pos < layout_.Positions().size() ? layout_.OffsetOf(Pos + 1) : start;
    wm::SendMessage(Handle(), wm::EM_SETSEL, start, static_cast<LPARAM>(end));
}

void TCustomMaskEdit::CheckCursor() {
    if (!HandleAllocated() || !IsMasked()) return;
    size_t from, to;
    SelectionPositions(from, to);
    if (from == to) SetCursor(layout_.NextInput(from));
}

void TCustomMaskEdit::ReplaceAt(size_t offset, size_t count, const std::string& text) {
    wm::SendMessage(Handle(), wm::EM_SETSEL, offset, static_cast<LPARAM>(offset + count));
    wm::SendMessage(Handle(), wm::EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomMaskEdit::BlankPositions(size_t from, size_t to) {
    // One replacement for the whole range, so the change is heard once and undone in one step.
    std::string text = EditText();
    if (to <= from) return;
    std::string part;
    for (size_t i = from; i < to && i < layout_.Positions().size(); ++i) {
        const auto& p = layout_.Positions()[i];
        part += p.Input ? std::string(1, layout_.Blank()) : p.Literal;
    }
    size_t start = layout_.OffsetOf(from), end = layout_.OffsetOf(to);
    if (text.substr(start, end - start) != part) ReplaceAt(start, end - start, part);
}

bool TCustomMaskEdit::InputChar(char ch) {
    size_t from, to;
    SelectionPositions(from, to);
    if (to > from + 1) {
        BlankPositions(from, to);
        to = from;
    }
    size_t pos = from;
    const auto& positions = layout_.Positions();
    // A literal typed where it stands, or where it stands further on, moves the cursor past it.
    for (size_t i = pos; i < positions.size(); ++i) {
        if (!positions[i].Input && positions[i].Literal == std::string(1, ch)) {
            char probe = ch;
            if (layout_.Accepts(layout_.NextInput(pos), probe)) break; // the character is input here after all
            SetCursor(layout_.NextInput(i + 1));
            return true;
        }
    }
    pos = layout_.NextInput(pos);
    char c = ch;
    if (!layout_.Accepts(pos, c)) {
        SetCursor(pos);
        return false;
    }
    ReplaceAt(layout_.OffsetOf(pos), 1, std::string(1, c));
    SetCursor(layout_.NextInput(pos + 1));
    return true;
}

void TCustomMaskEdit::DeleteKeys(bool back) {
    size_t from, to;
    SelectionPositions(from, to);
    if (back) {
        // Backspace over a one-character cursor blanks the input position before it.
        if (to <= from + 1) {
            size_t prior = layout_.PriorInput(from);
            if (prior == from) {
                SetCursor(layout_.NextInput(from));
                return;
            }
            BlankPositions(prior, prior + 1);
            SetCursor(prior);
            return;
        }
    }
    if (to == from) to = from + 1;
    BlankPositions(from, to);
    SetCursor(from);
}

void TCustomMaskEdit::ArrowKeys(uint16_t key, TShiftState shift) {
    if (shift.Contains(ssShift)) return; // extending a selection is the edit's own
    size_t from, to;
    SelectionPositions(from, to);
    size_t count = layout_.Positions().size();
    switch (key) {
    case wm::VK_LEFT: SetCursor(to > from + 1 ? from : layout_.PriorInput(from)); break;
    case wm::VK_RIGHT:
        SetCursor(to > from + 1 ? layout_.NextInput(to) : layout_.NextInput(std::min(from + 1, count)));
        break;
    case wm::VK_HOME: SetCursor(layout_.NextInput(0)); break;
    case wm::VK_END: SetCursor(count); break;
    default: break;
    }
}

void TCustomMaskEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    if (Key == 0 || !IsMasked() || !HandleAllocated()) return;
    switch (Key) {
    case wm::VK_LEFT:
    case wm::VK_RIGHT:
    case wm::VK_HOME:
    case wm::VK_END:
        if (!Shift.Contains(ssShift)) {
            ArrowKeys(Key, Shift);
            Key = 0;
        }
        break;
    case wm::VK_DELETE:
        if (ReadOnly()) break;
        if (Shift.Contains(ssShift))
            Perform(wm::WM_CUT, 0, 0);
        else
            DeleteKeys(false);
        Key = 0;
        break;
    case wm::VK_INSERT:
        if (Shift.Contains(ssShift)) {
            Perform(wm::WM_PASTE, 0, 0);
            Key = 0;
        }
        break;
    default: break;
    }
}

void TCustomMaskEdit::KeyPress(char32_t& Key) {
    TCustomEdit::KeyPress(Key);
    MaskKeyPress(Key);
}

void TCustomMaskEdit::MaskKeyPress(char32_t& Key) {
    if (Key == 0 || !IsMasked() || !HandleAllocated()) return;
    switch (Key) {
    case 0x03: return; // Ctrl+C: the edit copies
    case 0x16:         // Ctrl+V
        Perform(wm::WM_PASTE, 0, 0);
        Key = 0;
        return;
    case 0x18: // Ctrl+X
        Perform(wm::WM_CUT, 0, 0);
        Key = 0;
        return;
    case 0x1B: // Escape abandons the changes
        if (Modified()) {
            Reset();
            Key = 0;
        }
        return;
    case '\r':
    case '\n':
    case '\t': return;
    default: break;
    }
    if (ReadOnly()) return;
    if (Key == 0x08) {
        DeleteKeys(true);
    } else if (Key >= 0x20 && Key < 0x80) {
        InputChar(static_cast<char>(Key));
    }
    // Every other character, the ones the mask refuses included, leaves the text alone.
    Key = 0;
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
    if (!IsMasked()) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    Perform(wm::WM_COPY, 0, 0);
    if (ReadOnly()) return;
    size_t from, to;
    SelectionPositions(from, to);
    BlankPositions(from, to);
    SetCursor(from);
}

void TCustomMaskEdit::WMClear(TMessage& Message) {
    if (!IsMasked()) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    if (ReadOnly()) return;
    size_t from, to;
    SelectionPositions(from, to);
    BlankPositions(from, to);
    SetCursor(from);
}

void TCustomMaskEdit::WMPaste(TMessage& Message) {
    if (!IsMasked()) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    if (ReadOnly() || !Clipboard()->HasFormat(wm::CF_TEXT)) return;
    // The clipboard's text is typed character by character; what the mask refuses is left out.
    std::string text = Clipboard()->AsText();
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x80) InputChar(ch);
}

void TCustomMaskEdit::DescribeClass(TClassBuilder& p) {
    p.Message(CM_EXIT, &TCustomMaskEdit::CMExit);
    p.Message(wm::WM_CUT, &TCustomMaskEdit::WMCut);
    p.Message(wm::WM_PASTE, &TCustomMaskEdit::WMPaste);
    p.Message(wm::WM_CLEAR, &TCustomMaskEdit::WMClear);
}

void TMaskEdit::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "ImeMode", "ImeName"});
    p.Prop("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect).Default(true);
    p.Prop("AutoSize", &TMaskEdit::AutoSize, &TMaskEdit::SetAutoSize).Default(true);
    p.Prop("BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle).Default(bsSingle);
    p.Prop("CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase).Default(ecNormal);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled"});
    p.Prop("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask).Default(std::string());
    Publish(p, {"Font"});
    p.Prop("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength).Default(0);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
    p.Prop("PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar).Default('\0');
    Publish(p, {"PopupMenu"});
    p.Prop("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible"});
    p.Prop<TCustomMaskEdit>(
        "Text", [](const TCustomMaskEdit& c) { return const_cast<TCustomMaskEdit&>(c).Text(); },
        [](TCustomMaskEdit& c, std::string v) { c.SetText(v); });
    p.Prop("OnChange", &TMaskEdit::OnChange);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    p.Redeclare<TMaskEdit, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TMaskEdit, bool>("ParentColor").Default(false);
    p.Redeclare<TMaskEdit, bool>("TabStop").Default(true);
}

} // namespace vcl
