// The LZRW compressor, the compressed stream, the bitmap file image and the typed stream helpers
// (see LMDStreamUtils.h).
#include "controls/LMDStreamUtils.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Shared exit for malformed or short input found by the checks in this code. Being [[noreturn]],
// it lets the code after a check rely on the check having passed.
[[noreturn]] void Stream_ReadError() {
    throw rtl::EReadError(rtl::msg::SReadError);
}

int64_t Stream_Remaining(rtl::TStream& stream) {
    return stream.Size() - stream.Position();
}

} // namespace

// ---- the block compressor ------------------------------------------------------------------------------------------

int LMDLZRWCompress(std::span<const uint8_t> Source, std::span<uint8_t> Dest) {
    // The result is at most N + 1 bytes: a compressed form is kept only when it is no longer than
    // the source, otherwise the block is stored behind one flag byte. Dest must have room for that
    // worst case before any work starts.
    const int n = static_cast<int>(Source.size());
    if (Source.size() > static_cast<size_t>(kLMDChunkSize) || Dest.size() < Source.size() + 1)
        throw rtl::EInvalidArgument("LZRW Error!");
    const uint8_t* src = Source.data();
    // The attempt may run up to five bytes past N before it gives way to a stored block, so it is made here.
    std::array<uint8_t, kLMDChunkSize + 8> out;
    // Maps a 12-bit hash of three bytes to the latest position at which an item with that hash was
    // tried; -1 marks an unused slot.
    std::array<int16_t, 4096> table;
    table.fill(-1);

    // The first byte tells the decompressor the kind of block: 0x40 here for compressed, 0x80
    // below for stored.
    out[0] = 0x40;
    // x is the next source byte, y the next free output byte and z the place reserved for the
    // current control word. Output starts at 3, after the flag byte and the first control word, so
    // a source under three bytes skips the loop and ends up stored.
    int x = 0, y = 3, z = 1, items = 0;
    uint32_t control = 0;
    while (x < n && y <= n) {
        // A control word covers 16 items, one bit each. It is written out when a seventeenth item
        // is about to start, so a block whose last group is exactly full does not end in an empty
        // control word, which the decompressor would reject.
        if (items > 15) {
            out[z] = static_cast<uint8_t>(control >> 8);
            out[z + 1] = static_cast<uint8_t>(control);
            z = y;
            y += 2;
            items = 0;
        }
        // The cap of 4095 keeps run - 16 at or below 4079 (0x0FEF), so the upper four bits of its
        // high byte stay zero. The decompressor relies on that to tell a run from a copy.
        int run = 1;
        while (x + run < n && src[x + run] == src[x] && run < 4095) ++run;
        // A run takes four bytes: zero, the count less 16 in two bytes, and the repeated byte.
        // Twenty equal bytes give 0, 0, 4 and the byte; with the flag and the control word 0x80
        // 0x00 the whole block is 7 bytes.
        if (run >= 16) {
            out[y] = 0;
            out[y + 1] = static_cast<uint8_t>((run - 16) >> 8);
            out[y + 2] = static_cast<uint8_t>(run - 16);
            out[y + 3] = src[x];
            y += 4;
            x += run;
            control = (control << 1 | 1) & 0xFFFF;
        } else {
            // One probe of the hash table. Fewer than three bytes left can never match, so the bytes after the
            // source are not looked at.
            int length = 0, from = -1;
            if (x + 2 < n) {
                // The mask keeps the index inside the 4096 entries. Different triples may share a
                // slot, which is harmless because the bytes themselves are compared before a match
                // is accepted.
                uint32_t h = ((((uint32_t{src[x]} * 16) ^ src[x + 1]) * 16 ^ src[x + 2]) * 40543u >> 4) & 0x0FFF;
                from = table[h]; // a position of 32768 or more was stored negative and never matches
                table[h] = static_cast<int16_t>(x);
                // The distance must fit 12 bits and the length, 3 to 18, is stored less 3 in four
                // bits. The match may run past x into bytes it is itself producing; the
                // decompressor copies such overlaps byte by byte.
                if (from != -1 && x - from < 4096)
                    while (length < 18 && x + length < n && src[x + length] == src[from + length]) ++length;
            }
            if (length >= 3) {
                // Distance in the upper 12 bits, length less 3 in the lower four: distance 5 and
                // length 4 give 5 * 16 + 1 = 81, written as 0x00 0x51. The distance is at least 1,
                // so this cannot be mistaken for a run.
                int v = (x - from) * 16 + (length - 3);
                out[y] = static_cast<uint8_t>(v >> 8);
                out[y + 1] = static_cast<uint8_t>(v);
                y += 2;
                x += length;
                control = (control << 1 | 1) & 0xFFFF;
            } else {
                // A literal is copied as it is and marked by a 0 bit; runs and copies share the 1
                // bit.
                out[y++] = src[x++];
                control = (control << 1) & 0xFFFF;
            }
        }
        ++items;
    }
    // Moves the bits of a partly filled group up so that the first item's flag is in bit 15, where
    // the decompressor starts. With three items the shift is 13.
    control = items == 0 ? 0 : (control << (16 - items)) & 0xFFFF;
    out[z] = static_cast<uint8_t>(control >> 8);
    out[z + 1] = static_cast<uint8_t>(control);
    // The loop also stops once the output outgrows the source, perhaps with source bytes left
    // over, so this test must come before the attempt is used. When it fails, the whole source has
    // been consumed.
    if (y > n) {
        Dest[0] = 0x80;
        if (n > 0) std::memcpy(Dest.data() + 1, src, static_cast<size_t>(n));
        return n + 1;
    }
    std::memcpy(Dest.data(), out.data(), static_cast<size_t>(y));
    return y;
}

