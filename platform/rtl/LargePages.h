// Large pages for large blocks. The system hands out memory page by page at its first touch, and a block of a
// hundred megabytes (a copied grid selection as RTF, say) then costs tens of thousands of page faults, each one
// slow under a virtual machine. Advised blocks are backed with large pages where the system offers them: a few
// faults instead.
#pragma once

#include <cstddef>

namespace rtl {

// Blocks from this size on are worth the advice.
inline constexpr size_t kLargePagesFrom = size_t{8} << 20;

// Advises the block of Bytes bytes at Block for large pages, best before its pages are first touched: only its whole
// large pages are affected, and its bytes stay as they are. Nothing for blocks under kLargePagesFrom or where the
// system has no such advice.
void AdviseLargePages(void* Block, size_t Bytes);

} // namespace rtl
