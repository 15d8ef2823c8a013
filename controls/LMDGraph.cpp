// The helpers of the drawing vocabulary (see LMDGraph.h).
#include "controls/LMDGraph.h"

// Translates two enumerations for drawing code: a focus style into a set of text-output styles,
// and a light colour into a bright and dark pair. Both are stateless lookups that fall back to a
// neutral result.
TLMDDrawTextStyles LMDConvertFocusStyle(TLMDGlyphTextFocusStyle style) {
    switch (style) {
    case fcText: return {dtRectText};
    case fcGlyph: return {dtRectGlyph};
    case fcGlyphText: return {dtRectGlyphText};
    case fcControl:
    case fcNone: break;
    }
    return {};
}

void LMDGetLightColors(TLMDLightColor color, gdi::TColor& light, gdi::TColor& dark) {
    struct Pair {
        gdi::TColor light, dark;
    };
    static constexpr Pair pairs[] = {
        {gdi::clBtnFace, gdi::clBtnFace}, // lcNone
        {gdi::clBlue, gdi::clNavy},       // lcBlue
        {gdi::clRed, gdi::clMaroon},      // lcRed
        {gdi::clLime, gdi::clGreen},      // lcGreen
        {gdi::clYellow, gdi::clOlive},    // lcYellow
        {gdi::clAqua, gdi::clTeal},       // lcMarine
        {gdi::clFuchsia, gdi::clPurple},  // lcPurple
    };
    // The rows follow the enumeration's order: lcRed is 2 and picks red and maroon. A value out of
    // range uses the lcNone row.
    const Pair& p = pairs[color >= lcNone && color <= lcPurple ? color : lcNone];
    light = p.light;
    dark = p.dark;
}
