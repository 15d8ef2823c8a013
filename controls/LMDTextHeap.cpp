// The chunk heap of the parsed-text model (see LMDTextHeap.h).
#include "controls/LMDTextHeap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

// Each thread cuts blocks from a chunk of its own, front to back. A chunk counts what it still holds: it starts with a
// count larger than the blocks it can hand out; every freed block takes one off (on whatever thread it is freed), and
// when the thread moves on to a new chunk it takes off the blocks it never handed out. The chunk is freed by whoever
// brings the count to zero. Memory of a freed block is not reused before its whole chunk is free: documents and the
// tokens of a text are made and freed as a whole.
//
// Chunks are small while the documents are (captions, short pages). Once the blocks alive fill a megabyte, a large
// document is being built (a table of a million cells): new chunks are then one huge page each, which the system
// maps at once instead of faulting in 4 KB at a time, and which cost the processor one address translation instead
// of 512. When those documents are freed, chunks are small again, and up to 64 MB of the freed large chunks are kept
// for the next large document (a page parsed again, the next file read; a 1 MB page takes 36 MB, and its tokens some
// 18 MB more while it is read), and 2 MB of freed small ones for the next page: memory handed back to the system must
// be faulted in and cleared again, which costs more than building the nodes in it.
namespace {

constexpr std::size_t kTextHeap_ChunkBytes = 64 * 1024;
constexpr std::size_t kTextHeap_LargeChunkBytes = 2 * 1024 * 1024;
// Live chunks (of either size) from which new chunks are large.
constexpr std::size_t kTextHeap_LargeAfter = 16;
constexpr std::size_t kTextHeap_Align = 16;
// Larger nodes come from the general heap.
constexpr std::size_t kTextHeap_LargestBlock = kTextHeap_ChunkBytes / 16;

std::atomic<std::size_t> TextHeap_LiveChunks{0};

// Freed chunks kept for reuse: large ones, and up to 2 MB of small ones (a page of a few megabytes parsed again
// finds its nodes' memory in place instead of faulting it in anew).
constexpr std::size_t kTextHeap_KeptLargeChunks = 32;
constexpr std::size_t kTextHeap_KeptSmallChunks = 32;

struct TextHeap_Kept {
    std::mutex Lock;
    std::vector<void*> Chunks;
    std::vector<void*> SmallChunks;
};

TextHeap_Kept& TextHeap_KeptChunks() {
    static auto* kept = new TextHeap_Kept; // never freed: nodes may be freed while statics are destroyed
    return *kept;
}

// Under the address sanitizer every node comes from the general heap, so that a use after free is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTextHeap_Enabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTextHeap_Enabled = false;
#else
constexpr bool kTextHeap_Enabled = true;
#endif
#else
constexpr bool kTextHeap_Enabled = true;
#endif

struct alignas(kTextHeap_Align) TextHeap_Chunk {
    std::atomic<std::size_t> Held;
    bool Large; // mapped from the system, else from the general heap
};

// In front of every node: its chunk, or nullptr for a node from the general heap.
struct alignas(kTextHeap_Align) TextHeap_Header {
    TextHeap_Chunk* Chunk;
};

void TextHeap_Release(TextHeap_Chunk* Chunk, std::size_t Count) {
    if (Chunk->Held.fetch_sub(Count, std::memory_order_acq_rel) == Count) {
        const bool large = Chunk->Large;
        Chunk->~TextHeap_Chunk();
        TextHeap_LiveChunks.fetch_sub(1, std::memory_order_relaxed);
        {
            TextHeap_Kept& kept = TextHeap_KeptChunks();
            std::lock_guard<std::mutex> lock(kept.Lock);
            std::vector<void*>& chunks = large ? kept.Chunks : kept.SmallChunks;
            if (chunks.size() < (large ? kTextHeap_KeptLargeChunks : kTextHeap_KeptSmallChunks)) {
                chunks.push_back(Chunk);
                return;
            }
        }
        if (large)
            ::munmap(Chunk, kTextHeap_LargeChunkBytes);
        else
            std::free(Chunk);
    }
}

// A kept chunk of the size asked for, or nullptr when none is kept.
void* TextHeap_TakeKept(bool large) {
    TextHeap_Kept& kept = TextHeap_KeptChunks();
    std::lock_guard<std::mutex> lock(kept.Lock);
    std::vector<void*>& chunks = large ? kept.Chunks : kept.SmallChunks;
    if (chunks.empty()) return nullptr;
    void* chunk = chunks.back();
    chunks.pop_back();
    return chunk;
}

// A large chunk straight from the system (the general heap would first sort the many small blocks a freed document
// left it), aligned to its size so that it can be one huge page; the system may refuse the huge page and map small
// ones as usual.
void* TextHeap_MapLarge() {
    if (void* chunk = TextHeap_TakeKept(true)) return chunk;
    constexpr std::size_t kSpan = 2 * kTextHeap_LargeChunkBytes;
    void* mapped = ::mmap(nullptr, kSpan, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kTextHeap_LargeChunkBytes - 1) & ~(kTextHeap_LargeChunkBytes - 1);
    const std::uintptr_t end = aligned + kTextHeap_LargeChunkBytes;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (start + kSpan > end) ::munmap(reinterpret_cast<void*>(end), start + kSpan - end);
    ::madvise(reinterpret_cast<void*>(aligned), kTextHeap_LargeChunkBytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// A small chunk: a kept one, else one from the general heap.
void* TextHeap_TakeSmall() {
    if (void* chunk = TextHeap_TakeKept(false)) return chunk;
    return std::malloc(kTextHeap_ChunkBytes);
}

struct TextHeap_Cursor {
    TextHeap_Chunk* Chunk = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
    std::size_t HandedOut = 0;
    std::size_t Start = 0; // the chunk's first count: more than the blocks it can hand out

    ~TextHeap_Cursor() { Retire(); }
    void Retire() {
        if (!Chunk) return;
        TextHeap_Chunk* chunk = Chunk;
        Chunk = nullptr;
        Next = End = nullptr;
        TextHeap_Release(chunk, Start - HandedOut);
    }
    void* Take(std::size_t Bytes) {
        if (static_cast<std::size_t>(End - Next) < Bytes) {
            const bool large = TextHeap_LiveChunks.load(std::memory_order_relaxed) >= kTextHeap_LargeAfter;
            const std::size_t size = large ? kTextHeap_LargeChunkBytes : kTextHeap_ChunkBytes;
            void* memory = large ? TextHeap_MapLarge() : TextHeap_TakeSmall();
            if (!memory) throw std::bad_alloc();
            TextHeap_LiveChunks.fetch_add(1, std::memory_order_relaxed);
            Retire();
            Start = size / kTextHeap_Align + 1;
            Chunk = new (memory) TextHeap_Chunk{Start, large};
            Next = static_cast<char*>(memory) + sizeof(TextHeap_Chunk);
            End = static_cast<char*>(memory) + size;
            HandedOut = 0;
        }
        auto* header = new (Next) TextHeap_Header{Chunk};
        Next += Bytes;
        ++HandedOut;
        return header + 1;
    }
};

thread_local TextHeap_Cursor TextHeap_ThreadCursor;

} // namespace

void* TLMDTextHeap::Allocate(std::size_t Size) {
    if constexpr (!kTextHeap_Enabled) return ::operator new(Size);
    const std::size_t bytes =
        sizeof(TextHeap_Header) + (Size + kTextHeap_Align - 1) / kTextHeap_Align * kTextHeap_Align;
    if (bytes > kTextHeap_LargestBlock) {
        auto* header = new (::operator new(bytes)) TextHeap_Header{nullptr};
        return header + 1;
    }
    return TextHeap_ThreadCursor.Take(bytes);
}

void TLMDTextHeap::Free(void* Block) noexcept {
    if (!Block) return;
    if constexpr (!kTextHeap_Enabled) return ::operator delete(Block);
    auto* header = static_cast<TextHeap_Header*>(Block) - 1;
    if (header->Chunk)
        TextHeap_Release(header->Chunk, 1);
    else
        ::operator delete(header);
}
