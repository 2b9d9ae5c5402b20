#pragma once
// The memory blocks behind growable arrays (PodArray). A block is asked for by
// its size alone: the same size given back to resize or free it names the
// same kind of block, so the array keeps no more than its capacity.
//
// On POSIX a block of kMappedBytes or more is a mapping of its own, aligned
// to 2 MiB where that can be had and advised as large pages: writing
// fresh memory then takes one fault per 2 MiB instead of one per 4 KiB, and
// growing it moves or extends page tables instead of copying bytes. Smaller
// blocks, and every block under WebAssembly, come from malloc. From 1 MiB
// on, not only from the 4 MiB at which malloc maps blocks of its own under
// keepFreedMemory (Platform.h): the columns of an import's chunks, a few MiB
// each, would otherwise grow inside malloc's one heap, copied and kept.

#include <cstddef>

inline constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

// Resizes `block` (null for none) from `oldBytes` to `newBytes` (> 0),
// keeping its first min(oldBytes, newBytes) bytes, and returns it (it may
// have moved). Null when memory cannot be had: `block` is then unchanged.
void* resizeArrayBlock(void* block, std::size_t oldBytes, std::size_t newBytes);

// Frees `block` (null for none), a block of `bytes` bytes from resizeArrayBlock.
void freeArrayBlock(void* block, std::size_t bytes);
