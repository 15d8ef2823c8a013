// The edit engine's text model on random edits: each byte is one edit (typing, Delete, Backspace, a selection
// replaced by a short text, caret moves with and without Shift, overwrite mode on and off, a length limit, undo,
// redo). The caret always stays inside the text, and undoing every step gives back the empty start, redoing them all
// the text the edits ended with.
#include "controls/LMDApplication.h"
#include "controls/LMDBaseEdit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LMDApplication->SetEditMode({emInsert});
    TLMDEditText e;
    static const char alphabet[] = {'a', 'b', '\r', '\n'};
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        const int arg = b >> 3;
        switch (b & 7) {
        case 0:
            e.SetSelText(std::string(1, alphabet[arg & 3]));
            break;
        case 1:
            if (e.SelLength() == 0) {
                e.SetSelStart(arg & 1 ? e.CursorPos() - 1 : e.CursorPos());
                e.SetSelLength(1);
            }
            e.SetSelText("");
            break;
        case 2:
            e.SetSelStart(arg - 4);
            e.SetSelLength((arg & 7) - 2);
            e.SetSelText(std::string(static_cast<size_t>(arg & 3), alphabet[(arg >> 2) & 3]));
            break;
        case 3:
            LMDApplication->SetEditMode(arg & 1 ? TLMDEditModes{emInsert, emShift} : TLMDEditModes{emInsert});
            e.SetCursorPos(e.CursorPos() + (arg >> 1) - 8);
            LMDApplication->SetEditMode({emInsert});
            break;
        case 4: LMDApplication->SetEditMode(arg & 1 ? TLMDEditModes{} : TLMDEditModes{emInsert}); break;
        case 5: e.SetMaxLength(arg & 15); break;
        case 6: e.Undo(); break;
        default: e.Redo(); break;
        }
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
