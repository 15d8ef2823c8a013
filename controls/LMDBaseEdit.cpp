// The edit engine's text model (see LMDBaseEdit.h). Positions count characters; the text is UTF-8, so a character
// is one to four bytes. While the text holds only ASCII (the usual case: digits and rule texts) a position is a byte
// offset and nothing is scanned.
#include "controls/LMDBaseEdit.h"

#include "controls/LMDApplication.h"
#include "platform/rtl/CaseFold.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool Edit_IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The number of bytes of a well-formed UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Edit_SequenceLength(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned min = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (i + n > s.size()) return 0;
    unsigned cp = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!Edit_IsContinuation(c)) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// A range of Count characters from the 1-based Start, clipped to a text of Length characters: the 0-based first
// character and the count. An empty or negative count, or a range wholly outside, gives no characters at the
// clipped start.
std::pair<int, int> Edit_Clip(int Start, int Count, int Length) {
    const long long from = std::clamp<long long>(Start, 1, static_cast<long long>(Length) + 1);
    const long long to = std::clamp<long long>(static_cast<long long>(Start) + std::max(Count, 0), from,
                                               static_cast<long long>(Length) + 1);
    return {static_cast<int>(from - 1), static_cast<int>(to - from)};
}

bool Edit_Overwriting() {
    return !LMDApplication->EditMode().Contains(emInsert);
}

} // namespace

// ---- characters ------------------------------------------------------------------------------------------------

