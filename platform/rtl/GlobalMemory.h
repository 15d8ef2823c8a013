// Memory blocks by handle, as the clipboard and the programs that fill it hand them over: a program allocates a
// block, locks it to get at its bytes, unlocks it and gives the handle away (to the clipboard, which then owns it).
// Handles are checked against the blocks alive, so a stale or foreign handle fails instead of touching memory.
// Blocks never move while locked (they never move at all here); their bytes start zeroed.
#pragma once

#include <cstddef>

namespace rtl {

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

inline constexpr unsigned GMEM_FIXED = 0x0000;
inline constexpr unsigned GMEM_MOVEABLE = 0x0002;
inline constexpr unsigned GMEM_ZEROINIT = 0x0040;
inline constexpr unsigned GMEM_DDESHARE = 0x2000;
inline constexpr unsigned GMEM_SHARE = 0x2000;
inline constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr unsigned GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of Bytes bytes; null when the memory cannot be had.
HGLOBAL GlobalAlloc(unsigned flags, size_t bytes);
// The block's bytes (null for a bad handle); each lock wants its unlock.
void* GlobalLock(HGLOBAL block);
// False when the block is no longer locked after this call (or the handle is bad).
bool GlobalUnlock(HGLOBAL block);
// The block's size; 0 for a bad handle.
size_t GlobalSize(HGLOBAL block);
// Frees the block: null on success, the handle back when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);

} // namespace rtl
