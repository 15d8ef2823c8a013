// Private to the drawing layer: the FreeType/fontconfig engine behind RealizeFont.
#pragma once

#include "platform/gdi/Font.h"

#include <memory>

namespace gdi::detail {

// A face of an installed family at the logical font's size and style; nullptr when fontconfig finds no file.
std::shared_ptr<FontFace> OpenFreeTypeFace(const LOGFONT& lf, const FontMapping& mapping);

} // namespace gdi::detail