std::string LMDEditValidUtf8(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size();) {
        const size_t n = Edit_SequenceLength(S, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(S.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

// The continuation bytes (10xxxxxx) among the eight bytes at P: each byte's top bit, where the bit below it is clear.
int Edit_ContinuationsIn8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const uint64_t tops = w & ~(w << 1) & 0x8080808080808080u;
    // One bit per byte at most, summed into the top byte.
    return static_cast<int>(((tops >> 7) * 0x0101010101010101u) >> 56);
}

} // namespace

int LMDEditCharCount(std::string_view S) {
    // Eight bytes at a time: the edits hold texts of a hundred thousand characters and more.
    const char* p = S.data();
    const size_t size = S.size();
    size_t i = 0;
    int64_t continuations = 0;
    for (; i + 8 <= size; i += 8) continuations += Edit_ContinuationsIn8(p + i);
    for (; i < size; ++i) continuations += Edit_IsContinuation(static_cast<unsigned char>(p[i])) ? 1 : 0;
    return static_cast<int>(static_cast<int64_t>(size) - continuations);
}

std::string_view LMDEditCharPrefix(std::string_view S, int Count) {
    const char* p = S.data();
    const size_t size = S.size();
    size_t i = 0;
    int64_t starts = 0; // characters begun before byte i
    // Whole words while the characters they begin stay within Count.
    for (; i + 8 <= size; i += 8) {
        const int64_t here = 8 - Edit_ContinuationsIn8(p + i);
        if (starts + here > Count) break;
        starts += here;
    }
    for (; i < size; ++i) {
        if (Edit_IsContinuation(static_cast<unsigned char>(p[i]))) continue;
        if (starts++ == Count) break;
    }
    return S.substr(0, i);
}

std::string LMDEditChar(char32_t C) {
    std::string s = rtl::Utf8Char(C);
    if (s.empty()) s = "\xEF\xBF\xBD";
    return s;
}

std::u32string LMDEditChars(std::string_view S) {
    const std::string valid = LMDEditValidUtf8(S);
    std::u32string out;
    out.reserve(valid.size());
    for (size_t i = 0; i < valid.size();) {
        const size_t n = std::max<size_t>(1, Edit_SequenceLength(valid, i));
        const auto b = static_cast<unsigned char>(valid[i]);
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

size_t TLMDEditText::ByteOf(int Index) const {
    if (Index <= 0) return 0;
    if (IsAscii()) return std::min(static_cast<size_t>(Index), text_.size());
    int seen = 0;
    for (size_t i = 0; i < text_.size(); ++i)
        if (!Edit_IsContinuation(static_cast<unsigned char>(text_[i])) && seen++ == Index) return i;
    return text_.size();
}

char32_t TLMDEditText::CharAt(int Pos) const {
    if (Pos < 1 || Pos > chars_) return 0;
    const size_t i = ByteOf(Pos - 1);
    const auto b = static_cast<unsigned char>(text_[i]);
    if (b < 0x80) return b;
    const size_t n = Edit_SequenceLength(text_, i);
    char32_t c = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text_[i + k]) & 0x3F);
    return c;
}

// ---- the text --------------------------------------------------------------------------------------------------

void TLMDEditText::Edit_Assign(std::string S) {
    text_ = std::move(S);
    chars_ = LMDEditCharCount(text_);
}

void TLMDEditText::SetText(const std::string& S) {
    std::string s = LMDEditValidUtf8(S);
    // Only the text already shown fires nothing: a longer text that MaxLength cuts back to it is a new text.
    if (s == text_) return;
    if (maxLength_ > 0 && LMDEditCharCount(s) > maxLength_) {
        TLMDEditText cut;
        cut.Edit_Assign(std::move(s));
        s = cut.text_.substr(0, cut.ByteOf(maxLength_));
    }
    if (stepOpen_ && !undo_.empty())
        Edit_FoldIntoStep(s);
    else
        ClearUndo();
    Edit_Assign(std::move(s));
    SetCursorPos(1);
    selLength_ = 0;
    selStart_ = 1;
    if (OnNewText)
        OnNewText();
    else
        Edit_Changed(1);
}

void TLMDEditText::SetModified(bool Value) {
    if (Value == modified_) return;
    modified_ = Value;
    if (OnModified) OnModified();
}

void TLMDEditText::SetCursorPos(int Value) {
    previousPos_ = cursorPos_;
    cursorPos_ = std::clamp(Value, 1, GetLength() + 1);
    if (!Typing && !MovingSelection) {
        if (!selectionEnabled_) {
            TLMDEditModes mode = LMDApplication->EditMode();
            mode.Exclude(emShift);
            LMDApplication->SetEditMode(mode);
        }
        if (LMDApplication->EditMode().Contains(emShift) || MouseExtending) {
            const int s = selStart_, n = selLength_, e = s + n, c = cursorPos_, p = previousPos_;
            if (n == 0) {
                selLength_ = std::abs(p - c);
                if (c < p) selStart_ = c;
            } else if (s < c && c < e) {
                if (c > p) {
                    selStart_ = c;
                    selLength_ = e - c;
                } else {
                    selLength_ = c - s;
                }
            } else if (s < c) {
                if (s < p) {
                    selLength_ = c - s;
                } else {
                    selStart_ = e;
                    selLength_ = c - e;
                }
            } else {
                selLength_ = s == p ? n + s - c : s - c;
                selStart_ = c;
            }
        } else {
            selLength_ = 0;
            selStart_ = cursorPos_;
        }
    }
    if (OnCursorPosChanged) OnCursorPosChanged();
}

std::string TLMDEditText::GetSelText() const {
    return Copy(selStart_, selLength_);
}

std::string TLMDEditText::Copy(int At, int Count) const {
    const auto [first, count] = Edit_Clip(At, Count, chars_);
    const size_t from = ByteOf(first);
    return text_.substr(from, ByteOf(first + count) - from);
}

bool TLMDEditText::Edit_Allowed(const std::string& S) const {
    return OnAllowedOperation ? OnAllowedOperation(S) : !readOnly_;
}

void TLMDEditText::SetSelText(std::string S) {
    if (!Edit_Allowed(S)) return;
    S = LMDEditValidUtf8(S);
    if (OnBeforeChangeText) OnBeforeChangeText();
    const int changeAt = selStart_;
    const auto [firstChar, countChars] = Edit_Clip(selStart_, selLength_, chars_);
    size_t first = ByteOf(firstChar), end = ByteOf(firstChar + countChars);
    int start = firstChar; // 0-based character where the replacement begins
    const auto at = [this](size_t i) { return i < text_.size() ? text_[i] : '\0'; };
    // A line break is never split; overwriting takes the character (or the line break) at the caret.
    if (countChars > 0 && selStart_ + selLength_ - 1 <= chars_) {
        if (at(end - 1) == '\r' && at(end) == '\n') ++end;
        if (at(first) == '\n' && first > 0 && at(first - 1) == '\r') --first, --start;
    } else {
        // No selection, or one reaching past the end: it moves off an LF that follows a CR as a whole.
        if (at(first) == '\n' && first > 0 && at(first - 1) == '\r') {
            --start;
            first = ByteOf(start);
            end = ByteOf(start + countChars);
        }
        if (Edit_Overwriting() && first < text_.size())
            end = at(first) == '\r' && at(first + 1) == '\n' ? first + 2 : ByteOf(start + 1);
    }
    const std::string removed = text_.substr(first, end - first);
    if (OnHandleInsertText) OnHandleInsertText(start + 1, S);
    const int removedChars = LMDEditCharCount(removed), insertedChars = LMDEditCharCount(S);
    // What does not fit the limit is refused whole: the text, the selection and the caret stay.
    if (maxLength_ > 0 && chars_ - removedChars + insertedChars > maxLength_) {
        SetModified(true);
        Edit_Changed(changeAt);
        if (OnFinishedSetSelText) OnFinishedSetSelText();
        return;
    }
    if (OnHandleReplaceText) OnHandleReplaceText(start + 1, removed);
    const int caretBefore = cursorPos_;
    text_.replace(first, end - first, S);
    chars_ += insertedChars - removedChars;
    // While the change is announced, a rewrite of the whole text (a descendant reformatting what was typed) joins
    // this step.
    struct StepOpen {
        bool& open;
        ~StepOpen() { open = false; }
    } stepOpen{stepOpen_};
    if (!removed.empty() || !S.empty()) {
        undo_.push_back({start + 1, removed, S, caretBefore});
        redo_.clear();
        stepOpen_ = true;
    }
    selStart_ = start + 1;
    SetModified(true);
    Edit_Changed(changeAt);
    Edit_Finish(start + insertedChars + 1);
    if (OnFinishedSetSelText) OnFinishedSetSelText();
}

namespace {

bool Edit_IsContinuation(const std::string& S, size_t I) {
    return I < S.size() && (static_cast<unsigned char>(S[I]) & 0xC0) == 0x80;
}

} // namespace

void TLMDEditText::Edit_FoldIntoStep(const std::string& S) {
    // The text before the step, then the step redescribed as the smallest replacement turning it into S.
    Step& step = undo_.back();
    std::string before = text_;
    before.replace(ByteOf(step.Start - 1), step.Inserted.size(), step.Replaced);
    if (before == S) {
        undo_.pop_back(); // the rewrite took the change back: nothing to undo
        return;
    }
    const size_t shorter = std::min(before.size(), S.size());
    size_t head = 0;
    while (head < shorter && before[head] == S[head]) ++head;
    while (head > 0 && (Edit_IsContinuation(before, head) || Edit_IsContinuation(S, head))) --head;
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == S[S.size() - 1 - tail]) ++tail;
    while (tail > 0 && Edit_IsContinuation(S, S.size() - tail)) --tail;
    step.Start = LMDEditCharCount(before.substr(0, head)) + 1;
    step.Replaced = before.substr(head, before.size() - tail - head);
    step.Inserted = S.substr(head, S.size() - tail - head);
}

