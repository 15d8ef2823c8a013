// PNG files for previews that a person looks at: 8-bit RGB, no filtering, the image data in stored (uncompressed)
// deflate blocks. Plain and large, and readable by every viewer.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <string>

namespace pictures {

std::string EncodePng(const gdi::Bitmap& image);

} // namespace pictures
