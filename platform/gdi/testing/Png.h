// PNG files of what a test drew, in a folder a person looks at (the encoder is the drawing layer's, Png.h).
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Png.h"

#include <string>
#include <string_view>

namespace gdi::testing {

using gdi::EncodePng;
// Writes the bitmap as <folder>/<Name>.png, the folder being $MORVENNA_PNG_DIR or else "png" in the working directory
// (the test's build folder under ctest); returns the path. A file that cannot be written fails the running test.
std::string SaveTestPng(const Bitmap& bmp, std::string_view name);
// Where SaveTestPng puts the picture of that name (the folder is made), for pictures written by other means.
std::string TestPngPath(std::string_view name);

} // namespace gdi::testing
