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
// A limit that cannot be read does not limit. Each call reads the limits
// afresh (a few small reads of /proc and /sys): callers ask only before growth
// of a megabyte or more, which for geometric growth is rare.

#include <cstddef>

// Bytes that can be allocated now under every limit; SIZE_MAX when none is known.
std::size_t memoryHeadroom();

// Memory kept back by memoryAllows for the small allocations (strings,
// lists) that a statement makes beside its large blocks, which are not
// measured one by one.
inline constexpr std::size_t kMemoryReserve = std::size_t{16} << 20;

// True when `bytes` more can be allocated with kMemoryReserve to spare.
bool memoryAllows(std::size_t bytes);
