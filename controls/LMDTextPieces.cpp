// The word pieces of a paragraph (see LMDTextPieces.h).
#include "controls/LMDTextPieces.h"

#include "controls/LMDText.h"

#include <string>

void LMDAddTextPieces(TLMDParsedTextList* Paragraph, std::string_view Text) {
    // A TAB is a blank like the space: kept inside a piece, it would draw as an empty box.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < Text.size()) {
        if (blank(Text[i])) {
            Paragraph->AddSubitem(new TLMDText(" ", Paragraph));
            ++i;
            continue;
        }
        size_t end = i;
        bool zero = false;
        while (end < Text.size() && !blank(Text[end])) zero |= Text[end++] == '\0';
        if (zero) {
            std::string run;
            for (char c : Text.substr(i, end - i))
                if (c != '\0') run += c;
            if (!run.empty()) Paragraph->AddSubitem(new TLMDText(std::move(run), Paragraph));
        } else {
            Paragraph->AddSubitem(new TLMDText(std::string(Text.substr(i, end - i)), Paragraph));
        }
        i = end;
    }
}
