// The LZRW block format, the compressed stream, the bitmap file image and the typed stream helpers, byte for byte,
// and what hostile or cut streams do.
#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The target has room for the source plus one flag byte, the most a block takes, because input
// that does not shrink is stored behind that byte. The call returns the bytes used, and the block
// is cut to that length so that tests can compare whole vectors.
Bytes Compress(const Bytes& source) {
    Bytes block(source.size() + 1);
    block.resize(static_cast<size_t>(LMDLZRWCompress(source, block)));
    return block;
}

// A block does not carry its unpacked size, so the output starts as a full chunk and is cut to the
// returned length afterwards. Blocks that unpack to more than kLMDChunkSize therefore have no room
// here, which the corrupt block test relies on.
Bytes Decompress(const Bytes& block) {
    Bytes out(kLMDChunkSize);
    out.resize(static_cast<size_t>(LMDLZRWDecompress(block, out)));
    return out;
}

// Text with repeats, as the library's stores hold: words from a small vocabulary, numbers and runs of blanks.
Bytes MixedText(size_t size, unsigned seed) {
    // The index below is random() % 8, so the modulus has to follow the number of words in this
    // list.
    static const char* words[] = {"draw ", "ticket ", "number ", "filter ", "wheel ", "6/49 ", "\r\n", "          "};
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size) {
        std::string w = random() % 4 == 0 ? std::to_string(random() % 50) + " " : words[random() % 8];
        out.insert(out.end(), w.begin(), w.end());
    }
    // The last word may run past the wanted size; cutting it makes the length exact.
    out.resize(size);
    return out;
}

Bytes Noise(size_t size, unsigned seed) {
    // This generator gives the same sequence for the same seed on every platform, so a size that
    // fails once fails again on the next run.
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<uint8_t>(random());
    return out;
}

// A block opens with 0x40 for packed or 0x80 for stored data. Packed data comes in groups of up to
// sixteen items behind a control word, high byte and high bit first, where a set bit marks a copy
// or a run and a clear bit a literal. A copy holds twelve bits of distance and four of length
// minus 3. For fifteen a, 0x4000 makes the second item a copy, and 00 1B means distance 1 and
// length 11 + 3 = 14, after one literal.
TEST(LMDLZRW, CompressesTheKnownExamplesByteForByte) {
    // A run starts with a zero byte, then has its length minus 16 in two bytes, high byte first,
    // and the repeated byte. So 00 00 is the shortest run, 16, and 0F EF is 4079 + 16 = 4095.
    // Fifteen equal bytes are too few for it and go out as a literal and a copy.
    struct Case {
        const char* name;
        Bytes source, block;
    } cases[] = {
        {"an empty chunk", {}, {0x80}},
        {"fifteen a", Bytes(15, 'a'), {0x40, 0x40, 0x00, 0x61, 0x00, 0x1B}},
        {"abc", Of("abc"), {0x80, 'a', 'b', 'c'}},
        {"sixteen a: one run", Bytes(16, 'a'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'a'}},
        {"a run of 4095 and a literal", Bytes(4096, 'z'), {0x40, 0x80, 0x00, 0x00, 0x0F, 0xEF, 'z', 'z'}},
        {"abcabcabc: literals and a copy of six at distance three",
         Of("abcabcabcx"),
         {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x33, 'x'}},
    };
    // Both directions are held against the constants, because a round trip alone would still pass
    // if packer and unpacker changed together and could no longer read older data.
    for (const Case& c : cases) {
        EXPECT_EQ(Compress(c.source), c.block) << c.name;
        EXPECT_EQ(Decompress(c.block), c.source) << c.name;
    }
}

TEST(LMDLZRW, RunsOfMoreThan4095BytesTakeOneItemEach) {
    Bytes source(10000, 7);
    // The last run has 10000 - 2 * 4095 = 1810 bytes, written as 1810 - 16 = 1794, which is
    // 0x0702.
    Bytes block = Compress(source);
    // Control word 0xE000 (three runs): 4095, 4095 and 1810 bytes.
    EXPECT_EQ(block, (Bytes{0x40, 0xE0, 0x00, 0, 0x0F, 0xEF, 7, 0, 0x0F, 0xEF, 7, 0, 0x07, 0x02, 7}));
    EXPECT_EQ(Decompress(block), source);
}

