#pragma once
// The cells of a numeric column (INTEGER, DECIMAL(p,s)) held as numbers: one
// value a row, value * 10^scale, four bytes a row while every value fits in
// 32 bits and eight beyond. NULL is a value of its own (kNull). A cell whose
// text is not the one print of a number at the column's scale ("007", "+5",
// "five": the plain language lets any text stand in an INTEGER column) is
// marked kOther and keeps its exact text beside the values, sparse; so does
// a number whose value is one of the two marks.
//
// Failures to get memory are kept as CellColumn keeps them: the change is
// not made, the call returns false, failed() stays true until
// clearFailure().

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "storage/CellText.h"
#include "storage/PodArray.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"
#include "storage/Workers.h"

// Reads `text` when it is the one print of a number at the scale its digits
// after the point give (printDecimal): its value * 10^scale and the scale.
bool readNumberPrint(std::string_view text, std::int64_t& value, int& scale);

// The texts of the rows marked kOther, in row order.
class OtherTexts {
 public:
  std::size_t size() const { return rows_.size(); }
  // The text of `row`, which must be one of the rows kept.
  std::string_view textOf(std::uint64_t row) const;
  // Appends `text` for `row`, past every row kept.
  bool append(std::uint64_t row, std::string_view text);
  // Appends every text of `other`, its rows moved on by `base`.
  bool appendShifted(const OtherTexts& other, std::uint64_t base);
  // Sets the text of `row`, adding it where it belongs if it is not kept.
  bool set(std::uint64_t row, std::string_view text);
  // Forgets `row` if kept, and moves every row past it down by one when `shift`.
  void remove(std::uint64_t row, bool shift);
  // Forgets every row from `row` on.
  void truncate(std::uint64_t row);
  void clear();
  std::size_t byteCount() const { return bytes_.size() + rows_.size() * (sizeof(std::uint64_t) * 2); }
  bool failed() const { return rows_.failed() || bytes_.failed() || ends_.failed(); }
  void clearFailure() {
    rows_.clearFailure();
    bytes_.clearFailure();
    ends_.clearFailure();
  }
  bool operator==(const OtherTexts& other) const = default;

 private:
  // The place of `row` among the rows kept, or where it would go.
  std::size_t placeOf(std::uint64_t row) const;
  std::string_view textAt(std::size_t place) const;

  PodArray<std::uint64_t> rows_;
  PodArray<char> bytes_;
  PodArray<std::uint64_t> ends_;
};

class NumberCells {
 public:
  static constexpr std::int64_t kNull = INT64_MIN;
  static constexpr std::int64_t kOther = INT64_MIN + 1;

  explicit NumberCells(int scale = 0) : scale_(scale) {}

  int scale() const { return scale_; }
  std::size_t size() const { return wide_ ? wideValues_.size() : narrowValues_.size(); }
  bool isWide() const { return wide_; }
  std::size_t otherCount() const { return others_.size(); }

  // The value of `row`: a number, kNull or kOther.
  std::int64_t value(std::size_t row) const { return wide_ ? wideValues_[row] : widened(narrowValues_[row]); }
  CellText text(std::size_t row) const {
    std::int64_t number = value(row);
    if (number == kOther) return CellText(others_.textOf(row));
    if (number == kNull) return CellText(std::string_view("\0", 1));
    return CellText::ofNumber(number, scale_);
  }
  void prefetch(std::size_t row) const {
    if (wide_) {
      __builtin_prefetch(wideValues_.data() + row);
    } else {
      __builtin_prefetch(narrowValues_.data() + row);
    }
  }

  // What `text` is stored as: its number, kNull, or kOther (keep the text).
  std::int64_t valueOf(std::string_view text) const;

