// The LZRW decompressor and the compressed-stream reader on arbitrary bytes: a corrupt block or stream must give the
// read error, never a read or write outside the buffers; and whatever the compressor makes of the bytes must come
// back unchanged.
#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> out(kLMDChunkSize);
    try {
        LMDLZRWDecompress(bytes.first(std::min<size_t>(size, kLMDBlockSize)), out);
    } catch (const rtl::EReadError&) {
    }
    try {
        rtl::TMemoryStream source, dest;
        source.WriteBuffer(data, static_cast<int64_t>(size));
        source.SetPosition(0);
        LoadCompressedStream(source, dest);
    } catch (const rtl::EReadError&) {
    }
    std::span<const uint8_t> chunk = bytes.first(std::min<size_t>(size, kLMDChunkSize));
    std::vector<uint8_t> block(chunk.size() + 1);
    int length = LMDLZRWCompress(chunk, block);
    if (length < 1 || static_cast<size_t>(length) > chunk.size() + 1) std::abort();
    int produced = LMDLZRWDecompress(std::span<const uint8_t>(block.data(), static_cast<size_t>(length)), out);
    if (static_cast<size_t>(produced) != chunk.size() || !std::equal(chunk.begin(), chunk.end(), out.begin()))
        std::abort();
    return 0;
}
