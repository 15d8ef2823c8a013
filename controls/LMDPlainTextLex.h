// The plain-text lexer: words with their one trailing space, every further space of a run as a token of its own,
// a tab as eight spaces inside the current token, line feeds dropped, and one "NEWLINE" tag per carriage return.
#pragma once

#include "controls/LMDLex.h"

class TLMDPlainTextLex : public TLMDLex {
    VCL_CLASS(TLMDPlainTextLex, TLMDLex)
public:
    TLMDPlainTextLex() = default;
    TLMDToken* GetToken(rtl::TStream& Stream) override;
};