// Returns the number of bytes produced. Lengths and distances come from the input, so each is
// checked against the block or against Dest before it is used.
int LMDLZRWDecompress(std::span<const uint8_t> Block, std::span<uint8_t> Dest) {
    const int n = static_cast<int>(Block.size());
    const int room = static_cast<int>(Dest.size());
    const uint8_t* b = Block.data();
    uint8_t* out = Dest.data();
    if (n == 0) Stream_ReadError();
    if (b[0] == 0x80) {
        if (n - 1 > room) Stream_ReadError();
        std::copy(b + 1, b + n, out);
        return n - 1;
    }
    // A compressed block needs at least its flag byte and one control word.
    if (n < 3) Stream_ReadError();
    int x = 3, y = 0, bitsLeft = 16;
    uint32_t control = uint32_t{b[1]} << 8 | b[2];
    while (x < n) {
        if (bitsLeft == 0) {
            if (x + 1 >= n) Stream_ReadError();
            control = uint32_t{b[x]} << 8 | b[x + 1];
            x += 2;
            bitsLeft = 16;
            if (x >= n) Stream_ReadError(); // a control word is only written before an item
        }
        if ((control & 0x8000) == 0) {
            if (y >= room) Stream_ReadError();
            out[y++] = b[x++];
        } else {
            if (x + 1 >= n) Stream_ReadError();
            // Reverses the packing of the compressor: 0x00 0x51 gives distance 0 * 16 + 5 = 5 and,
            // further down, length 1 + 3 = 4. Distance 0 marks a run, whose item is four bytes
            // instead of two.
            int distance = b[x] * 16 + (b[x + 1] >> 4);
            if (distance == 0) {
                if (x + 3 >= n) Stream_ReadError();
                int count = b[x + 1] * 256 + b[x + 2] + 16;
                if (count > room - y) Stream_ReadError();
                std::fill(out + y, out + y + count, b[x + 3]);
                y += count;
                x += 4;
            } else {
                int length = (b[x + 1] & 15) + 3;
                // A copy may not reach back before the start of the output, nor run past the end
                // of Dest.
                if (distance > y || length > room - y) Stream_ReadError();
                // memcpy needs separate ranges, which holds only when the distance is at least the
                // length. Otherwise the bytes must go one at a time: distance 2 and length 5 after
                // "ab" append "ababa".
                if (distance >= length) {
                    std::memcpy(out + y, out + y - distance, static_cast<size_t>(length));
                    y += length;
                } else {
                    for (int i = 0; i < length; ++i, ++y) out[y] = out[y - distance]; // an overlap repeats itself
                }
                x += 2;
            }
        }
        // Brings the next item's flag into bit 15. Unused bits of the last control word are not
        // looked at, because the loop ends with the input.
        control = (control << 1) & 0xFFFF;
        --bitsLeft;
    }
    return y;
}

