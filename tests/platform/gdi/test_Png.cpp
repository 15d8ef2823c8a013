// The PNG files tests and tools save for a person to look at: valid files of the picture's pixels.
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gdi::testing {
namespace {

TEST(Png, WritesTheRowsWithTheStandardChecksums) {
    Bitmap image(2, 2, 24);
    image.SetPixel(0, 0, RGB(255, 0, 0));
    image.SetPixel(1, 0, RGB(0, 255, 0));
    image.SetPixel(0, 1, RGB(0, 0, 255));
    image.SetPixel(1, 1, RGB(255, 255, 255));
    // Signature; IHDR 2 x 2, 8-bit RGB, and its CRC; IDAT: a zlib stream of one stored block holding the two rows
    // (each led by filter type 0), then their Adler-32; IEND.
    const std::string expected(
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A"
        "\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xFD\xD4\x9A\x73"
        "\x00\x00\x00\x19\x49\x44\x41\x54\x78\x01\x01\x0E\x00\xF1\xFF"
        "\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x1F\xEE\x05\xFB\xDE\xDD\xEC\x2B"
        "\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
        82);
    EXPECT_TRUE(EncodePng(image) == expected);
}

TEST(Png, SplitsLargeImagesIntoStoredBlocksOfAtMost65535Bytes) {
    Bitmap image(160, 160, 24); // 160 rows of 481 bytes: two blocks
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) image.SetPixel(x, y, RGB(x, y, (x + y) & 0xFF));
    std::string png = EncodePng(image);
    // The IDAT chunk follows the signature and the IHDR chunk.
    ASSERT_EQ(png.substr(37, 4), "IDAT");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    std::string zlib = png.substr(41, be32(33));
    ASSERT_EQ(zlib.substr(0, 2), "\x78\x01");
    std::string rows;
    std::vector<size_t> blocks;
    size_t at = 2;
    for (bool last = false; !last;) {
        ASSERT_LT(at + 5, zlib.size());
        unsigned char head = static_cast<unsigned char>(zlib[at]);
        last = head & 1;
        ASSERT_EQ(head >> 1, 0) << "a stored block";
        size_t len = static_cast<unsigned char>(zlib[at + 1]) | static_cast<unsigned char>(zlib[at + 2]) << 8;
        size_t nlen = static_cast<unsigned char>(zlib[at + 3]) | static_cast<unsigned char>(zlib[at + 4]) << 8;
        ASSERT_EQ(len ^ 0xFFFF, nlen);
        rows += zlib.substr(at + 5, len);
        blocks.push_back(len);
        at += 5 + len;
    }
    EXPECT_EQ(at + 4, zlib.size()); // the Adler-32 ends the stream
    EXPECT_EQ(blocks, (std::vector<size_t>{65535, 160 * 481 - 65535}));
    ASSERT_EQ(rows.size(), 160u * 481u);
    for (int y : {0, 100, 159})
        for (int x : {0, 77, 159}) {
            size_t p = static_cast<size_t>(y) * 481;
            ASSERT_EQ(rows[p], '\0') << "filter type of row " << y;
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 1 + 3 * x]), x);
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 2 + 3 * x]), y);
            EXPECT_EQ(static_cast<unsigned char>(rows[p + 3 + 3 * x]), (x + y) & 0xFF);
        }
}

} // namespace
} // namespace gdi::testing
