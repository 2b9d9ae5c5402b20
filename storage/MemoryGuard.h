#pragma once
// How much more memory the process can have. A failed allocation cannot be
// caught as an exception in this project, and under `ulimit -v` or a cgroup
// limit it fails long before the machine's memory is used up, so growth that
// follows the data is measured against every limit first:
//
//   - the address-space and data-segment limits (RLIMIT_AS, RLIMIT_DATA),
//     against the process's present virtual and data sizes;
//   - the memory cgroup's limit (v2 memory.max, v1 memory.limit_in_bytes),
//     against its present use less the file cache it can drop;
//   - the memory the machine has available (MemAvailable).
//
// A limit that cannot be read does not limit. Reading the limits costs a few
// small reads of /proc and /sys, and many threads may ask at once, so what
// was read is kept for a few milliseconds (kHeadroomMilliseconds): within
// them every byte memoryGrants grants (the large blocks of growable arrays)
// is taken off the figure kept, so that a run of grants cannot pass a limit
// the figure would show, and every byte of a large block freed is given back
// to it, so that a statement that frees its work space does not leave the
// next one refused. Nothing here
// allocates: it is asked when memory may have run out.

#include <cstddef>

inline constexpr int kHeadroomMilliseconds = 4;

// Bytes that can be allocated now under every limit; SIZE_MAX when none is
// known. At most kHeadroomMilliseconds old, less what was granted since.
std::size_t memoryHeadroom();

// The limits read afresh (the platform's part: storage/platform/*/MemoryHeadroom.cpp).
std::size_t measureMemoryHeadroom();

// Memory kept back by memoryAllows for the small allocations (strings,
// lists) that a statement makes beside its large blocks, which are not
// measured one by one.
inline constexpr std::size_t kMemoryReserve = std::size_t{16} << 20;

// True when `bytes` more can be allocated with kMemoryReserve to spare. A
// question only: what is then allocated asks again as it grows.
bool memoryAllows(std::size_t bytes);

// memoryAllows for a block about to be allocated: when true, the bytes are
// counted as taken until the limits are next read.
bool memoryGrants(std::size_t bytes);

// Counts `bytes` given back to the system (a large block unmapped) as room
// until the limits are next read.
void memoryReturned(std::size_t bytes);
