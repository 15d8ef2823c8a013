// PNG files of surfaces, for a person to look at (the program's screenshot switch, the tests' pictures): 8-bit RGB,
// stored without compression.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <string>

namespace gdi {

// The PNG file of the bitmap's pixels, as they resolve to colours.
std::string EncodePng(const Bitmap& bmp);

} // namespace gdi
