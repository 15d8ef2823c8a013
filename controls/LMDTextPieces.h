// The word pieces that the table and outline parsers of the extra components fill their paragraphs with: every blank
// a text piece of its own holding " ", every run of other characters one piece, so that a paragraph can wrap between
// words. The pieces carry no style.
#pragma once

#include <string_view>

class TLMDParsedTextList;

// Appends the pieces of Text to Paragraph. Bytes 0 are no text and are left out.
void LMDAddTextPieces(TLMDParsedTextList* Paragraph, std::string_view Text);
