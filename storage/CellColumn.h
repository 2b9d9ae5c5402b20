#pragma once
// A column of string cells stored compactly: the bytes of all cells stand one
// after another in a single buffer, and one offset per cell marks where each
// cell ends. A cell costs its bytes plus eight, instead of a heap block each.
//
// Appending is amortised constant time. Changing or removing a cell in the
// middle moves the bytes behind it; callers that change many rows build a new
// column with append() instead.

#include <cstdint>
#include <string_view>

#include "storage/PodArray.h"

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
  // Appends every cell of `other`, in order, with one copy of its bytes.
  void appendColumn(const CellColumn& other);
  // Requires index < size().
  void erase(std::size_t index);
  // Requires index < size().
  void assign(std::size_t index, std::string_view value);
  void clear();
  void reserve(std::size_t cellCount, std::size_t byteCount);
  std::size_t byteCount() const { return bytes_.size(); }

  bool operator==(const CellColumn&) const = default;

 private:
  // True when `value` points into this column's own bytes.
  bool holds(std::string_view value) const;

  PodArray<char> bytes_;
  PodArray<std::uint64_t> ends_;
};