TEST(LMDLZRW, RoundTripsTextAndNoiseOfEverySize) {
    // The sizes sit beside the limits of the format: a copy reaches 15 + 3 = 18 bytes, a run 4095
    // and a chunk 32781. The pair 32767 and 32768 lies on either side of the signed 16-bit limit.
    for (size_t size : {1, 2, 3, 17, 18, 19, 100, 4095, 4096, 4097, 32767, 32768, 32781}) {
        for (const Bytes& source :
             {MixedText(size, static_cast<unsigned>(size)), Noise(size, static_cast<unsigned>(size))}) {
            Bytes block = Compress(source);
            ASSERT_LE(block.size(), source.size() + 1) << size;
            ASSERT_EQ(Decompress(block), source) << size;
        }
    }
    Bytes noise = Noise(1000, 3);
    EXPECT_EQ(Compress(noise).size(), 1001u) << "incompressible input is stored";
    EXPECT_EQ(Compress(noise)[0], 0x80);
    EXPECT_LT(Compress(MixedText(32781, 5)).size(), 20000u);
}

TEST(LMDLZRW, RefusesBuffersThatCannotHoldTheResult) {
    // Ten bytes may need eleven with the flag byte, so this target is one byte short.
    Bytes source(10, 'x'), small(10);
    EXPECT_THROW(LMDLZRWCompress(source, small), rtl::EInvalidArgument);
    // The target is large enough here, so the refusal comes from the source being one byte longer
    // than a chunk.
    Bytes big(kLMDChunkSize + 1), room(kLMDChunkSize + 2);
    EXPECT_THROW(LMDLZRWCompress(big, room), rtl::EInvalidArgument);
}

TEST(LMDLZRW, CorruptBlocksRaiseTheReadErrorInsteadOfReadingOrWritingOutside) {
    // The word 0x8000 makes the first item a copy, and 00 10 then asks for distance 1 before any
    // byte is written. Eight runs of 4095 give 32760 bytes and still fit the chunk of 32781; the
    // ninth would reach 36855. In the last block sixteen literals use up the control word, and the
    // single byte left is half of the next one.
    struct Case {
        const char* name;
        Bytes block;
    } cases[] = {
        {"no flag byte", {}},
        {"a compressed block without its control word", {0x40, 0x80}},
        {"a copy before the output's start", {0x40, 0x80, 0x00, 0x00, 0x10}},
        {"a copy cut after its first byte", {0x40, 0x80, 0x00, 0x01}},
        {"a run cut short", {0x40, 0x80, 0x00, 0x00, 0x01, 0x02}},
        {"a run beyond the chunk",
         {0x40, 0xFF, 0xFF, 0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a', 0,
          0x0F, 0xEF, 'a',  0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a', 0, 0x0F, 0xEF, 'a'}},
        {"a stored block longer than the chunk", Bytes(kLMDChunkSize + 2, 0x80)},
        {"a control word at the very end",
         {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x00}},
    };
    for (const Case& c : cases) EXPECT_THROW(Decompress(c.block), rtl::EReadError) << c.name;
}

// Shifting builds the bytes in a fixed order, so the expected values do not depend on the machine
// that runs the test.
std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

TEST(CompressedStream, LaysOutTheTotalAndOneBlockPerChunk) {
    {
        rtl::TStringStream source(""), dest;
        SaveCompressedStream(source, dest, 0);
        EXPECT_EQ(dest.Bytes(), Le32(0));
    }
    {
        rtl::TStringStream source(std::string(15, 'a')), dest("prefix");
        // Saving writes at the current position, so the stream has to be moved behind the prefix
        // first.
        dest.Seek(0, rtl::TSeekOrigin::soEnd);
        SaveCompressedStream(source, dest, 15);
        // The total counts each length field and block but not itself: 4 + 6 = 10. The explicit
        // size 6 is needed because the literal holds zero bytes and would otherwise end at the
        // first of them.
        EXPECT_EQ(dest.Bytes(), "prefix" + Le32(10) + Le32(6) + std::string("\x40\x40\x00\x61\x00\x1B", 6));
        EXPECT_EQ(dest.Position(), dest.Size());
    }
    {
        // One byte more than a chunk, which forces a second block.
        Bytes text = MixedText(32782, 9);
        rtl::TStringStream source(std::string(text.begin(), text.end())), dest;
        SaveCompressedStream(source, dest, 32782);
        const std::string& b = dest.Bytes();
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint8_t>(b[at + 3]) << 24);
        };
        // The total fills bytes 0 to 3 and the first length bytes 4 to 7. The first block starts
        // at 8, so the second length stands at 8 + first.
        uint32_t first = u32(4);
        uint32_t second = u32(8 + first);
        EXPECT_EQ(second, 2u) << "the last chunk holds the one byte left: a stored block";
        EXPECT_EQ(u32(0), first + 4 + second + 4);
        EXPECT_EQ(b.size(), 4 + first + 4 + second + 4);
        // Saving leaves the position behind the last block, so loading needs it set back.
        dest.SetPosition(0);
        rtl::TMemoryStream back;
        LoadCompressedStream(dest, back);
        EXPECT_EQ(back.Bytes(), std::string(text.begin(), text.end()));
    }
}