void TLMDEditText::Edit_Changed(int At) {
    if (OnChangedText) OnChangedText(At);
}

void TLMDEditText::Edit_Finish(int NewCaret) {
    SetCursorPos(NewCaret);
    selLength_ = 0;
    selStart_ = cursorPos_;
}

void TLMDEditText::Replace(int At, int Length, const std::string& S) {
    const int start = selStart_, length = selLength_;
    selStart_ = At;
    selLength_ = Length;
    SetSelText(S);
    selStart_ = start;
    selLength_ = length;
}

void TLMDEditText::Insert(int At, const std::string& S) {
    selLength_ = 0;
    selStart_ = At;
    SetSelText(S);
}

void TLMDEditText::SelectAll() {
    selStart_ = 1;
    selLength_ = GetLength();
}

void TLMDEditText::Clear() {
    SelectAll();
    SetSelText("");
}

void TLMDEditText::Edit_Revert(std::vector<Step>& From, std::vector<Step>& To, bool Back) {
    if (readOnly_ || From.empty()) return;
    if (OnBeforeChangeText) OnBeforeChangeText();
    Step r = std::move(From.back());
    From.pop_back();
    const std::string& gone = Back ? r.Inserted : r.Replaced;
    const std::string& back = Back ? r.Replaced : r.Inserted;
    const auto [firstChar, countChars] = Edit_Clip(r.Start, LMDEditCharCount(gone), chars_);
    const size_t first = ByteOf(firstChar), end = ByteOf(firstChar + countChars);
    const int backChars = LMDEditCharCount(back);
    chars_ += backChars - countChars;
    text_.replace(first, end - first, back);
    SetModified(true);
    Edit_Changed(r.Start);
    Edit_Finish(Back ? r.Caret : r.Start + backChars);
    selStart_ = r.Start;
    selLength_ = backChars;
    To.push_back(std::move(r));
    if (OnFinishedSetSelText) OnFinishedSetSelText();
}

void TLMDEditText::Undo() {
    Edit_Revert(undo_, redo_, true);
}

void TLMDEditText::Redo() {
    Edit_Revert(redo_, undo_, false);
}

void TLMDEditText::ClearUndo() {
    undo_.clear();
    redo_.clear();
}
