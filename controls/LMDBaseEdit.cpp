// The edit engine's text model (see LMDBaseEdit.h).
#include "controls/LMDBaseEdit.h"

#include "controls/LMDApplication.h"
#include "controls/LMDStrings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A 1-based range clipped to a text of Length characters: the 0-based first character and the count. An empty or
// negative count, or a range wholly outside, gives no characters at the clipped start.
std::pair<size_t, size_t> Edit_Clip(int Start, int Count, size_t Length) {
    const long long from = std::clamp<long long>(Start, 1, static_cast<long long>(Length) + 1);
    const long long to = std::clamp<long long>(static_cast<long long>(Start) + std::max(Count, 0), from,
                                               static_cast<long long>(Length) + 1);
    return {static_cast<size_t>(from - 1), static_cast<size_t>(to - from)};
}

bool Edit_Overwriting() { return !LMDApplication->EditMode().Contains(emInsert); }

} // namespace

void TLMDEditText::SetText(const std::string& S) {
    if (S == text_) return;
    text_ = maxLength_ > 0 && S.size() > static_cast<size_t>(maxLength_) ? S.substr(0, maxLength_) : S;
    SetCursorPos(1);
    selLength_ = 0;
    selStart_ = 1;
    ClearUndo();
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

std::string TLMDEditText::GetSelText() const { return Copy(selStart_, selLength_); }

std::string TLMDEditText::Copy(int At, int Count) const {
    const auto [first, count] = Edit_Clip(At, Count, text_.size());
    return text_.substr(first, count);
}

void TLMDEditText::SetSelText(std::string S) {
    if (readOnly_) return;
    const int changeAt = selStart_;
    auto [first, count] = Edit_Clip(selStart_, selLength_, text_.size());
    // A line break is never split; overwriting takes the character (or the line break) at the caret.
    if (count > 0 && selStart_ + selLength_ - 1 <= GetLength()) {
        if (text_[first + count - 1] == '\r' && first + count < text_.size() && text_[first + count] == '\n')
            ++count;
        if (text_[first] == '\n' && first > 0 && text_[first - 1] == '\r') {
            --first;
            ++count;
        }
    } else {
        if (first < text_.size() && text_[first] == '\n' && first > 0 && text_[first - 1] == '\r') --first;
        if (Edit_Overwriting() && first < text_.size())
            count = text_[first] == '\r' && first + 1 < text_.size() && text_[first + 1] == '\n' ? 2 : 1;
        count = std::min(count, text_.size() - first);
    }
    const std::string removed = text_.substr(first, count);
    const size_t remaining = text_.size() - count;
    if (maxLength_ > 0 && remaining + S.size() > static_cast<size_t>(maxLength_)) S.clear();
    const int caretBefore = cursorPos_;
    text_.replace(first, count, S);
    if (!removed.empty() || !S.empty()) {
        undo_.push_back({static_cast<int>(first) + 1, removed, S, caretBefore});
        redo_.clear();
    }
    selStart_ = static_cast<int>(first) + 1;
    SetModified(true);
    Edit_Changed(changeAt);
    Edit_Finish(static_cast<int>(first + S.size()) + 1);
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
    Step r = std::move(From.back());
    From.pop_back();
    const std::string& gone = Back ? r.Inserted : r.Replaced;
    const std::string& back = Back ? r.Replaced : r.Inserted;
    const auto [first, count] = Edit_Clip(r.Start, static_cast<int>(gone.size()), text_.size());
    text_.replace(first, count, back);
    SetModified(true);
    Edit_Changed(r.Start);
    Edit_Finish(Back ? r.Caret : r.Start + static_cast<int>(back.size()));
    selStart_ = r.Start;
    selLength_ = static_cast<int>(back.size());
    To.push_back(std::move(r));
}

void TLMDEditText::Undo() { Edit_Revert(undo_, redo_, true); }

void TLMDEditText::Redo() { Edit_Revert(redo_, undo_, false); }

void TLMDEditText::ClearUndo() {
    undo_.clear();
    redo_.clear();
}
