// Array blocks on POSIX (see ArrayBlocks.h). A large block's mapping is
// aligned to 2 MiB so that the kernel can back it with large pages and move
// them whole when the block grows: a mapping moved to an address of another
// alignment would have its large pages split into small ones.
#include "storage/ArrayBlocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "storage/MemoryGuard.h"

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

bool isMapped(std::size_t bytes) { return bytes >= kMappedBytes; }

// Whole small pages: a mapping takes no more room under the memory limits
// than malloc's would. Its large pages are the whole 2 MiB inside it.
std::size_t mappedSize(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

// A fresh mapping of `bytes` (a multiple of kPage), advised as large
// pages, at an address aligned to kLargePage when the room for finding one
// (kLargePage more, for a moment) can be had; null when none can be had.
void* mapAligned(std::size_t bytes) {
  void* area = bytes + kLargePage < bytes ? MAP_FAILED
                                          : mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE,
                                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  std::uintptr_t aligned = 0;
  if (area != MAP_FAILED) {
    auto start = reinterpret_cast<std::uintptr_t>(area);
    aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned > start) munmap(area, aligned - start);
    std::uintptr_t tail = start + kLargePage - aligned;
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  } else {
    area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    aligned = reinterpret_cast<std::uintptr_t>(area);
  }
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

// Resizes a mapping: in place when the addresses behind it are free, else
// onto a fresh aligned mapping, whose pages the kernel moves rather than
// copies. Near the memory limits, where the old and the new mapping cannot
// both be had for a moment, the kernel moves it where it will.
void* remap(void* block, std::size_t oldSize, std::size_t newSize) {
  void* same = mremap(block, oldSize, newSize, 0);
  if (same != MAP_FAILED) return same;
  if (void* target = mapAligned(newSize)) {
    void* moved = mremap(block, oldSize, newSize, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved != MAP_FAILED) return moved;
    munmap(target, newSize);
  }
  void* moved = mremap(block, oldSize, newSize, MREMAP_MAYMOVE);
  return moved == MAP_FAILED ? nullptr : moved;
}

// Moves a block between malloc and a mapping, copying what both can hold.
void* moveBetweenKinds(void* block, std::size_t oldBytes, std::size_t newBytes) {
  void* fresh = isMapped(newBytes) ? mapAligned(mappedSize(newBytes)) : std::malloc(newBytes);
  if (fresh == nullptr) return nullptr;
  if (block != nullptr) std::memcpy(fresh, block, std::min(oldBytes, newBytes));
  freeArrayBlock(block, oldBytes);
  return fresh;
}

}  // namespace

void* resizeArrayBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
  bool wasMapped = block != nullptr && isMapped(oldBytes);
  if (!wasMapped && !isMapped(newBytes)) return std::realloc(block, newBytes);
  if (wasMapped != isMapped(newBytes)) return moveBetweenKinds(block, oldBytes, newBytes);
  std::size_t oldSize = mappedSize(oldBytes);
  std::size_t newSize = mappedSize(newBytes);
  return newSize == oldSize ? block : remap(block, oldSize, newSize);
}

void freeArrayBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (isMapped(bytes)) {
    munmap(block, mappedSize(bytes));
    memoryReturned(mappedSize(bytes));
  } else {
    std::free(block);
  }
}