// ---- the compressed stream -----------------------------------------------------------------------------------------

void SaveCompressedStream(rtl::TStream& Source, rtl::TStream& Dest, int64_t Count) {
    // Dest must be seekable, since the total is filled in afterwards at this position.
    const int64_t start = Dest.Position();
    stWriteInteger(Dest, 0); // the total, written when known
    std::vector<uint8_t> chunk(kLMDChunkSize), block(kLMDBlockSize);
    int64_t total = 0;
    while (Count > 0) {
        // A read may return less than asked for; whatever arrives becomes a block of its own. A
        // source that ends before Count bytes is an error.
        int64_t got = Source.Read(chunk.data(), std::min<int64_t>(Count, kLMDChunkSize));
        if (got <= 0) Stream_ReadError();
        int length = LMDLZRWCompress({chunk.data(), static_cast<size_t>(got)}, block);
        stWriteInteger(Dest, length);
        Dest.WriteBuffer(block.data(), length);
        // The total includes the 4-byte length before each block but not the total field itself:
        // one 7-byte block gives 11, and 15 bytes are written in all.
        total += length + 4;
        Count -= got;
    }
    const int64_t end = Dest.Position();
    Dest.SetPosition(start);
    stWriteInteger(Dest, static_cast<int32_t>(total));
    Dest.SetPosition(end);
}

void LoadCompressedStream(rtl::TStream& Source, rtl::TStream& Dest) {
    int64_t total = stReadInteger(Source);
    if (total > Stream_Remaining(Source)) Stream_ReadError();
    std::vector<uint8_t> block, chunk;
    while (total > 0) {
        int32_t length = stReadInteger(Source);
        // The length is checked against the buffer before anything is read into it, and against
        // the total so that blocks and their length fields add up to it exactly. The loop then
        // ends at zero, leaving Source just after the last block.
        if (length < 1 || length > kLMDBlockSize || length + 4 > total || length > Stream_Remaining(Source))
            Stream_ReadError();
        block.resize(kLMDBlockSize);
        chunk.resize(kLMDChunkSize);
        Source.ReadBuffer(block.data(), length);
        int produced = LMDLZRWDecompress({block.data(), static_cast<size_t>(length)}, chunk);
        Dest.WriteBuffer(chunk.data(), produced);
        total -= length + 4;
    }
}

// ---- the bitmap file image -----------------------------------------------------------------------------------------

namespace {

// Low byte first, as the bitmap file format requires, whatever the byte order of the machine.
void Stream_PutU16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Stream_PutU32(std::string& s, uint32_t v) {
    Stream_PutU16(s, v & 0xFFFF);
    Stream_PutU16(s, v >> 16);
}

// Picks the smallest of 1, 4, 8 and 24 bits that holds the colours: 16 colours give 4 bits, 17
// give 8, 257 give 24. A count of zero or less keeps the bitmap's own depth, except that 16 and 32
// bits become 24.
int Stream_DepthFor(int colorCount, int ownDepth) {
    if (colorCount <= 0) return ownDepth == 16 || ownDepth == 32 ? 24 : ownDepth;
    if (colorCount <= 2) return 1;
    if (colorCount <= 16) return 4;
    if (colorCount <= 256) return 8;
    return 24;
}

// The file image; MonochromeRule writes a monochrome bitmap with one bit whatever the colour count says.
void Stream_WriteDIBImage(rtl::TStream& stream, vcl::TBitmap& bitmap, int colorCount, bool monochromeRule) {
    const gdi::Bitmap* image = bitmap.Handle();
    if (!image) throw gdi::EInvalidGraphic(gdi::msg::SInvalidBitmap);
    if (monochromeRule && image->IsMonochrome()) colorCount = 2;
    const int bits = Stream_DepthFor(colorCount, image->BitsPerPixel());
    // Owns the converted copy that image then points to, so it must live until the rows have been
    // written.
    std::unique_ptr<gdi::Bitmap> converted;
    if (image->BitsPerPixel() != bits) {
        converted = image->Converted(bits);
        image = converted.get();
    }
    const int width = image->Width(), height = image->Height();
    // Four bytes per colour and 2^bits colours: 8, 64 or 1024 bytes for 1, 4 or 8 bits.
    const uint32_t tableSize = bits <= 8 ? 4u << bits : 0;
    const uint32_t headerLength = 40 + tableSize;
    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, rounded up
    // to 8 units of 32 bits, or 32 bytes.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
    const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);