TEST(CompressedStream, ASourceThatEndsEarlyIsAReadErrorNotAnEndlessLoop) {
    rtl::TStringStream source("only ten b"), dest;
    EXPECT_THROW(SaveCompressedStream(source, dest, 100), rtl::EReadError);
}

TEST(CompressedStream, HostileTotalsAndLengthsAreReadErrors) {
    std::string block = std::string("\x40\x40\x00\x61\x00\x1B", 6);
    // Most cases keep the other fields plausible. Enough bytes follow the length 40000, so it
    // fails for exceeding the largest block, 32782. The sound six-byte block needs a total of 10
    // and is given 8. The corrupt block has a matching total, 4 + 5 = 9, so the refusal has to
    // come from unpacking it.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut inside the total", "\x01\x02"},
        {"a total beyond the stream", Le32(0x7FFFFFF0) + Le32(6) + block},
        {"a length beyond the largest block", Le32(200000) + Le32(40000) + std::string(200000, 'x')},
        {"a length of 0", Le32(4) + Le32(0)},
        {"a length beyond the total", Le32(8) + Le32(6) + block},
        {"a corrupt block", Le32(9) + Le32(5) + std::string("\x40\x80\x00\x00\x10", 5)},
    };
    for (const Case& c : cases) {
        rtl::TStringStream source(c.bytes);
        rtl::TMemoryStream dest;
        EXPECT_THROW(LoadCompressedStream(source, dest), rtl::EReadError) << c.name;
    }
    rtl::TStringStream negative(Le32(0xFFFFFFFF)); // a negative total holds no chunk
    rtl::TMemoryStream dest;
    LoadCompressedStream(negative, dest);
    EXPECT_EQ(dest.Size(), 0);
}

TEST(TypedStreams, LayOutValuesLittleEndian) {
    rtl::TMemoryStream s;
    // The expected bytes are FE FF FF FF for -2, 34 12 for the word, AB, a lone 00 for the empty
    // text, and 02 before "hi": 4 + 2 + 1 + 1 + 3 = 11.
    stWriteInteger(s, -2);
    stWriteWord(s, 0x1234);
    stWriteByte(s, 0xAB);
    stWriteString(s, "");
    stWriteString(s, "hi");
    EXPECT_EQ(s.Bytes(), std::string("\xFE\xFF\xFF\xFF\x34\x12\xAB\x00\x02hi", 11));
    s.SetPosition(0);
    EXPECT_EQ(stReadInteger(s), -2);
    EXPECT_EQ(stReadWord(s), 0x1234);
    EXPECT_EQ(stReadByte(s), 0xAB);
    EXPECT_EQ(stReadString(s), "");
    EXPECT_EQ(stReadString(s), "hi");
    EXPECT_THROW(stReadByte(s), rtl::EReadError);
    EXPECT_THROW(stReadInteger(s), rtl::EReadError);
    // The literal is in two parts because a, b and c are hex digits and would be taken into the
    // escape. The length byte promises five characters and three follow.
    rtl::TStringStream cut("\x05"
                           "abc");
    EXPECT_THROW(stReadString(cut), rtl::EReadError);
}

