// PNG files of what a test drew (see Png.h).
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gdi::testing {

// Chooses the folder for test pictures, creates it and writes encoded bitmaps there. An unset or
// empty variable selects the default folder, and a failed creation does not throw here.
std::string TestPngPath(std::string_view name) {
    const char* dir = std::getenv("MORVENNA_PNG_DIR");
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("png");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / (std::string(name) + ".png")).string();
}

std::string SaveTestPng(const Bitmap& bmp, std::string_view name) {
    const std::filesystem::path path = TestPngPath(name);
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = EncodePng(bmp);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may reach the disk only now, and a failure
    // then sets the stream's state.
    out.close();
    EXPECT_TRUE(out) << "cannot write " << path;
    return path.string();
}

} // namespace gdi::testing
