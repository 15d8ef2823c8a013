// The chunk heap of the parsed-text model: the nodes of its documents and the tokens that its lexers cut from a text
// are carved, front to back, from chunks of memory of its own instead of a trip to the general heap each. A document,
// like the band of a text's tokens, is made and freed as a whole, so a freed block is not used again; its chunk goes
// once every block cut from it is free. Any thread may make and free blocks, each making them from a chunk of its own.
// (Under the address sanitizer every block comes from the general heap, so that a use after free is still found.)
#pragma once

#include <cstddef>

class TLMDTextHeap {
public:
    // A block of Size bytes at least, aligned for any node or token; raises std::bad_alloc when no memory is left.
    static void* Allocate(std::size_t Size);
    // Frees a block of Allocate; nothing for nullptr.
    static void Free(void* Block) noexcept;
};