  bool append(std::string_view text);
  // Appends `value` (a number, or kNull; never kOther).
  bool appendValue(std::int64_t value);
  bool appendRepeated(std::string_view text, std::size_t times);
  // Appends `value` (a number, or kNull; never kOther) `times` times.
  bool appendValueRepeated(std::int64_t value, std::size_t times);
  // Appends `count` cells, the text of cell i textOf(i), read on up to
  // `threads` threads (textOf must be safe to call from several).
  template <typename TextOf>
  bool appendTexts(std::size_t count, const TextOf& textOf, Workers threads);
  // Appends every cell of `other`, of the same scale, on up to `threads` threads.
  bool appendAll(const NumberCells& other, Workers threads = 1);
  // Appends the cells at `rows` of `other` (of the same scale), on up to
  // `threads` threads; a row at or past its end reads as `missing`.
  bool appendRows(const NumberCells& other, std::span<const std::uint32_t> rows, Workers threads,
                  std::string_view missing);
  bool assign(std::size_t row, std::string_view text);
  void erase(std::size_t row);
  void truncate(std::size_t count);
  void clear();
  bool reserve(std::size_t count);
  std::size_t capacity() const { return wide_ ? wideValues_.capacity() : narrowValues_.capacity(); }
  void prefault() { wide_ ? wideValues_.prefault() : narrowValues_.prefault(); }
  std::size_t byteCount() const {
    return size() * (wide_ ? sizeof(std::int64_t) : sizeof(std::int32_t)) + others_.byteCount();
  }
  bool failed() const { return narrowValues_.failed() || wideValues_.failed() || others_.failed(); }
  void clearFailure() {
    narrowValues_.clearFailure();
    wideValues_.clearFailure();
    others_.clearFailure();
  }
  // Same cells, whether narrow or wide.
  bool operator==(const NumberCells& other) const;

  // The values narrow: for the operators that read them in bulk.
  const std::int32_t* narrowValues() const { return wide_ ? nullptr : narrowValues_.data(); }
  const std::int64_t* wideValues() const { return wide_ ? wideValues_.data() : nullptr; }

 private:
  static constexpr std::int32_t kNarrowNull = INT32_MIN;
  static constexpr std::int32_t kNarrowOther = INT32_MIN + 1;
  static std::int64_t widened(std::int32_t narrow) {
    if (narrow == kNarrowNull) return kNull;
    if (narrow == kNarrowOther) return kOther;
    return narrow;
  }
  static bool fitsNarrow(std::int64_t value) {
    return (value > kNarrowOther && value <= INT32_MAX) || value == kNull || value == kOther;
  }
  static std::int32_t narrowed(std::int64_t value) {
    if (value == kNull) return kNarrowNull;
    if (value == kOther) return kNarrowOther;
    return static_cast<std::int32_t>(value);
  }
  bool widen();
  // Appends `value` (kOther with `text` kept).
  bool appendMarked(std::int64_t value, std::string_view text);
  void setValue(std::size_t row, std::int64_t value) {
    if (wide_) {
      wideValues_[row] = value;
    } else {
      narrowValues_[row] = narrowed(value);
    }
  }

  PodArray<std::int32_t> narrowValues_;
  PodArray<std::int64_t> wideValues_;
  OtherTexts others_;
  int scale_ = 0;
  bool wide_ = false;
};

// Three passes: the texts read on the threads for whether the values need
// eight bytes; then read again and written in place; then, on this thread,
// the texts that are no number's print kept, in row order.
template <typename TextOf>
bool NumberCells::appendTexts(std::size_t count, const TextOf& textOf, Workers threads) {
  std::size_t base = size();
  if (count < (std::size_t{1} << 16)) threads = 1;
  RowRuns runs = RowRuns::ofPass(count, threads);
  std::vector<unsigned char> wideRuns(runs.count(), 0);
  std::vector<unsigned char> otherRuns(runs.count(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    bool anyWide = false;
    bool anyOther = false;
    for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
      std::int64_t value = valueOf(textOf(i));
      anyWide |= !fitsNarrow(value);
      anyOther |= value == kOther;
    }
    wideRuns[run] = anyWide;
    otherRuns[run] = anyOther;
  });
  bool anyWide = std::find(wideRuns.begin(), wideRuns.end(), 1) != wideRuns.end();
  if (anyWide && !wide_ && !widen()) return false;
  auto write = [&](auto* out) {
    runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
      for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
        std::int64_t value = valueOf(textOf(i));
        if constexpr (sizeof(*out) == sizeof(std::int64_t)) {
          out[i] = value;
        } else {
          out[i] = narrowed(value);
        }
      }
    });
  };
  if (wide_) {
    std::int64_t* out = wideValues_.extend(count);
    if (out == nullptr) return count == 0;
    write(out);
  } else {
    std::int32_t* out = narrowValues_.extend(count);
    if (out == nullptr) return count == 0;
    write(out);
  }
  if (std::find(otherRuns.begin(), otherRuns.end(), 1) == otherRuns.end()) return true;
  for (std::size_t i = 0; i < count; ++i) {
    if (value(base + i) == kOther && !others_.append(base + i, textOf(i))) {
      truncate(base);
      return false;
    }
  }
  return true;
}

