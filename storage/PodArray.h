#pragma once
// A growable array of trivially copyable values kept in one block
// (storage/ArrayBlocks.h). A large block grows by moving pages instead of
// copying bytes, so growing never holds the old and the new array at once:
// a column of a million cells peaks near its own size, not twice it.
//
// Growth can fail (no memory for the block, or memoryGrants refuses a block of a
// megabyte or more): the array then keeps what it held, the write that needed
// the room is not made, and failed() stays true until clearFailure(). Those
// who grow arrays with the data check it and fail their statement.

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <type_traits>
#include <utility>

#include "storage/ArrayBlocks.h"
#include "storage/MemoryGuard.h"

template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  PodArray() = default;
  PodArray(const PodArray& other) : failed_(other.failed_) {
    reserve(other.count);
    append(other.items, other.count);
  }
  PodArray(PodArray&& other) noexcept { swap(other); }
  PodArray& operator=(PodArray other) noexcept {
    swap(other);
    return *this;
  }
  ~PodArray() { freeArrayBlock(items, room * sizeof(T)); }

  std::size_t size() const { return count; }
  std::size_t capacity() const { return room; }
  bool empty() const { return count == 0; }
  T* data() { return items; }
  const T* data() const { return items; }
  T& operator[](std::size_t index) { return items[index]; }
  const T& operator[](std::size_t index) const { return items[index]; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }

  bool failed() const { return failed_; }
  void clearFailure() { failed_ = false; }

  // Room for `wanted` values; false, with nothing changed but failed(), when
  // it cannot be had.
  bool reserve(std::size_t wanted) { return wanted <= room || grow(wanted); }
  bool push_back(T value) {
    if (count == room && !makeRoom(room < 8 ? 8 - count : 1)) return false;
    items[count++] = value;
    if (count > residentEnd) populateAhead();
    return true;
  }
  // `values` may point into this array: they are read after it has grown.
  bool append(const T* values, std::size_t n) {
    if (n == 0) return true;
    if (count + n > room) {
      auto address = reinterpret_cast<std::uintptr_t>(values);
      auto base = reinterpret_cast<std::uintptr_t>(items);
      bool own = items != nullptr && address >= base && address < base + count * sizeof(T);
      std::size_t offset = (address - base) / sizeof(T);
      if (!makeRoom(n)) return false;
      if (own) values = items + offset;
    }
    std::memcpy(items + count, values, n * sizeof(T));
    count += n;
    if (count > residentEnd) populateAhead();
    return true;
  }
  // Whether n more values fit in the room already made resident: appending
  // them then neither grows the array nor calls the kernel (appendResident).
  bool fitsResident(std::size_t n) const { return count + n <= residentEnd; }
  // append for n values that fitsResident says fit.
  void appendResident(const T* values, std::size_t n) {
    copyFew(reinterpret_cast<unsigned char*>(items + count), reinterpret_cast<const unsigned char*>(values),
            n * sizeof(T));
    count += n;
  }
  // Asks the kernel for every page of the reserved room at once: an array that
  // will be filled whole then takes one call instead of a fault per page.
  void prefault() { prefaultValues(count, room); }
  // Appends n values left for the caller to write; returns the first of them,
  // or null when there is no room for them.
  T* extend(std::size_t n) {
    if (!makeRoom(n)) return nullptr;
    T* added = items + count;
    count += n;
    return added;
  }
  // extend for work space whose size the caller measured against the memory
  // limits before (engine/MemoryLimit.h): memory that runs out here all the
  // same ends the process, rather than leaving the caller without its room.
  T* extendMeasured(std::size_t n) {
    T* added = extend(n);
    if (added == nullptr && n > 0) std::abort();
    return added;
  }
  // Removes n values starting at `position`.
  void erase(std::size_t position, std::size_t n) {
    std::memmove(items + position, items + position + n, (count - position - n) * sizeof(T));
    count -= n;
  }
  // Opens a gap of n uninitialised values at `position`.
  bool insertGap(std::size_t position, std::size_t n) {
    if (!makeRoom(n)) return false;
    std::memmove(items + position + n, items + position, (count - position) * sizeof(T));
    count += n;
    return true;
  }
  void clear() { count = 0; }
  // Keeps the first n values (n <= size()).
  void truncate(std::size_t n) { count = n; }
  bool operator==(const PodArray& other) const {
    return count == other.count && (count == 0 || std::memcmp(items, other.items, count * sizeof(T)) == 0);
  }

 private:
  // memcpy for the few bytes of a cell, inline where the library's call would
  // cost more than the copy: two moves of a power of two, overlapping, cover
  // every length from that power to twice it. The ranges must not overlap.
  static void copyFew(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    if (bytes >= 8 && bytes <= 16) return moveTwo<8>(to, from, bytes);
    if (bytes >= 4 && bytes < 8) return moveTwo<4>(to, from, bytes);
    if (bytes > 0 && bytes < 4) {
      to[0] = from[0];
      to[bytes / 2] = from[bytes / 2];
      to[bytes - 1] = from[bytes - 1];
      return;
    }
    if (bytes > 0) std::memcpy(to, from, bytes);
  }
  template <std::size_t N>
  static void moveTwo(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    unsigned char first[N];
    unsigned char last[N];
    std::memcpy(first, from, N);
    std::memcpy(last, from + bytes - N, N);
    std::memcpy(to, first, N);
    std::memcpy(to + bytes - N, last, N);
  }

  // Blocks this large are measured against the memory limits before they are
  // asked for; smaller ones are covered by kMemoryReserve.
  static constexpr std::size_t kMeasuredBytes = std::size_t{1} << 20;

  // Room for n more values, growing geometrically; near the memory limit,
  // by just what is wanted.
  bool makeRoom(std::size_t n) {
    std::size_t wanted = 0;
    if (__builtin_add_overflow(count, n, &wanted)) {
      failed_ = true;
      return false;
    }
    if (wanted <= room) return true;
    bool failedBefore = failed_;
    if (room * 2 > wanted && grow(room * 2)) return true;
    failed_ = failedBefore;
    return grow(wanted);
  }

  bool grow(std::size_t wanted) {
    std::size_t bytes = 0;
    bool fits = !__builtin_mul_overflow(wanted, sizeof(T), &bytes);
    if (fits && bytes >= kMeasuredBytes) fits = memoryGrants(bytes - room * sizeof(T));
    void* grown = fits ? resizeArrayBlock(items, room * sizeof(T), bytes) : nullptr;
    if (grown == nullptr) {
      failed_ = true;
      return false;
    }
    items = static_cast<T*>(grown);
    room = wanted;
    return true;
  }
  // Makes the whole pages that values [from, to) will occupy resident.
  void prefaultValues(std::size_t from, std::size_t to) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kPage = 4096;
    auto base = reinterpret_cast<std::uintptr_t>(items);
    std::uintptr_t first = (base + from * sizeof(T) + kPage - 1) & ~(kPage - 1);
    std::uintptr_t last = (base + to * sizeof(T)) & ~(kPage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)to;
#endif
  }

  // An array that grows value by value makes the next 2 MiB of its room
  // resident in one call whenever it passes the last such mark, instead of
  // taking a fault per page; it holds at most that much more than it uses.
  void populateAhead() {
    constexpr std::size_t kAhead = std::size_t{1} << 21;
    std::size_t ahead = std::min(room, count + kAhead / sizeof(T));
    if (room * sizeof(T) >= kAhead) prefaultValues(count, ahead);
    residentEnd = ahead;
  }

  void swap(PodArray& other) noexcept {
    std::swap(items, other.items);
    std::swap(count, other.count);
    std::swap(room, other.room);
    std::swap(failed_, other.failed_);
    std::swap(residentEnd, other.residentEnd);
  }

  T* items = nullptr;
  std::size_t count = 0;
  std::size_t room = 0;
  bool failed_ = false;
  std::size_t residentEnd = 0;  // values below this are resident, as far as populateAhead knows
};
