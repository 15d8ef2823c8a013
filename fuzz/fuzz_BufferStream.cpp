// The buffer stream and the typed stream readers on arbitrary bytes: a cut or hostile stream must give the read
// error (never a crash, or an allocation for a count the stream cannot hold). And a buffer made of the bytes, cut
// into items, must save and load back item for item.
#include "controls/LMDBuffer.h"
#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void BufferStreamFuzz_LoadArbitrary(const uint8_t* data, size_t size) {
    rtl::TMemoryStream input;
    input.WriteBuffer(data, static_cast<int64_t>(size));
    input.SetPosition(0);
    TLMDDynLIFOBuffer buffer;
    try {
        buffer.LoadFromStream(input);
    } catch (const rtl::EReadError&) {
    }
    input.SetPosition(0);
    try {
        rtl::TStringList list;
        stReadStringList(input, list, size % 2 == 0);
        stReadString(input);
        stReadWord(input);
    } catch (const rtl::EReadError&) {
    }
}

// Items of the bytes: each byte of the data says how long the next item is (0 to 15 bytes).
void BufferStreamFuzz_RoundTrip(const uint8_t* data, size_t size) {
    std::vector<std::string> items;
    for (size_t at = 0; at < size;) {
        size_t length = std::min<size_t>(data[at] % 16, size - at - 1);
        items.emplace_back(reinterpret_cast<const char*>(data + at + 1), length);
        at += 1 + length;
    }
    TLMDDynLIFOBuffer buffer;
    auto sizeOf = [](vcl::TObject*, void* item, int& s) {
        s = item ? static_cast<int>(static_cast<const uint8_t*>(item)[0]) : 0;
    };
    // Each block carries its length in its first byte, so the size event can tell it.
    for (const std::string& text : items) {
        auto* block = static_cast<uint8_t*>(std::malloc(text.size() + 1));
        block[0] = static_cast<uint8_t>(text.size() + 1);
        std::memcpy(block + 1, text.data(), text.size());
        buffer.Put(block);
    }
    buffer.OnItemSize = sizeOf;
    rtl::TMemoryStream stream;
    buffer.SaveToStream(stream);
    stream.SetPosition(0);
    TLMDDynLIFOBuffer loaded;
    loaded.LoadFromStream(stream);
    if (loaded.ItemCount() != static_cast<int>(items.size())) std::abort();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* block = static_cast<uint8_t*>(loaded.Get());
        if (!block || block[0] != it->size() + 1 || std::memcmp(block + 1, it->data(), it->size()) != 0) std::abort();
        std::free(block);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferStreamFuzz_LoadArbitrary(data, size);
    BufferStreamFuzz_RoundTrip(data, size);
    return 0;
}
