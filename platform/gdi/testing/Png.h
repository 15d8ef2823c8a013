// PNG files of surfaces, so that a person can look at what a test drew: 8-bit RGB, stored without compression
// (the files are small pictures made for looking at, not for keeping).
#pragma once

#include "platform/gdi/Bitmap.h"

#include <string>
#include <string_view>

namespace gdi::testing {

// The PNG file of the bitmap's pixels, as they resolve to colours.
std::string EncodePng(const Bitmap& bmp);
// Writes it as <folder>/<Name>.png, the folder being $MORVENNA_PNG_DIR or else "png" in the working directory (the
// test's build folder under ctest); returns the path. A file that cannot be written fails the running test.
std::string SaveTestPng(const Bitmap& bmp, std::string_view name);

} // namespace gdi::testing
