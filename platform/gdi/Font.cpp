// Logical fonts, the font-name map, the built-in test font and the cache of realised faces.
#include "platform/gdi/Font.h"

#include "platform/gdi/FontEngine.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace gdi {

// ---- UTF-8 -----------------------------------------------------------------------------------------------------

namespace {

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when the bytes are not one.
int Font_Utf8Sequence(std::string_view s, size_t i, char32_t& cp) {
    // Bytes are read as unsigned, because a plain char may be signed and the range tests on the
    // lead byte would then fail for values above 0x7F.
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = b(i);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text is rejected before its missing bytes are read. On
    // a result of 0, cp is left unset, so callers must test the length first.
    if (n == 0 || i + n > s.size()) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E2 82 AC, v starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t v = c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Well-formed bytes can still spell a forbidden value: an overlong form such as E0 80 80, a
    // surrogate, or a code point above 0x10FFFF. Two-byte overlong forms need no test here, since
    // leads C0 and C1 already gave n = 0.
    if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v < 0xE000)) return 0;
    cp = v;
    return n;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is a sufficient upper bound.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        int n = Font_Utf8Sequence(text, i, cp);
        if (n == 0) {
            // Only one byte is consumed on failure, so decoding resumes at the very next one: E2
            // 82 41 gives U+00E2, U+0082 and 'A'.
            out.push_back(static_cast<uint8_t>(text[i]));
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<size_t>(n);
        }
    }
    return out;
}

// Steps through the text exactly as DecodeUtf8 does, so entry k is where decoded character k
// starts. Keep the two loops in step. "a" followed by the three-byte euro sign gives 0, 1, 4;
// empty text gives a single 0.
std::vector<size_t> Utf8Offsets(std::string_view text) {
    std::vector<size_t> out;
    for (size_t i = 0; i < text.size();) {
        out.push_back(i);
        char32_t cp;
        int n = Font_Utf8Sequence(text, i, cp);
        i += n == 0 ? 1 : static_cast<size_t>(n);
    }
    out.push_back(text.size());
    return out;
}

// ---- the name map --------------------------------------------------------------------------------------------------

FontMapping MapFontName(std::string_view faceName) {
    struct Entry {
        const char* name;
        const char* family;
        bool trueType;
    };
    // Bitmap and vector fonts of the platform answer "not TrueType"; the rest are outline fonts.
    static const Entry map[] = {
        {"MS Sans Serif", "Liberation Sans", false},
        {"MS Shell Dlg", "Liberation Sans", false},
        {"Helv", "Liberation Sans", false},
        {"Helvetica", "Liberation Sans", false},
        {"Small Fonts", "DejaVu Sans", false},
        {"System", "Liberation Sans", false},
        {"MS Serif", "Liberation Serif", false},
        {"Tms Rmn", "Liberation Serif", false},
        {"Times", "Liberation Serif", false},
        {"Courier", "Liberation Mono", false},
        {"Fixedsys", "DejaVu Sans Mono", false},
        {"Terminal", "DejaVu Sans Mono", false},
        {"Modern", "Liberation Sans", false},
        {"Roman", "Liberation Serif", false},
        {"Arial", "Liberation Sans", true},
        {"MS Shell Dlg 2", "DejaVu Sans", true},
        {"Tahoma", "DejaVu Sans", true},
        {"Verdana", "DejaVu Sans", true},
        {"Segoe UI", "DejaVu Sans", true},
        {"Microsoft Sans Serif", "Liberation Sans", true},
        {"Times New Roman", "Liberation Serif", true},
        {"Georgia", "DejaVu Serif", true},
        {"Courier New", "Liberation Mono", true},
        {"Lucida Console", "DejaVu Sans Mono", true},
        {"Arial Narrow", "Liberation Sans Narrow", true},
    };
    // Tested ahead of the table, so the test font keeps its own name as family. RealizeFont
    // compares against that name to bypass FreeType.
    if (rtl::SameText(faceName, kTestFontName)) return {kTestFontName, true};
    if (faceName.empty()) faceName = "MS Sans Serif";
    for (const auto& e : map)
        if (rtl::SameText(faceName, e.name)) return {e.family, e.trueType};
    return {std::string(faceName), true};
}

namespace {
// A function-local static is initialised on first use, so the setting can be read even while other
// globals are being constructed.
bool& Font_Smoothing() {
    static bool on = true;
    return on;
}
} // namespace

bool GetFontSmoothing() {
    return Font_Smoothing();
}
// Affects faces realised from now on. The setting is part of the cache key, so a GdiFont that
// already holds its face keeps the old rendering.
void SetFontSmoothing(bool on) {
    Font_Smoothing() = on;
}

// ---- turning glyphs ------------------------------------------------------------------------------------------------

