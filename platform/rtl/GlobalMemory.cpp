// Memory blocks by handle (GlobalMemory.h).
#include "platform/rtl/GlobalMemory.h"

#include "platform/rtl/LargePages.h"

#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace rtl {

struct GlobalBlock {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

namespace {

std::unordered_map<GlobalBlock*, std::unique_ptr<GlobalBlock>>& GlobalMemory_Blocks() {
    static std::unordered_map<GlobalBlock*, std::unique_ptr<GlobalBlock>> blocks;
    return blocks;
}

GlobalBlock* GlobalMemory_Live(HGLOBAL block) {
    auto& blocks = GlobalMemory_Blocks();
    auto it = blocks.find(block);
    return it == blocks.end() ? nullptr : it->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(unsigned, size_t bytes) {
    try {
        auto block = std::make_unique<GlobalBlock>();
        // A large block (a long copy read from the clipboard) is zeroed page by page: large pages make that cheap.
        block->bytes.reserve(bytes);
        AdviseLargePages(block->bytes.data(), bytes);
        block->bytes.resize(bytes);
        GlobalBlock* h = block.get();
        GlobalMemory_Blocks().emplace(h, std::move(block));
        return h;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL block) {
    GlobalBlock* b = GlobalMemory_Live(block);
    if (!b) return nullptr;
    ++b->locks;
    // A block of no bytes still has an address.
    return b->bytes.empty() ? static_cast<void*>(b) : static_cast<void*>(b->bytes.data());
}

bool GlobalUnlock(HGLOBAL block) {
    GlobalBlock* b = GlobalMemory_Live(block);
    if (!b || b->locks == 0) return false;
    return --b->locks > 0;
}

size_t GlobalSize(HGLOBAL block) {
    GlobalBlock* b = GlobalMemory_Live(block);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!GlobalMemory_Live(block)) return block;
    GlobalMemory_Blocks().erase(block);
    return nullptr;
}

} // namespace rtl
