// The counting global operator new (see CountingNew.h).
#include "tests/support/CountingNew.h"

#include <cstdlib>
#include <new>

namespace {
// Counts blocks on their way to malloc and free, for comparing before and after.
long allocations = 0;
long deallocations = 0;
} // namespace

long AllocationCount() {
    return allocations;
}
long DeallocationCount() {
    return deallocations;
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p) ++deallocations;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    if (p) ++deallocations;
    std::free(p);
}
