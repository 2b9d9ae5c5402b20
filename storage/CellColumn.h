#pragma once
// A column of string cells stored compactly: the bytes of all cells stand one
// after another in a single buffer, and one offset per cell marks where each
// cell ends. A cell costs its bytes plus eight, instead of a heap block each.
//
// Appending is amortised constant time. Changing or removing a cell in the
// middle moves the bytes behind it; callers that change many rows build a new
// column with append() instead.

#include <cstdint>
#include <cstddef>
#include <span>
#include <string_view>

#include "storage/PodArray.h"

// The end offset of every cell: four bytes a cell while the column's bytes
// fit in 32 bits, eight beyond.
class CellEnds {
 public:
  static constexpr std::uint64_t kNarrowLimit = UINT32_MAX;

  std::size_t size() const { return wide ? wideEnds.size() : narrowEnds.size(); }
  bool empty() const { return size() == 0; }
  std::size_t capacity() const { return wide ? wideEnds.capacity() : narrowEnds.capacity(); }
  std::uint64_t operator[](std::size_t index) const {
    return wide ? wideEnds[index] : narrowEnds[index];
  }
  void push_back(std::uint64_t end) {
    makeRoomFor(end);
    if (wide) {
      wideEnds.push_back(end);
    } else {
      narrowEnds.push_back(static_cast<std::uint32_t>(end));
    }
  }
  // Widens when `end` does not fit in the narrow ends, so that it may be stored.
  void makeRoomFor(std::uint64_t end) {
    if (!wide && end > narrowLimit) widen();
  }
  // Requires index < size() and room made for `end`.
  void set(std::size_t index, std::uint64_t end) {
    if (wide) {
      wideEnds[index] = end;
    } else {
      narrowEnds[index] = static_cast<std::uint32_t>(end);
    }
  }
  // Appends base + step, base + 2 * step, ..., base + times * step.
  void appendSteps(std::uint64_t base, std::uint64_t step, std::size_t times);
  // Appends every end of `other`, each moved on by `base`.
  void appendShifted(const CellEnds& other, std::uint64_t base);
  // Appends `count` ends, the largest `lastEnd`, by calling write(first),
  // where `first` points to the first of them (std::uint32_t* or
  // std::uint64_t*), for the caller to fill.
  template <typename Write>
  void appendWritten(std::size_t count, std::uint64_t lastEnd, const Write& write) {
    makeRoomFor(lastEnd);
    reserve(size() + count);
    if (wide) {
      write(wideEnds.extend(count));
    } else {
      write(narrowEnds.extend(count));
    }
  }
  void erase(std::size_t index) { wide ? wideEnds.erase(index, 1) : narrowEnds.erase(index, 1); }
  void reserve(std::size_t count) { wide ? wideEnds.reserve(count) : narrowEnds.reserve(count); }
  void prefault() { wide ? wideEnds.prefault() : narrowEnds.prefault(); }
  void clear();
  bool operator==(const CellEnds& other) const;
  bool isWide() const { return wide; }
  // For tests: ends beyond `limit` (at most kNarrowLimit) widen the ends, so
  // that widening can be tested on small columns.
  void lowerNarrowLimitForTest(std::uint64_t limit) { narrowLimit = limit; }

 private:
  void widen();
  template <typename End, typename Source>
  static void fill(PodArray<End>& ends, std::size_t times, Source endAt);

  PodArray<std::uint32_t> narrowEnds;
  PodArray<std::uint64_t> wideEnds;
  std::uint64_t narrowLimit = kNarrowLimit;
  bool wide = false;
};

class CellColumn {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // The cell at `index`; valid until the column next changes. Requires index < size().
  std::string_view operator[](std::size_t index) const {
    std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_.data() + begin, ends_[index] - begin);
  }

  void append(std::string_view value);
  void appendRepeated(std::string_view value, std::size_t times);
  // Appends every cell of `other`, in order, with one copy of its bytes, on
  // up to `threads` threads.
  void appendColumn(const CellColumn& other, unsigned threads = 1);
  // Appends the cells at `rows` of `source`, in order; a row at or past the
  // end of `source` reads as "". Up to `threads` threads copy runs of rows.
  void appendRows(const CellColumn& source, std::span<const std::uint32_t> rows, unsigned threads = 1);
  // Requires index < size().
  void erase(std::size_t index);
  // Requires index < size().
  void assign(std::size_t index, std::string_view value);
  void clear();
  void reserve(std::size_t cellCount, std::size_t byteCount);
  // Makes the reserved room resident at once, for a column about to be filled.
  void prefault() {
    bytes_.prefault();
    ends_.prefault();
  }
  std::size_t byteCount() const { return bytes_.size(); }
  const CellEnds& ends() const { return ends_; }
  // For tests: see CellEnds::lowerNarrowLimitForTest.
  void lowerNarrowLimitForTest(std::uint64_t limit) { ends_.lowerNarrowLimitForTest(limit); }

  // Appends a cell of `length` bytes that the caller writes at once through
  // the pointer returned, before the column next changes.
  char* appendUninitialised(std::size_t length) {
    char* out = bytes_.extend(length);
    ends_.push_back(bytes_.size());
    return out;
  }
  // Appends `count` cells, the cell i lengthOf(i) bytes long, all of whose
  // bytes the caller writes, one cell after another, through the pointer
  // returned, before the column next changes.
  template <typename LengthOf>
  char* appendUninitialisedCells(std::size_t count, const LengthOf& lengthOf) {
    std::uint64_t end = bytes_.size();
    ends_.reserve(ends_.size() + count);
    for (std::size_t i = 0; i < count; ++i) ends_.push_back(end += lengthOf(i));
    return bytes_.extend(end - bytes_.size());
  }

  bool operator==(const CellColumn&) const = default;

 private:
  void appendRunsOf(const CellColumn& other, unsigned threads);
  // True when `value` points into this column's own bytes.
  bool holds(std::string_view value) const;

  PodArray<char> bytes_;
  CellEnds ends_;
};