TEST(TypedStreams, ALongTextKeepsItsFirst255Bytes) {
    std::string text(300, 'x');
    // L is the last character that fits a one-byte length and M the first one dropped, so a limit
    // that is off by one shows. With the length byte the stream holds 1 + 255 = 256 bytes.
    text[254] = 'L';
    text[255] = 'M';
    rtl::TMemoryStream s;
    stWriteString(s, text);
    EXPECT_EQ(s.Size(), 256);
    s.SetPosition(0);
    EXPECT_EQ(stReadString(s), text.substr(0, 255));
}

TEST(TypedStreams, StringListsPlainAndCompressed) {
    rtl::TStringList lines{"first", "", "third line with words words words words"};
    for (bool compressed : {false, true}) {
        rtl::TMemoryStream s;
        stWriteStringList(s, lines, compressed);
        stWriteByte(s, 0x5A); // whatever follows stays readable
        // The plain form starts with the byte count of the list's text.
        if (!compressed) {
            EXPECT_EQ(s.Bytes().substr(0, 4), Le32(static_cast<uint32_t>(lines.Text().size())));
        }
        s.SetPosition(0);
        rtl::TStringList back;
        stReadStringList(s, back, compressed);
        EXPECT_EQ(back.Text(), lines.Text());
        EXPECT_EQ(stReadByte(s), 0x5A);
    }
    rtl::TStringStream hostile(Le32(0x40000000) + "abc");
    rtl::TStringList list;
    EXPECT_THROW(stReadStringList(hostile, list, false), rtl::EReadError);
    // A negative count is an error in the plain form, whereas a negative total in a compressed
    // stream loads nothing and raises no error.
    rtl::TStringStream negative(Le32(0xFFFFFFFF));
    EXPECT_THROW(stReadStringList(negative, list, false), rtl::EReadError);
}

// The colours depend on both column and row, so swapped axes, flipped rows or exchanged channels
// show up in a comparison. Pixel (1, 0) becomes RGB(40, 0, 20).
vcl::TBitmap* Picture(vcl::TBitmap& bmp) {
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            bmp.Canvas()->SetPixels(x, y, gdi::RGB(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256));
    return &bmp;
}

// Going through uint8_t matters where char is signed: a byte of 0x80 or more would otherwise fill
// the higher bits with ones.
uint32_t U32At(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                 static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint8_t>(b[at + 3]) << 24);
}

