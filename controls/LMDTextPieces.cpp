// The word pieces of a paragraph (see LMDTextPieces.h).
#include "controls/LMDTextPieces.h"

#include "controls/LMDText.h"

#include <string>

void LMDAddTextPieces(TLMDParsedTextList* Paragraph, std::string_view Text) {
    std::string run;
    for (char c : Text) {
        if (c == '\0') continue;
        // A TAB is a blank like the space: kept inside a piece, it would draw as an empty box.
        if (c != ' ' && c != '\t') {
            run += c;
            continue;
        }
        if (!run.empty()) Paragraph->AddSubitem(new TLMDText(run, Paragraph));
        run.clear();
        Paragraph->AddSubitem(new TLMDText(" ", Paragraph));
    }
    if (!run.empty()) Paragraph->AddSubitem(new TLMDText(run, Paragraph));
}
