// The edit engine's text model on random edits, against a reference model: each byte is one edit (typing, Delete,
// Backspace, a selection replaced by a short text, caret moves with and without Shift, overwrite mode on and off, a
// length limit, undo, redo) over characters of one to four bytes and line breaks. The reference keeps the text as
// code points and undo and redo as whole texts; it takes the caret and the selection from the engine before each
// edit. After every edit the engine's text equals the reference's, the caret stays inside the text, and undoing
// every step gives back the empty start, redoing them all the text the edits ended with.
#include "controls/LMDApplication.h"
#include "controls/LMDBaseEdit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Code points of well-formed UTF-8.
std::u32string EditFuzz_Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

std::string EditFuzz_Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += LMDEditChar(c);
    return out;
}

// The reference: the text as code points, and the texts before each undoable step.
struct EditFuzz_Reference {
    std::u32string text;
    std::vector<std::u32string> undo, redo;
    int maxLength = 0;

    // The selection (as the engine stores it) becomes S, by the rules of the replacement primitive.
    void Replace(int selStart, int selLength, bool overwrite, const std::u32string& s) {
        const int l = static_cast<int>(text.size());
        const long long from = std::clamp<long long>(selStart, 1, l + 1);
        const long long to =
            std::clamp<long long>(static_cast<long long>(selStart) + std::max(selLength, 0), from, l + 1);
        int first = static_cast<int>(from - 1), count = static_cast<int>(to - from);
        const auto at = [&](int i) { return i >= 0 && i < l ? text[static_cast<size_t>(i)] : U'\0'; };
        if (count > 0 && selStart + selLength - 1 <= l) {
            if (at(first + count - 1) == U'\r' && at(first + count) == U'\n') ++count;
            if (at(first) == U'\n' && at(first - 1) == U'\r') --first, ++count;
        } else {
            if (at(first) == U'\n' && at(first - 1) == U'\r') --first;
            if (overwrite && first < l) count = at(first) == U'\r' && at(first + 1) == U'\n' ? 2 : 1;
            count = std::min(count, l - first);
        }
        if (maxLength > 0 && l - count + static_cast<int>(s.size()) > maxLength) return;
        if (count == 0 && s.empty()) return;
        undo.push_back(text);
        redo.clear();
        text.replace(static_cast<size_t>(first), static_cast<size_t>(count), s);
    }
    void Undo() {
        if (undo.empty()) return;
        redo.push_back(text);
        text = undo.back();
        undo.pop_back();
    }
    void Redo() {
        if (redo.empty()) return;
        undo.push_back(text);
        text = redo.back();
        redo.pop_back();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LMDApplication->SetEditMode({emInsert});
    TLMDEditText e;
    EditFuzz_Reference ref;
    static const char32_t alphabet[] = {U'a', U'\u00F1', U'\r', U'\n', U'\u20AC', U'\U0001F600', U'b', U'\n'};
    bool overwrite = false;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        const int arg = b >> 3;
        const auto replace = [&](const std::u32string& s) {
            ref.Replace(e.SelStart(), e.SelLength(), overwrite, s);
            e.SetSelText(EditFuzz_Encode(s));
        };
        switch (b & 7) {
        case 0: replace(std::u32string(1, alphabet[arg & 7])); break;
        case 1:
            if (e.SelLength() == 0) {
                e.SetSelStart(arg & 1 ? e.CursorPos() - 1 : e.CursorPos());
                e.SetSelLength(1);
            }
            replace(U"");
            break;
        case 2:
            e.SetSelStart(arg - 4);
            e.SetSelLength((arg & 7) - 2);
            replace(std::u32string(static_cast<size_t>(arg & 3), alphabet[(arg >> 2) & 7]));
            break;
        case 3:
            LMDApplication->SetEditMode(arg & 1 ? TLMDEditModes{emInsert, emShift} : TLMDEditModes{emInsert});
            e.SetCursorPos(e.CursorPos() + (arg >> 1) - 8);
            LMDApplication->SetEditMode(overwrite ? TLMDEditModes{} : TLMDEditModes{emInsert});
            break;
        case 4:
            overwrite = arg & 1;
            LMDApplication->SetEditMode(overwrite ? TLMDEditModes{} : TLMDEditModes{emInsert});
            break;
        case 5:
            e.SetMaxLength(arg & 15);
            ref.maxLength = arg & 15;
            break;
        case 6:
            e.Undo();
            ref.Undo();
            break;
        default:
            e.Redo();
            ref.Redo();
            break;
        }
        if (EditFuzz_Decode(e.Text()) != ref.text) std::abort();
        if (e.GetLength() != static_cast<int>(ref.text.size())) std::abort();
        if (e.CanUndo() != !ref.undo.empty() || e.CanRedo() != !ref.redo.empty()) std::abort();
        if (e.CursorPos() < 1 || e.CursorPos() > e.GetLength() + 1) std::abort();
    }
    LMDApplication->SetEditMode({emInsert});
    const std::string end = e.Text();
    int steps = 0;
    while (e.CanUndo()) {
        e.Undo();
        ++steps;
    }
    if (!e.Text().empty()) std::abort();
    for (int i = 0; i < steps; ++i) e.Redo();
    if (e.Text() != end) std::abort();
    return 0;
}
