// Private to the drawing layer: the FreeType/fontconfig engine behind RealizeFont.
#pragma once

#include "platform/gdi/Font.h"

#include <memory>

namespace gdi::detail {

// Control characters other than the tab (a CR LF left at the end of a hint, a stray escape) have an empty glyph that
// takes no room in every face: single-line text shows nothing for them instead of the font's missing-glyph box.
inline bool IsInvisibleControl(char32_t c) {
    return (c < 0x20 && c != U'\t') || c == 0x7F;
}

// A face of an installed family at the logical font's size and style; nullptr when fontconfig finds no file.
std::shared_ptr<FontFace> OpenFreeTypeFace(const LOGFONT& lf, const FontMapping& mapping);

} // namespace gdi::detail
