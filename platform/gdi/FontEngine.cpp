// Real fonts: fontconfig finds the file of a family and style, FreeType renders its glyphs. Metrics follow the
// platform's rules for outline fonts: a negative height is the em size in pixels, a positive one the cell height
// (ascent + descent, from the OS/2 "win" metrics); bold and italic are synthesised when the family has no such face.
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace gdi::detail {

namespace {

// Initialised once and shared by all faces; null when FreeType fails to start. It is not released
// here, so faces held by the static cache in RealizeFont can still be closed at exit.
FT_Library FontEngine_Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// The style flags describe what was found, not what was asked for. The face compares the two to
// decide whether bold or slant must be synthesised.
struct FontEngine_FontFile {
    std::string path;
    // Selects one face inside a collection file that holds several.
    int index = 0;
    bool bold = false;   // the file itself is bold
    bool italic = false; // the file itself is slanted
};

// Asks Pattern for an outline face of the style, with fontconfig's and the user's substitutions applied.
void FontEngine_AskStyle(FcPattern* Pattern, bool bold, bool italic) {
    // The caller adds its family or character set first. The substitutions must come last, as they
    // work on the complete request, and fontconfig expects both before matching or sorting.
    FcPatternAddInteger(Pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(Pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
}

// The file a found font names (File, its FC_FILE) with the face index and the style the file itself has.
FontEngine_FontFile FontEngine_FileOf(FcPattern* Font, const FcChar8* File) {
    // The defaults stand when a property is absent, so a font that states no weight or slant
    // counts as regular and upright.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(Font, FC_INDEX, 0, &index);
    FcPatternGetInteger(Font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(Font, FC_SLANT, 0, &slant);
    FontEngine_FontFile result;
    // The string belongs to the fontconfig pattern, which the callers destroy, so it is copied
    // here.
    result.path = reinterpret_cast<const char*>(File);
    result.index = index;
    result.bold = weight >= FC_WEIGHT_DEMIBOLD;
    result.italic = slant != FC_SLANT_ROMAN;
    return result;
}

// fontconfig's best file for a family and style; an empty path when there is none.
FontEngine_FontFile FontEngine_FindFontFile(const std::string& family, bool bold, bool italic) {
    // Misses are stored as well, as an empty path, so each family and style is searched for only
    // once.
    static std::map<std::tuple<std::string, bool, bool>, FontEngine_FontFile> cache;
    auto key = std::make_tuple(family, bold, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FontEngine_FontFile result;
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); }); // give fontconfig's tables back at the end (leak checkers look)
        return true;
    }();
    if (ready) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FontEngine_AskStyle(pat, bold, italic);
        FcResult r;
        // FcFontMatch returns the closest font rather than insisting on the family, so a name that
        // is not installed normally still yields a file.
        if (FcPattern* match = FcFontMatch(nullptr, pat, &r)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) result = FontEngine_FileOf(match, file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    cache.emplace(key, result);
    return result;
}

// fontconfig's best file of any family that has the character, for text whose own face lacks it (the full-width
// colon of a Chinese date, a symbol); cached per character and style. An empty path when none is installed.
FontEngine_FontFile FontEngine_FindFallbackFile(char32_t c, bool bold, bool italic) {
    static std::map<std::tuple<char32_t, bool, bool>, FontEngine_FontFile> cache;
    auto key = std::make_tuple(c, bold, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FontEngine_FontFile result;
    // No FcInit check is needed: this is reached only from a face whose own file
    // FontEngine_FindFontFile found, which requires a successful start.
    FcPattern* pat = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, static_cast<FcChar32>(c));
    FcPatternAddCharSet(pat, FC_CHARSET, set);
    FontEngine_AskStyle(pat, bold, italic);
    FcResult r;
    // Without trimming, the list keeps every candidate, nearest first, and the loop stops at the
    // first usable one.
    if (FcFontSet* fonts = FcFontSort(nullptr, pat, FcFalse, nullptr, &r)) {
        for (int i = 0; i < fonts->nfont && result.path.empty(); ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            // The sort ranks by closeness and does not guarantee the character, so the coverage of
            // each candidate is checked.
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, static_cast<FcChar32>(c)))
                continue;
            if (FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            result = FontEngine_FileOf(fonts->fonts[i], file);
        }
        FcFontSetDestroy(fonts);
    }
    FcCharSetDestroy(set);
    FcPatternDestroy(pat);
    cache.emplace(key, result);
    return result;
}

// Converts font design units to pixels at the given em size. 1854 units at em 16 with 2048 units
// per em is 14.48: 15 when rounding up, 14 to nearest. The 1e-9 stops floating-point noise from
// pushing an exact whole number up by one.
int FontEngine_Scale(long units, int em, int upem, bool up) {
    double v = static_cast<double>(units) * em / upem;
    return static_cast<int>(up ? std::ceil(v - 1e-9) : std::lround(v));
}

// Owns its FT_Face and any fallback faces. Glyphs are rendered on first request and kept for the
// life of the object.
class FontEngine_FreeTypeFace : public FontFace {
public:
    FontEngine_FreeTypeFace(FT_Face face, const LOGFONT& lf, const FontMapping& mapping,
                            const FontEngine_FontFile& file)
        : face_(face) {
        source_ = file.path;
        escapement_ = lf.lfEscapement;
        bool wantBold = lf.lfWeight >= FW_SEMIBOLD, wantItalic = lf.lfItalic != 0;
        // Synthesis applies only where the file lacks the style; otherwise a bold file would be
        // thickened twice.
        emboldenStrength_ = wantBold && !file.bold;
        slant_ = wantItalic && !file.italic;
        smooth_ = GetFontSmoothing() && lf.lfQuality != NONANTIALIASED_QUALITY;
        wantBold_ = wantBold;
        wantItalic_ = wantItalic;

        int upem = face->units_per_EM ? face->units_per_EM : 2048;
        // Null for a font without an OS/2 table; every use below has a substitute from the general
        // face fields.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        long winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
        // The OS/2 descent is positive downwards while FreeType's descender is negative, hence the
        // sign change.
        long winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
        // With ascent 1854, descent 434 and 2048 units per em, a height of -16 gives em 16. A
        // height of +16 gives 16 * 2048 / 2288 = 14.3, so em 14, whose ascent of 13 and descent of
        // 3 fill the 16-pixel cell.
        int em;
        if (lf.lfHeight < 0)
            em = -lf.lfHeight;
        else if (lf.lfHeight > 0)
            em =
                std::max(1, static_cast<int>(std::lround(double(lf.lfHeight) * upem / double(winAscent + winDescent))));
        else
            em = 11;
        em_ = em;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        if (slant_) {
            // The matrix is in 16.16 fixed point: 0x3800 / 0x10000 moves a point right by about
            // 0.22 pixel for each pixel above the baseline. FreeType applies it to every glyph
            // loaded from this face afterwards.
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
            FT_Set_Transform(face, &shear, nullptr);
        }

        // Ascent and descent are each rounded up so the cell does not cut into the font's stated
        // extent.
        metrics_.tmAscent = FontEngine_Scale(winAscent, em, upem, true);
        metrics_.tmDescent = FontEngine_Scale(winDescent, em, upem, true);
        metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
        metrics_.tmInternalLeading = std::max(0, metrics_.tmHeight - em);
        long hheaHeight = face->ascender - face->descender;
        // The line gap is face->height less the ascent and descent of the same table, reduced by
        // whatever the "win" cell already adds. With height 2355 and both cells 2288 units high,
        // the gap is 67 units, or 1 pixel at em 16.
        long gap = std::max(0L, face->height - hheaHeight - ((winAscent + winDescent) - hheaHeight));
        metrics_.tmExternalLeading = FontEngine_Scale(gap, em, upem, false);
        metrics_.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
        metrics_.tmItalic = lf.lfItalic;
        metrics_.tmUnderlined = lf.lfUnderline;
        metrics_.tmStruckOut = lf.lfStrikeOut;
        metrics_.tmPitchAndFamily = static_cast<uint8_t>((FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH) |
                                                         (mapping.TrueType ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
        // The fallback renders a glyph from within the constructor, so the pixel size, slant,
        // smoothing and bold flags must all be set before this point.
        metrics_.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? FontEngine_Scale(os2->xAvgCharWidth, em, upem, false)
                                                                : GetGlyph(U'x').Advance;
        // The extra pixel matches the one Render adds to the advance of an emboldened glyph.
        metrics_.tmMaxCharWidth =
            FontEngine_Scale(face->max_advance_width, em, upem, false) + (emboldenStrength_ ? 1 : 0);
        metrics_.tmOverhang = 0;

        lineThickness_ = std::max(1, FontEngine_Scale(face->underline_thickness, em, upem, false));
        // FreeType gives the centre of the underline, negative below the baseline. Negating it and
        // taking off half the thickness yields the first row: 217 units down at em 32 is 3, less 2
        // / 2, gives 2. The minimum of 1 keeps the line off the baseline row.
        underlinePos_ = std::max(1, FontEngine_Scale(-face->underline_position, em, upem, false) - lineThickness_ / 2);
        // Without a strike-out position in the font, a third of the ascent is used. The result is
        // negated because rows above the baseline are negative.
        long strike = os2 && os2->yStrikeoutPosition ? os2->yStrikeoutPosition : winAscent / 3;
        strikePos_ = -FontEngine_Scale(strike, em, upem, false);
    }
    ~FontEngine_FreeTypeFace() override {
        for (auto& [path, face] : fallbacks_)
            if (face) FT_Done_Face(face);
        FT_Done_Face(face_);
    }

    // A separate done flag is needed because an empty glyph is a valid result. References handed
    // out stay valid: the array never moves, and an unordered_map keeps its elements in place when
    // it grows.
    const Glyph& GetGlyph(char32_t c) override {
        if (c < ascii_.size()) {
            if (!asciiDone_[c]) {
                ascii_[c] = Render(c);
                asciiDone_[c] = true;
            }
            return ascii_[c];
        }
        auto it = others_.find(c);
        if (it == others_.end()) it = others_.emplace(c, Render(c)).first;
        return it->second;
    }

private:
    // The face of another installed family that has c, at this face's em size and slant; nullptr when none has it.
    FT_Face FallbackFor(char32_t c, bool& embolden) {
        FontEngine_FontFile file = FontEngine_FindFallbackFile(c, wantBold_, wantItalic_);
        // When fontconfig names this face's own file, opening it again would not help, since the
        // lookup there has already failed.
        if (file.path.empty() || file.path == source_) return nullptr;
        // Bold is decided anew for the fallback file, which may be bold where the main one is not.
        // Render restores its own value when no face comes back.
        embolden = wantBold_ && !file.bold;
        auto it = fallbacks_.find(file.path);
        if (it == fallbacks_.end()) {
            FT_Face face = nullptr;
            if (FT_New_Face(FontEngine_Library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
            if (face && !FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                face = nullptr;
            }
            if (face) {
                // A fallback face has its own size and transform, so both are set again here to
                // match the surrounding text.
                FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_));
                if (wantItalic_ && !file.italic) {
                    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
                    FT_Set_Transform(face, &shear, nullptr);
                }
            }
            // A failed open is stored as nullptr, so the file is not tried again for the next
            // character.
            it = fallbacks_.emplace(file.path, face).first;
        }
        return it->second;
    }

    // An invisible control or a failed load gives an empty glyph with zero advance; a failure in
    // rasterising alone still keeps the advance, so the text layout holds.
    Glyph Render(char32_t c) {
        Glyph g;
        if (IsInvisibleControl(c)) return g;
        FT_Face face = face_;
        bool embolden = emboldenStrength_;
        if (FT_Get_Char_Index(face_, c) == 0) {
            // The family lacks the character: draw it from one that has it rather than the missing-glyph box.
            if (FT_Face other = FallbackFor(c, embolden))
                face = other;
            else
                embolden = emboldenStrength_;
        }
        // The load target selects the hinting and must agree with the render mode below, since
        // outlines hinted for grey levels suit one-bit output poorly.
        FT_Int32 flags = FT_LOAD_DEFAULT | (smooth_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (FT_Load_Char(face, c, flags) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        // The strength is in 1/64 pixel: 1/24 of the em, but at least half a pixel. At 48 pixels
        // per em it is 128, or 2 pixels; at 11 it would be 29 and is raised to 32. It must happen
        // before rendering, while the slot still holds an outline.
        if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, face->size->metrics.y_ppem * 64 / 24));
        // Rounds 1/64 pixels to whole ones: 416 (6.5 pixels) becomes 7. Emboldening the outline
        // leaves the slot's advance alone, so the extra pixel is added by hand.
        g.Advance = static_cast<int>((slot->advance.x + 32) >> 6) + (embolden ? 1 : 0);
        if (FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.Left = slot->bitmap_left;
        // FreeType measures the top row upwards from the baseline, Glyph downwards, hence the sign
        // change.
        g.Top = -slot->bitmap_top;
        g.Width = static_cast<int>(bm.width);
        g.Height = static_cast<int>(bm.rows);
        // The pixels are copied out because the slot's bitmap is overwritten by the next glyph
        // loaded from this face.
        g.Coverage.assign(static_cast<size_t>(g.Width) * g.Height, 0);
        for (int y = 0; y < g.Height; ++y) {
            // Rows are stepped by pitch, not width, since a row may be packed or padded.
            const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.Width; ++x) {
                // One-bit bitmaps hold eight pixels per byte, leftmost in the highest bit: x = 10
                // reads byte 1, shifted right by 5. They are widened to 0 or 255 so both modes
                // yield the same coverage format.
                uint8_t v =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
                g.Coverage[static_cast<size_t>(y) * g.Width + x] = v;
            }
        }
        return g;
    }

    FT_Face face_;
    bool emboldenStrength_ = false, slant_ = false, smooth_ = true;
    bool wantBold_ = false, wantItalic_ = false;
    // Kept so that fallback faces opened later get the same size.
    int em_ = 11;
    std::map<std::string, FT_Face> fallbacks_; // by file; nullptr for a file that would not open
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> asciiDone_{};
    std::unordered_map<char32_t, Glyph> others_;
};

} // namespace

// Every failure returns null, on which RealizeFont uses the built-in test face instead.
std::shared_ptr<FontFace> OpenFreeTypeFace(const LOGFONT& lf, const FontMapping& mapping) {
    FT_Library lib = FontEngine_Library();
    if (!lib) return nullptr;
    // The weight threshold must match the one in the face's constructor, or the synthesis decision
    // would be made against a different request.
    FontEngine_FontFile file = FontEngine_FindFontFile(mapping.Family, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
    if (file.path.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0) return nullptr;
    // The metrics are computed from outline design units, so a bitmap-only font is closed and
    // refused.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    // From here the new object owns the FT_Face and closes it in its destructor.
    return std::make_shared<FontEngine_FreeTypeFace>(face, lf, mapping, file);
}

} // namespace gdi::detail
