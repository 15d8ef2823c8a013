// Fonts: the logical font (LOGFONT), its realisation into glyphs and metrics, and the font-name map.
// Real fonts come from FreeType through fontconfig (only Font.cpp and FontEngine.cpp see them); the built-in test
// font "Test Box" has fixed metrics and solid box glyphs so that tests can expect exact pixels and rectangles:
// every character advances 6 pixels, the cell is 13 high with the baseline at 10, and a visible character covers
// columns 1..4 and rows 2..9 of its cell.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gdi {

enum : int {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_HEAVY = 900
};
enum : uint8_t { DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, SYMBOL_CHARSET = 2, OEM_CHARSET = 255 };
enum : uint8_t {
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    CLEARTYPE_QUALITY = 5
};
enum : uint8_t { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
// tmPitchAndFamily bits. As on the platform, TMPF_FIXED_PITCH set means a variable-pitch font.
enum : uint8_t { TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4, TMPF_DEVICE = 8 };

inline constexpr const char* kTestFontName = "Test Box";

struct LOGFONT {
    int lfHeight = 0; // < 0: character (em) height in pixels; > 0: cell height; 0: the default size
    int lfWidth = 0;
    int lfEscapement = 0; // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH;
    std::string lfFaceName;
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    int tmOverhang = 0;
    int tmDigitizedAspectX = 96;
    int tmDigitizedAspectY = 96;
    char32_t tmFirstChar = 32;
    char32_t tmLastChar = 0xFFFF;
    char32_t tmDefaultChar = '?';
    char32_t tmBreakChar = ' ';
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = ANSI_CHARSET;
};

// One rendered glyph: coverage 0..255 per pixel (0 or 255 only when not anti-aliased), placed relative to the pen
// position on the baseline: the first row is at baseline + Top, the first column at pen + Left.
struct Glyph {
    int Advance = 0; // along the baseline, whole pixels
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;
};

// A realised font: metrics and glyphs at one size, style and direction. Shared and cached; immutable to users.
class FontFace {
public:
    virtual ~FontFace() = default;
    const TEXTMETRIC& Metrics() const { return metrics_; }
    // The glyph of a character, rendered upright.
    virtual const Glyph& GetGlyph(char32_t c) = 0;
    // The glyph as drawn: turned by the font's escapement around its pen position (upright without one).
    const Glyph& GetDrawnGlyph(char32_t c);
    int Advance(char32_t c) { return GetGlyph(c).Advance; }
    // Escapement in tenths of a degree, counter-clockwise.
    int Escapement() const { return escapement_; }
    // Underline and strike-out lines: offset of the first row from the baseline (positive downwards), thickness.
    int UnderlinePosition() const { return underlinePos_; }
    int StrikeOutPosition() const { return strikePos_; }
    int LineThickness() const { return lineThickness_; }
    // The file or built-in name the face came from (for diagnostics).
    const std::string& Source() const { return source_; }

protected:
    TEXTMETRIC metrics_;
    int underlinePos_ = 1, strikePos_ = -3, lineThickness_ = 1;
    int escapement_ = 0;
    std::string source_;

private:
    std::vector<std::pair<char32_t, Glyph>> turned_; // cache of GetDrawnGlyph for turned fonts
};

// The realised face of a logical font; the same LOGFONT gives the same face while it is cached.
std::shared_ptr<FontFace> RealizeFont(const LOGFONT& lf);

// The font-name map: which installed family stands for a name the forms use, and whether the platform font of
// that name was a TrueType font (the outline and rotation code asks). Names are matched without regard to case;
// an unknown name goes to fontconfig as it is and counts as TrueType; an empty name means "MS Sans Serif".
struct FontMapping {
    std::string Family; // fontconfig family, or kTestFontName
    bool TrueType = true;
};
FontMapping MapFontName(std::string_view faceName);

// Font smoothing (the system setting): real fonts are drawn anti-aliased unless it is off or the logical font asks
// for NONANTIALIASED_QUALITY. The test font is never smoothed.
bool GetFontSmoothing();
void SetFontSmoothing(bool on);

class GdiFont : public GdiObject {
public:
    explicit GdiFont(const LOGFONT& lf) : GdiObject(GdiObjectType::Font), lf_(lf) {}
    const LOGFONT& LogFont() const { return lf_; }
    const std::shared_ptr<FontFace>& Face() const;

private:
    LOGFONT lf_;
    mutable std::shared_ptr<FontFace> face_;
};

using HFONT = GdiFont*;

HFONT CreateFontIndirect(const LOGFONT& lf);

// Decodes UTF-8; a byte that does not start a valid sequence stands for itself (Latin-1), so no text is lost.
std::u32string DecodeUtf8(std::string_view text);
// Byte offset of each character of the decoded text, plus the text's length at the end.
std::vector<size_t> Utf8Offsets(std::string_view text);

} // namespace gdi