    std::string out = "BM";
    Stream_PutU32(out, 14 + headerLength + imageSize);
    Stream_PutU32(out, 0);
    Stream_PutU32(out, 14 + headerLength);
    Stream_PutU32(out, 40);
    Stream_PutU32(out, static_cast<uint32_t>(width));
    Stream_PutU32(out, static_cast<uint32_t>(height)); // positive: bottom-up rows
    Stream_PutU16(out, 1);
    Stream_PutU16(out, static_cast<uint32_t>(bits));
    Stream_PutU32(out, 0); // uncompressed
    Stream_PutU32(out, imageSize);
    for (int i = 0; i < 4; ++i) Stream_PutU32(out, 0); // resolutions, colours used and important
    if (bits <= 8) {
        const auto& colors = image->ColorTable();
        // Zero colours used in the header means a full table, so all 2^bits entries are written,
        // black where the bitmap has fewer. Entries are in blue, green, red order with a zero byte
        // after them.
        for (uint32_t i = 0; i < (1u << bits); ++i) {
            gdi::COLORREF c = i < colors.size() ? colors[i] : 0;
            out += static_cast<char>(gdi::GetBValue(c));
            out += static_cast<char>(gdi::GetGValue(c));
            out += static_cast<char>(gdi::GetRValue(c));
            out += '\0';
        }
    }
    for (int y = height - 1; y >= 0; --y) out.append(reinterpret_cast<const char*>(image->ScanLine(y)), rowBytes);
    stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

} // namespace

void LMDBmpSaveDIBStream(rtl::TStream& Stream, vcl::TBitmap& Bitmap, int ColorCount) {
    Stream_WriteDIBImage(Stream, Bitmap, ColorCount, true);
    // Leaves the stream at its very beginning, even when the image was written further in.
    Stream.SetPosition(0);
}

// ---- typed stream helpers ------------------------------------------------------------------------------------------

void stWriteInteger(rtl::TStream& Stream, int32_t Value) {
    uint8_t b[4];
    // Shifting the unsigned form gives the two's complement bytes, low byte first: -2 is written
    // as FE FF FF FF.
    auto v = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    Stream.WriteBuffer(b, 4);
}

void stWriteWord(rtl::TStream& Stream, uint16_t Value) {
    uint8_t b[2] = {static_cast<uint8_t>(Value), static_cast<uint8_t>(Value >> 8)};
    Stream.WriteBuffer(b, 2);
}

void stWriteByte(rtl::TStream& Stream, uint8_t Value) {
    Stream.WriteBuffer(&Value, 1);
}

void stWriteString(rtl::TStream& Stream, std::string_view Value) {
    // The length has one byte, so text beyond 255 bytes is cut off; the limit counts bytes, not
    // characters.
    const auto length = static_cast<uint8_t>(std::min<size_t>(Value.size(), 255));
    stWriteByte(Stream, length);
    Stream.WriteBuffer(Value.data(), length);
}

