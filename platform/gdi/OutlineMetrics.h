// The outline metrics of the DC's font (GetOutlineTextMetrics): what code that slants or turns text asks of a
// TrueType font. Names the font map marks as not TrueType (and the built-in test font) have none.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

namespace gdi {

struct OUTLINETEXTMETRIC {
    UINT otmSize = sizeof(OUTLINETEXTMETRIC);
    TEXTMETRIC otmTextMetrics;
    // The slope of the caret (and of slanted glyphs): rise over run; 1 over 0 for upright faces.
    int otmsCharSlopeRise = 1;
    int otmsCharSlopeRun = 0;
    int otmItalicAngle = 0; // tenths of a degree, counter-clockwise from vertical (negative: leaning right)
    UINT otmEMSquare = 2048;
    int otmAscent = 0;
    int otmDescent = 0; // below the baseline: negative
    UINT otmLineGap = 0;
};

// Fills Metrics (when not null; Size must be at least the structure's) and returns the structure's size; 0 for a
// font that is not TrueType or a buffer too small.
UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* metrics);

} // namespace gdi
