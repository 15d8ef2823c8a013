// Large pages for large blocks (LargePages.h).
#include "platform/rtl/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rtl {

void AdviseLargePages(void* Block, size_t Bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!Block || Bytes < kLargePagesFrom) return;
    constexpr uintptr_t kLarge = uintptr_t{2} << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(Block) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(Block) + Bytes) & ~(kLarge - 1);
    // Only a hint: a system that refuses it keeps the block as it is.
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)Block;
    (void)Bytes;
#endif
}

} // namespace rtl