const Glyph& FontFace::GetDrawnGlyph(char32_t c) {
    const Glyph& upright = GetGlyph(c);
    if (escapement_ % 3600 == 0) return upright;
    // Turned glyphs are made once per character and found by linear search.
    for (const auto& [ch, g] : turned_)
        if (ch == c) return g;
    // Nearest-pixel rotation around the pen position; the screen's y axis points down.
    double a = escapement_ * std::numbers::pi / 1800.0, cs = std::cos(a), sn = std::sin(a);
    Glyph g;
    // The advance remains a length along the baseline and is not turned; only the bitmap and its
    // offsets are.
    g.Advance = upright.Advance;
    if (upright.Width > 0 && upright.Height > 0) {
        double xs[4], ys[4];
        int k = 0;
        for (int y : {upright.Top, upright.Top + upright.Height})
            for (int x : {upright.Left, upright.Left + upright.Width}) {
                // Turns the four corners to find the new extent. At 900 (90 degrees) the point (1,
                // 0) goes to (0, -1), which is up on the screen and so counter-clockwise.
                xs[k] = x * cs + y * sn;
                ys[k] = -x * sn + y * cs;
                ++k;
            }
        // Rounding outwards on all four sides keeps partly covered edge pixels inside the new
        // bitmap.
        int l = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
        int r = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
        int t = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
        int b = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
        g.Left = l;
        g.Top = t;
        g.Width = r - l;
        g.Height = b - t;
        g.Coverage.assign(static_cast<size_t>(g.Width) * g.Height, 0);
        for (int v = 0; v < g.Height; ++v)
            for (int u = 0; u < g.Width; ++u) {
                // Works backwards from each target pixel's centre to the source pixel under it.
                // Going forwards from the source would leave holes where two source pixels land on
                // one target.
                double px = l + u + 0.5, py = t + v + 0.5;
                int sx = static_cast<int>(std::floor(px * cs - py * sn)) - upright.Left;
                int sy = static_cast<int>(std::floor(px * sn + py * cs)) - upright.Top;
                if (sx >= 0 && sy >= 0 && sx < upright.Width && sy < upright.Height)
                    g.Coverage[static_cast<size_t>(v) * g.Width + u] =
                        upright.Coverage[static_cast<size_t>(sy) * upright.Width + sx];
            }
    }
    turned_.push_back({c, std::move(g)});
    return turned_.back().second;
}

// ---- the test font -------------------------------------------------------------------------------------------------

namespace {

// Needs no font file, which makes it both the predictable face for tests and the last resort of
// RealizeFont. Height, width and face name in the LOGFONT do not alter its metrics; only a bold
// weight widens the cell to 7 and the box to 5.
class Font_TestFace : public FontFace {
public:
    explicit Font_TestFace(const LOGFONT& lf) {
        bold_ = lf.lfWeight >= FW_SEMIBOLD;
        metrics_.tmHeight = 13;
        metrics_.tmAscent = 10;
        metrics_.tmDescent = 3;
        metrics_.tmInternalLeading = 2;
        metrics_.tmExternalLeading = 0;
        metrics_.tmAveCharWidth = bold_ ? 7 : 6;
        metrics_.tmMaxCharWidth = bold_ ? 7 : 6;
        metrics_.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
        metrics_.tmItalic = lf.lfItalic;
        metrics_.tmUnderlined = lf.lfUnderline;
        metrics_.tmStruckOut = lf.lfStrikeOut;
        metrics_.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE; // fixed pitch: bit 0 clear
        underlinePos_ = 1;
        strikePos_ = -4;
        lineThickness_ = 1;
        escapement_ = lf.lfEscapement;
        source_ = kTestFontName;
        // control_ keeps its default of zero advance and no pixels, so invisible controls take no
        // room, while blank_ advances like a visible character.
        box_.Advance = blank_.Advance = metrics_.tmAveCharWidth;
        box_.Left = 1;
        box_.Top = -8;
        box_.Width = bold_ ? 5 : 4;
        box_.Height = 8;
        box_.Coverage.assign(static_cast<size_t>(box_.Width) * box_.Height, 255);
    }
    const Glyph& GetGlyph(char32_t c) override {
        if (detail::IsInvisibleControl(c)) return control_;
        return c == U' ' || c == 0xA0 ? blank_ : box_;
    }

private:
    bool bold_ = false;
    Glyph box_, blank_, control_;
};

// Any LOGFONT field or setting that changes the realised face must be in this key, or two
// different fonts would share one face. The name is upper-cased because the name map ignores case.
std::string Font_CacheKey(const LOGFONT& lf, bool smooth) {
    return rtl::Format("%d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%s", lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfWeight,
                       int(lf.lfItalic), int(lf.lfUnderline), int(lf.lfStrikeOut), int(lf.lfQuality), int(lf.lfCharSet),
                       smooth ? 1 : 0, rtl::UpperCase(lf.lfFaceName));
}

} // namespace

// The tallest character or cell a font is made with, in pixels (either sign of lfHeight): a stored size near the
// integer limits gets this height, so no glyph bitmap or metric outgrows what a surface can show.
constexpr int kFont_MaxHeight = 2048;

std::shared_ptr<FontFace> RealizeFont(const LOGFONT& asked) {
    LOGFONT lf = asked;
    // Clamping comes before the key is built, so heights of 5000 and 2048 share one cache entry.
    lf.lfHeight = std::clamp(lf.lfHeight, -kFont_MaxHeight, kFont_MaxHeight);
    static std::map<std::string, std::shared_ptr<FontFace>> cache;
    std::string key = Font_CacheKey(lf, GetFontSmoothing());
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FontMapping mapping = MapFontName(lf.lfFaceName);
    std::shared_ptr<FontFace> face;
    if (mapping.Family != kTestFontName) face = detail::OpenFreeTypeFace(lf, mapping);
    if (!face) face = std::make_shared<Font_TestFace>(lf); // no font file at all: still draw something measurable
    // A test face used as a substitute is cached too, so a font that could not be opened is not
    // looked up again under the same key.
    cache.emplace(key, face);
    return face;
}

const std::shared_ptr<FontFace>& GdiFont::Face() const {
    // The face is realised on first use and then kept, which also fixes the smoothing setting it
    // was made with.
    if (!face_) face_ = RealizeFont(lf_);
    return face_;
}

// Only stores the description. No font file is searched for or opened until Face() is called.
HFONT CreateFontIndirect(const LOGFONT& lf) {
    return new GdiFont(lf);
}

} // namespace gdi