int32_t stReadInteger(rtl::TStream& Stream) {
    uint8_t b[4];
    Stream.ReadBuffer(b, 4);
    // The bytes are widened to unsigned before shifting, so a top byte of 128 or more does not
    // shift into the sign bit of an int.
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

uint16_t stReadWord(rtl::TStream& Stream) {
    uint8_t b[2];
    Stream.ReadBuffer(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint8_t stReadByte(rtl::TStream& Stream) {
    uint8_t b;
    Stream.ReadBuffer(&b, 1);
    return b;
}

std::string stReadString(rtl::TStream& Stream) {
    std::string s(stReadByte(Stream), '\0');
    Stream.ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
    return s;
}

namespace {

// A 4-byte length and that many bytes; a length the rest of the stream cannot hold is a read error.
std::string Stream_ReadSizedBlock(rtl::TStream& stream) {
    int32_t length = stReadInteger(stream);
    // Checked before the string is allocated, so a damaged length cannot ask for more memory than
    // the stream has bytes left.
    if (length < 0 || length > Stream_Remaining(stream)) Stream_ReadError();
    std::string data(static_cast<size_t>(length), '\0');
    stream.ReadBuffer(data.data(), length);
    return data;
}

void Stream_WriteSizedBlock(rtl::TStream& stream, std::string_view data) {
    stWriteInteger(stream, static_cast<int32_t>(data.size()));
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

void Stream_WriteCompressed(rtl::TStream& stream, std::string_view data) {
    rtl::TStringStream source(data);
    SaveCompressedStream(source, stream, static_cast<int64_t>(data.size()));
}

std::string Stream_ReadCompressed(rtl::TStream& stream) {
    rtl::TMemoryStream data;
    LoadCompressedStream(stream, data);
    return data.Bytes();
}

} // namespace

void stWriteStringList(rtl::TStream& Stream, const rtl::TStrings& List, bool Compressed) {
    // The list travels as one text, so its items come back as SetText splits that text.
    const std::string text = List.Text();
    if (Compressed)
        Stream_WriteCompressed(Stream, text);
    else
        Stream_WriteSizedBlock(Stream, text);
}

void stReadStringList(rtl::TStream& Stream, rtl::TStrings& List, bool Compressed) {
    // Nothing in the data says which form was written, so Compressed must have the same value as
    // in the writing call.
    List.SetText(Compressed ? Stream_ReadCompressed(Stream) : Stream_ReadSizedBlock(Stream));
}

void stWriteBitmap(rtl::TStream& Stream, vcl::TBitmap& Bitmap, bool Compressed, int ColorCount) {
    // A ColorCount of -1 means the bitmap's own saved form. Uncompressed, it goes straight into
    // Stream without a copy in memory, which requires Stream to be seekable.
    if (!Compressed && ColorCount == -1) {
        // The length is written back once the bitmap has saved itself.
        const int64_t at = Stream.Position();
        stWriteInteger(Stream, 0);
        Bitmap.SaveToStream(Stream);
        const int64_t end = Stream.Position();
        Stream.SetPosition(at);
        // The length leaves out its own four bytes, matching what Stream_ReadSizedBlock expects.
        stWriteInteger(Stream, static_cast<int32_t>(end - at - 4));
        Stream.SetPosition(end);
        return;
    }
    rtl::TMemoryStream image;
    // With a colour count, Compressed also switches on the monochrome rule: a monochrome bitmap
    // with a count of 256 is written with 1 bit when compressed, but with 8 bits when not.
    if (ColorCount == -1)
        Bitmap.SaveToStream(image);
    else
        Stream_WriteDIBImage(image, Bitmap, ColorCount, Compressed);
    if (Compressed)
        Stream_WriteCompressed(Stream, image.Bytes());
    else
        Stream_WriteSizedBlock(Stream, image.Bytes());
}

void stReadBitmap(rtl::TStream& Stream, vcl::TBitmap& Bitmap, bool Compressed) {
    // The whole block is taken from Stream first, so Stream ends just after it however much of the
    // image the bitmap reads.
    rtl::TStringStream image(Compressed ? Stream_ReadCompressed(Stream) : Stream_ReadSizedBlock(Stream));
    Bitmap.LoadFromStream(image);
}
