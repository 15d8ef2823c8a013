// The CSV parser: a ";"-separated text file shown as a table of the parsed-text model, one row per line and one cell
// per field, each cell a paragraph of word pieces. There is no quoting and no escaping: quotes are text like any
// other character. Blank lines give no rows; rows may have different numbers of cells (the table fills short rows).
// A field "~~NAME" shows the value of that variable. Registered for the extension "CSV".
#pragma once

#include "controls/LMDLex.h"
#include "controls/LMDParser.h"

#include <cstdint>

namespace msg {
// The table a file asks for (rows times its widest row, every row filled up to the widest) is over the limit.
inline constexpr const char* SLMDCSVTooManyCells = "The table file has too many cells to show (%d rows of up to %d "
                                                   "fields; at most %d cells)";
} // namespace msg

inline constexpr int64_t LMDCSVMaxCells = 4'000'000;

// Tokens: a text token per field (also an empty one: two separators in a row, a line that begins or ends with ";"),
// one "NEWLINE" tag per run of line ends (CR and LF in any mix), then the end token.
class TLMDCSVLex : public TLMDLex {
    VCL_CLASS(TLMDCSVLex, TLMDLex)
public:
    TLMDCSVLex() = default;
    TLMDToken* GetToken(rtl::TStream& Stream) override;
    // Forgets the separator last read, so that a new stream starts at a line of its own.
    void Restart() { separatorStream_ = nullptr; }

private:
    // Where the separator that ended the last field left the stream: a field follows there, even an empty one.
    const rtl::TStream* separatorStream_ = nullptr;
    int64_t separatorEnd_ = 0;
};

class TLMDCSVParser : public TLMDParser {
    VCL_CLASS(TLMDCSVParser, TLMDParser)
public:
    TLMDCSVParser();
    TLMDLexClass GetLexClass() const override;
    // Only the variable event is used. Raises Exception SLMDCSVTooManyCells for a table of more than
    // LMDCSVMaxCells cells once its rows are filled up to the widest.
    TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                              const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent& OnEmbdControl,
                              const TLMDRepeatEvent& OnRepeat) override;
    TLMDParsedTextList* Parse(rtl::TStream& Stream) { return Parse(Stream, {}, {}, {}, {}); }
};
