// A small renderer for captions written in a subset of HTML, meant for owner-drawn list items: character entities,
// <B> <I> <S> <U> and their closing tags, <FONT COLOR=RRGGBB SIZE=n FACE=name BACKGROUND=colour> ... </FONT>,
// <BR> and <P> line breaks, word wrapping at blanks, and "..." where a word does not fit. Entities are decoded
// before tags are found (so an encoded tag is a tag) and repeatedly ("&amp;lt;" ends as "<"). Unknown tags, and
// closing tags that close no level where they stand, change nothing.
#pragma once

#include "platform/gdi/Types.h"

#include <string>
#include <string_view>

namespace vcl {
class TCanvas;
}

// The owner-draw state bits the renderer looks at (the framework's odSelected and odGrayed).
enum : unsigned { LMD_HTML_SELECTED = 0x0001, LMD_HTML_GRAYED = 0x0002 };

// Lays out and, unless MeasureOnly, draws the text in the rectangle. Returns 1 + the number of automatic line
// wraps (line breaks by tags are not counted). Each tag level keeps the canvas's font and brush as they were before
// its opening tag and puts them back at its end; text before a tag is drawn before the tag takes effect.
int LMDHTMLDrawText(vcl::TCanvas* Canvas, std::string_view Text, const gdi::TRect& R, unsigned State, bool MeasureOnly);
// The token at Pos (1-based): -1 past the end; 1 for a tag, the token running to and including the next ">"; 0
// for text, the token running up to the next "<". Pos moves past the token (to the end + 1 without a delimiter).
int LMDHTMLGetTag(std::string_view Text, int& Pos, std::string& Token);
// "RRGGBB" in upper-case hexadecimal, system colours resolved.
std::string LMDColorToRGB(gdi::TColor Color);
