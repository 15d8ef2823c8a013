// The library's stream formats: the LZRW block compressor and decompressor, the compressed stream built on them,
// the device-independent bitmap file image, and the typed stream helpers through which the containers and lists
// write their data. These formats are stored in form descriptions and files, so every byte of them is fixed.
//
// Compressed block (at most one byte longer than its input), byte 0 the flag:
//   0x80 stored: the input bytes follow unchanged.
//   0x40 compressed: groups of a 16-bit control word (high byte first) and up to 16 items; bit 15 describes the
//        first item: 0 a literal byte, 1 a copy or a run. A copy is two bytes (high first) holding
//        distance * 16 + (length - 3), distance 1 to 4095 back in the output, length 3 to 18. A run is four bytes:
//        0, the count - 16 (high byte first, count 16 to 4095), the byte to repeat.
// Compressed stream (32-bit little-endian integers): the total of all chunks (4 + block length each), then per
// chunk its block length and its block. Every chunk but the last holds 32781 source bytes.
#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/System.h"

#include <cstdint>
#include <span>
#include <string>

namespace rtl {
class TStream;
class TStrings;
} // namespace rtl

VCL_ENUM(TLMDCompressionType, ctLZRW)

// A work block holds one chunk: up to 32781 source bytes, or a compressed block of up to 32782 bytes.
using TBufferIndex = int;
inline constexpr int kLMDChunkSize = 32781;
inline constexpr int kLMDBlockSize = kLMDChunkSize + 1;

// Compresses Source (at most kLMDChunkSize bytes) into Dest (room for at least Source.size() + 1 bytes) and returns
// the block length. Raises rtl::EInvalidArgument for a larger source or a smaller destination.
int LMDLZRWCompress(std::span<const uint8_t> Source, std::span<uint8_t> Dest);
// Decompresses a block into Dest and returns the output length. A block that is not one the compressor can make (a
// copy reaching before the output's start, items cut off, output longer than Dest) raises rtl::EReadError: the
// decompressor never reads outside the block or writes outside Dest.
int LMDLZRWDecompress(std::span<const uint8_t> Block, std::span<uint8_t> Dest);

// Writes a compressed stream of the next Count bytes of Source at Dest's position, leaving Dest after it. A source
// that ends before Count bytes raises rtl::EReadError (what was written so far stays).
void SaveCompressedStream(rtl::TStream& Source, rtl::TStream& Dest, int64_t Count);
// Reads one compressed stream from Source and appends the decompressed bytes at Dest's position. Counts and lengths
// that the rest of Source cannot hold raise rtl::EReadError before anything is allocated for them.
void LoadCompressedStream(rtl::TStream& Source, rtl::TStream& Dest);

// Writes Bitmap as a bitmap file image (bottom-up rows, a colour table for 1, 4 and 8 bits per pixel) and moves the
// stream back to its position 0. ColorCount chooses the depth: 0 the bitmap's own (16 and 32 bits are written as
// 24), 2 one bit, 16 four bits, 256 eight bits; other counts the smallest of those depths that holds them. A
// monochrome bitmap is always written with one bit. A bitmap without an image raises "Bitmap image is not valid".
void LMDBmpSaveDIBStream(rtl::TStream& Stream, vcl::TBitmap& Bitmap, int ColorCount);

// ---- typed stream helpers (little-endian; reads past the end raise rtl::EReadError) -------------------------------

void stWriteInteger(rtl::TStream& Stream, int32_t Value);
void stWriteWord(rtl::TStream& Stream, uint16_t Value);
void stWriteByte(rtl::TStream& Stream, uint8_t Value);
// A length byte and the text; a text longer than 255 bytes is written as its first 255 bytes.
void stWriteString(rtl::TStream& Stream, std::string_view Value);
int32_t stReadInteger(rtl::TStream& Stream);
uint16_t stReadWord(rtl::TStream& Stream);
uint8_t stReadByte(rtl::TStream& Stream);
std::string stReadString(rtl::TStream& Stream);

// The list's text (each line ended by CR LF), as a compressed stream or as a 4-byte length and the text.
void stWriteStringList(rtl::TStream& Stream, const rtl::TStrings& List, bool Compressed);
void stReadStringList(rtl::TStream& Stream, rtl::TStrings& List, bool Compressed);
// The bitmap's own file image (ColorCount -1) or LMDBmpSaveDIBStream's, as a compressed stream or as a 4-byte length
// and the image.
void stWriteBitmap(rtl::TStream& Stream, vcl::TBitmap& Bitmap, bool Compressed, int ColorCount);
void stReadBitmap(rtl::TStream& Stream, vcl::TBitmap& Bitmap, bool Compressed);