TEST(LMDBmpSaveDIBStream, WritesTheFileImageForEachColourCount) {
    vcl::TBitmap colour(5, 3, vcl::pf32bit);
    Picture(colour);
    vcl::TBitmap mono(9, 2, vcl::pf1bit);
    // The pixel offset is the file header of 14 bytes, the info header of 40 and four bytes for
    // each colour in the table, so 256 colours add 1024.
    struct Case {
        const char* name;
        vcl::TBitmap* bitmap;
        int colorCount;
        int bits;
        uint32_t offset;
    } cases[] = {
        {"32 bits with its own depth: 24 bits, no colour table", &colour, 0, 24, 54},
        {"a 256-colour request", &colour, 256, 8, 14 + 40 + 1024},
        {"a 16-colour request", &colour, 16, 4, 14 + 40 + 64},
        {"two colours", &colour, 2, 1, 14 + 40 + 8},
        {"a monochrome bitmap is always one bit", &mono, 256, 1, 14 + 40 + 8},
    };
    for (const Case& c : cases) {
        rtl::TMemoryStream s;
        // This byte shows two things: the image is written behind what the stream already holds,
        // and saving ends with the position at the stream's start, not at the image's.
        stWriteByte(s, 0);
        LMDBmpSaveDIBStream(s, *c.bitmap, c.colorCount);
        EXPECT_EQ(s.Position(), 0) << c.name;
        std::string b = s.Bytes().substr(1);
        const int w = c.bitmap->Width(), h = c.bitmap->Height();
        // Rows are padded to four bytes. Five pixels at 24 bits are 120 bits, and (120 + 31) / 32
        // = 4 words make 16 bytes; nine pixels at one bit take 4 bytes.
        const uint32_t rowBytes = (static_cast<uint32_t>(w) * c.bits + 31) / 32 * 4;
        EXPECT_EQ(b.substr(0, 2), "BM") << c.name;
        EXPECT_EQ(U32At(b, 2), b.size()) << c.name;
        EXPECT_EQ(U32At(b, 10), c.offset) << c.name;
        EXPECT_EQ(U32At(b, 14), 40u) << c.name;
        EXPECT_EQ(U32At(b, 18), static_cast<uint32_t>(w)) << c.name;
        EXPECT_EQ(U32At(b, 22), static_cast<uint32_t>(h)) << c.name;
        EXPECT_EQ(static_cast<uint8_t>(b[28]), c.bits) << c.name;
        EXPECT_EQ(U32At(b, 30), 0u) << c.name;
        EXPECT_EQ(U32At(b, 34), rowBytes * h) << c.name;
        EXPECT_EQ(b.size(), c.offset + rowBytes * h) << c.name;
    }
    // 24-bit rows are bottom-up, blue-green-red.
    rtl::TMemoryStream s;
    LMDBmpSaveDIBStream(s, colour, 0);
    const std::string& b = s.Bytes();
    gdi::COLORREF second = gdi::ColorToRGB(colour.Canvas()->Pixels(1, 0));
    ASSERT_EQ(second, gdi::RGB(40, 0, 20));
    size_t topRow = 54 + 2 * 16; // rows of 15 bytes padded to 16, the top row last
    EXPECT_EQ(static_cast<uint8_t>(b[topRow + 3]), 20);
    EXPECT_EQ(static_cast<uint8_t>(b[topRow + 4]), 0);
    EXPECT_EQ(static_cast<uint8_t>(b[topRow + 5]), 40);

    vcl::TBitmap none;
    rtl::TMemoryStream t;
    EXPECT_THROW(LMDBmpSaveDIBStream(t, none, 0), gdi::EInvalidGraphic);
}

TEST(TypedStreams, BitmapsComeBackWithTheirPixels) {
    vcl::TBitmap source(6, 4, vcl::pf24bit);
    Picture(source);
    for (bool compressed : {false, true}) {
        for (int colorCount : {-1, 0}) {
            rtl::TMemoryStream s;
            stWriteBitmap(s, source, compressed, colorCount);
            // Reading this marker back proves that the reader stops exactly at the end of the
            // image.
            stWriteByte(s, 0x5A);
            s.SetPosition(0);
            vcl::TBitmap back;
            stReadBitmap(s, back, compressed);
            EXPECT_EQ(stReadByte(s), 0x5A);
            ASSERT_EQ(back.Width(), 6);
            ASSERT_EQ(back.Height(), 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    EXPECT_EQ(back.Canvas()->Pixels(x, y), source.Canvas()->Pixels(x, y))
                        << compressed << " " << colorCount << " " << x << "," << y;
        }
    }
    // The plain path with a colour count writes a monochrome bitmap at the depth asked for; the compressed path
    // keeps the one-bit rule.
    vcl::TBitmap mono(8, 8, vcl::pf1bit);
    rtl::TMemoryStream plain, packed;
    stWriteBitmap(plain, mono, false, 256);
    // The plain form puts a four-byte length before the image, so the depth field at byte 28 of
    // the image is found at 32. The unpacked image below has no such prefix.
    EXPECT_EQ(static_cast<uint8_t>(plain.Bytes()[4 + 28]), 8);
    stWriteBitmap(packed, mono, true, 256);
    packed.SetPosition(0);
    rtl::TMemoryStream image;
    LoadCompressedStream(packed, image);
    EXPECT_EQ(static_cast<uint8_t>(image.Bytes()[28]), 1);

    rtl::TStringStream hostile(Le32(0x7FFFFFFF) + "BM");
    vcl::TBitmap target;
    EXPECT_THROW(stReadBitmap(hostile, target, false), rtl::EReadError);
}

} // namespace
