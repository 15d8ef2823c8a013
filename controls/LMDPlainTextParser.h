// The plain-text parser: a document of one paragraph per line (lines end at carriage returns), each holding one
// text piece per token of the plain-text lexer, with default attributes. It uses none of the parse events.
#pragma once

#include "controls/LMDParser.h"

class TLMDPlainTextParser : public TLMDParser {
    VCL_CLASS(TLMDPlainTextParser, TLMDParser)
public:
    TLMDPlainTextParser();
    TLMDLexClass GetLexClass() const override;
    TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                              const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent& OnEmbdControl,
                              const TLMDRepeatEvent& OnRepeat) override;
    // The same without events.
    TLMDParsedTextList* Parse(rtl::TStream& Stream) { return Parse(Stream, {}, {}, {}, {}); }
};
