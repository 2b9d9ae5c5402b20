#pragma once
// A column of string cells stored compactly: the bytes of all cells stand one
// after another in a single buffer, and one offset per cell marks where each
// cell ends. A cell costs its bytes plus eight, instead of a heap block each.
//
// Appending is amortised constant time. Changing or removing a cell in the
// middle moves the bytes behind it; callers that change many rows build a new
// column with append() instead.
//
// When memory for a change cannot be had (see PodArray), the change is not
// made, the call returns false, and failed() stays true until clearFailure().
//
// A column holds its cells as text, or, once told to (holdNumbers), as
// numbers (NumberCells): either way every cell reads as the text it was
// given, byte for byte. Bulk copies between columns of the same layout copy
// numbers as numbers; between layouts they go through the texts.
//
// A reader may hold the column's first rows as they are now (shareRows):
// they stay readable, unchanged, for as long as it holds them, whatever
// becomes of the column.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "storage/CellText.h"
#include "storage/NullCell.h"
#include "storage/NumberCells.h"
#include "storage/PodArray.h"
#include "storage/Workers.h"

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
  // Asks the processor to fetch the ends of cells index - 1 and index.
  void prefetch(std::size_t index) const {
    if (wide) {
      __builtin_prefetch(wideEnds.data() + index);
      if (index > 0) __builtin_prefetch(wideEnds.data() + index - 1);
    } else {
      __builtin_prefetch(narrowEnds.data() + index);
      if (index > 0) __builtin_prefetch(narrowEnds.data() + index - 1);
    }
  }
  // Whether `end` can be appended without growing, widening or calling the
  // kernel (pushResident).
  bool fitsResident(std::uint64_t end) const { return !wide && end <= narrowLimit && narrowEnds.fitsResident(1); }
  void pushResident(std::uint64_t end) {
    auto narrow = static_cast<std::uint32_t>(end);
    narrowEnds.appendResident(&narrow, 1);
  }
  bool push_back(std::uint64_t end) {
    if (!makeRoomFor(end)) return false;
    return wide ? wideEnds.push_back(end) : narrowEnds.push_back(static_cast<std::uint32_t>(end));
  }
  // Widens when `end` does not fit in the narrow ends, so that it may be
  // stored; false when memory for the wide ends cannot be had.
  bool makeRoomFor(std::uint64_t end) { return wide || end <= narrowLimit || widen(); }
  // Requires index < size() and room made for `end`.
  void set(std::size_t index, std::uint64_t end) {
    if (wide) {
      wideEnds[index] = end;
    } else {
      narrowEnds[index] = static_cast<std::uint32_t>(end);
    }
  }
  // Appends base + step, base + 2 * step, ..., base + times * step.
  bool appendSteps(std::uint64_t base, std::uint64_t step, std::size_t times);
  // Appends every end of `other`, each moved on by `base`.
  bool appendShifted(const CellEnds& other, std::uint64_t base);
  // Appends `count` ends, the largest `lastEnd`, by calling write(first),
  // where `first` points to the first of them (std::uint32_t* or
  // std::uint64_t*), for the caller to fill; false, calling nothing, when
  // memory for them cannot be had.
  template <typename Write>
  bool appendWritten(std::size_t count, std::uint64_t lastEnd, const Write& write) {
    if (!makeRoomFor(lastEnd) || !reserve(size() + count)) return false;
    if (wide) {
      write(wideEnds.extend(count));
    } else {
      write(narrowEnds.extend(count));
    }
    return true;
  }
  void erase(std::size_t index) { wide ? wideEnds.erase(index, 1) : narrowEnds.erase(index, 1); }
  void truncate(std::size_t count) { wide ? wideEnds.truncate(count) : narrowEnds.truncate(count); }
  bool reserve(std::size_t count) { return wide ? wideEnds.reserve(count) : narrowEnds.reserve(count); }
  bool failed() const { return narrowEnds.failed() || wideEnds.failed(); }
  void clearFailure() {
    narrowEnds.clearFailure();
    wideEnds.clearFailure();
  }
  void prefault() { wide ? wideEnds.prefault() : narrowEnds.prefault(); }
  void clear();
  bool operator==(const CellEnds& other) const;
  bool isWide() const { return wide; }
  // For tests: ends beyond `limit` (at most kNarrowLimit) widen the ends, so
  // that widening can be tested on small columns.
  void lowerNarrowLimitForTest(std::uint64_t limit) { narrowLimit = limit; }

 private:
  bool widen();
  template <typename End, typename Source>
  static bool fill(PodArray<End>& ends, std::size_t times, Source endAt);

  PodArray<std::uint32_t> narrowEnds;
  PodArray<std::uint64_t> wideEnds;
  std::uint64_t narrowLimit = kNarrowLimit;
  bool wide = false;
};

struct SharedRows;

class CellColumn {
 public:
  CellColumn() = default;
  // A copy is a column of its own: it shares no rows with a reader.
  CellColumn(const CellColumn& other)
      : bytes_(other.bytes_), ends_(other.ends_), numbers_(other.numbers_), numeric_(other.numeric_) {}
  // The rows shared with readers move with the cells.
  CellColumn(CellColumn&& other) noexcept;
  CellColumn& operator=(const CellColumn& other);
  CellColumn& operator=(CellColumn&& other) noexcept;
  ~CellColumn();

  // Makes the column hold numbers at `scale` (value * 10^scale a cell).
  // Requires an empty column.
  void holdNumbers(int scale) {
    numbers_ = NumberCells(scale);
    numeric_ = true;
  }
  bool holdsNumbers() const { return numeric_; }
  // A column with no cells that holds them as this one does.
  CellColumn emptyLike() const {
    CellColumn column;
    if (numeric_) column.holdNumbers(numbers_.scale());
    return column;
  }
  // The numbers, for operators that read them directly. Requires holdsNumbers().
  const NumberCells& numbers() const { return numbers_; }
  // Whether the cells of the two columns are held alike (both text, or both
  // numbers at the same scale), so that equal values are equal values held.
  bool sameLayout(const CellColumn& other) const {
    return numeric_ == other.numeric_ && (!numeric_ || numbers_.scale() == other.numbers_.scale());
  }

  std::size_t size() const { return numeric_ ? numbers_.size() : ends_.size(); }
  bool empty() const { return size() == 0; }

  // The cell at `index`; a view in it is valid until the column next
  // changes. Requires index < size().
  CellText operator[](std::size_t index) const {
    if (numeric_) return numbers_.text(index);
    return CellText(textAt(index));
  }

  // Whether the cell at `index` is NULL's, without printing a number.
  // Requires index < size().
  bool isNull(std::size_t index) const {
    return numeric_ ? numbers_.value(index) == NumberCells::kNull : isNullCell(textAt(index));
  }

  // For a caller that reads scattered cells and knows them ahead: asks the
  // processor to fetch where cell `index` ends (prefetchEnds), and, some
  // time later, once that has come, its first bytes (prefetchBytes).
  // Requires index < size().
  void prefetchEnds(std::size_t index) const {
    if (numeric_) {
      numbers_.prefetch(index);
    } else {
      ends_.prefetch(index);
    }
  }
  void prefetchBytes(std::size_t index) const {
    if (!numeric_) __builtin_prefetch(bytes_.data() + (index == 0 ? 0 : ends_[index - 1]));
  }

  // Appends `value` (which may be a cell of this column). The common case,
  // a cell that fits in the room made so far, is inline: a load appends a
  // few cells a row.
  bool append(std::string_view value) {
    if (numeric_) return numbers_.append(value);
    std::uint64_t end = bytes_.size() + value.size();
    if (!bytes_.fitsResident(value.size()) || !ends_.fitsResident(end)) return appendGrowing(value);
    // With no growth, the bytes of `value` stay where they are even when
    // they are this column's own.
    bytes_.appendResident(value.data(), value.size());
    ends_.pushResident(end);
    return true;
  }
  bool appendRepeated(std::string_view value, std::size_t times);
  // Appends the cell at `row` of `source` (row < source.size()) `times`
  // times; a number as a number where the layouts match.
  bool appendRepeatedCell(const CellColumn& source, std::size_t row, std::size_t times);
  // Appends every cell of `other`, in order, with one copy of its bytes, on
  // up to `threads` threads.
  bool appendColumn(const CellColumn& other, Workers threads = 1);
  // Appends every cell of each of `parts` (none of them this column), in
  // order, a part a task on up to `threads` threads: the threads' first
  // writes fault in the new memory, which costs more than the copy.
  // Where either holds numbers, part after part (each on the threads).
  bool appendColumns(std::span<const CellColumn* const> parts, Workers threads);
  // Appends the cells at `rows` of `source`, in order; a row at or past the
  // end of `source` reads as `missing` ("" unless given). Up to `threads`
  // threads copy runs of rows.
  bool appendRows(const CellColumn& source, std::span<const std::uint32_t> rows, Workers threads = 1,
                  std::string_view missing = {});
  // Requires index < size().
  void erase(std::size_t index);
  // Requires index < size().
  bool assign(std::size_t index, std::string_view value);
  void clear();
  // Keeps the first `cellCount` cells (cellCount <= size()).
  void truncate(std::size_t cellCount);
  bool reserve(std::size_t cellCount, std::size_t byteCount);
  bool failed() const { return bytes_.failed() || ends_.failed() || numbers_.failed(); }
  void clearFailure() {
    bytes_.clearFailure();
    ends_.clearFailure();
    numbers_.clearFailure();
  }
  // Makes the reserved room resident at once, for a column about to be filled.
  void prefault() {
    bytes_.prefault();
    ends_.prefault();
    if (numeric_) numbers_.prefault();
  }
  // The bytes the cells take: their texts, or their numbers and the texts
  // kept beside them.
  std::size_t byteCount() const { return numeric_ ? numbers_.byteCount() : bytes_.size(); }
  // The ends of a column of text.
  const CellEnds& ends() const { return ends_; }
  // For tests: see CellEnds::lowerNarrowLimitForTest.
  void lowerNarrowLimitForTest(std::uint64_t limit) { ends_.lowerNarrowLimitForTest(limit); }

  // Requires a column of text (the two below also):
  // Appends a cell of `length` bytes that the caller writes at once through
  // the pointer returned, before the column next changes; null, with nothing
  // appended, when memory for it cannot be had.
  char* appendUninitialised(std::size_t length) {
    return appendUninitialisedCells(1, [length](std::size_t) { return length; });
  }
  // Appends `count` cells, the cell i lengthOf(i) bytes long, all of whose
  // bytes the caller writes, one cell after another, through the pointer
  // returned, before the column next changes; null, with nothing appended,
  // when memory for them cannot be had.
  template <typename LengthOf>
  char* appendUninitialisedCells(std::size_t count, const LengthOf& lengthOf) {
    std::size_t cells = ends_.size();
    std::uint64_t end = bytes_.size();
    bool room = ends_.reserve(cells + count);
    for (std::size_t i = 0; room && i < count; ++i) room = ends_.push_back(end += lengthOf(i));
    char* out = room ? bytes_.extend(end - bytes_.size()) : nullptr;
    if (out == nullptr) ends_.truncate(std::min(cells, ends_.size()));
    return out;
  }

  // Same texts, cell for cell, whatever the layouts.
  bool operator==(const CellColumn& other) const;

  // The first `rowCount` rows (<= size()) as they are now, for a reader that
  // holds them: read from this column while it only grows, and from a copy
  // made before any of them changes, or the column is assigned over or
  // destroyed. Not a change of the column's cells; not to be called while
  // other threads use the column.
  std::shared_ptr<const SharedRows> shareRows(std::size_t rowCount) const;
  // As shareRows, for a reader that holds them already and only compares
  // what it holds with what this returns.
  const SharedRows* keepRows(std::size_t rowCount) const;

  // The cell at `index` of a column of text, as a view valid until the
  // column next changes. Requires !holdsNumbers() and index < size().
  std::string_view textAt(std::size_t index) const {
    std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_.data() + begin, ends_[index] - begin);
  }

 private:
  bool appendGrowing(std::string_view value);
  // The bulk copies for two columns of different layouts, cell by cell.
  bool appendTextsOf(const CellColumn& other);
  bool appendRowTexts(const CellColumn& source, std::span<const std::uint32_t> rows, std::string_view missing);
  bool appendRunsOf(const CellColumn& other, Workers threads);
  // True when `value` points into this column's own bytes.
  bool holds(std::string_view value) const;
  // Before a change to the cells from row `firstChanged` on: the shared rows
  // get their copy when the change reaches them.
  void beforeChangeFrom(std::size_t firstChanged);
  // Before the cells go: the shared rows take them, or a copy of them.
  void handOverShare();

  PodArray<char> bytes_;
  CellEnds ends_;
  NumberCells numbers_;
  bool numeric_ = false;
  // Null while no reader holds rows; rarely set, so a copy costs nothing.
  mutable std::shared_ptr<SharedRows> share_;
};

// Rows of a column held by a reader (CellColumn::shareRows).
struct SharedRows {
  // Requires row < rowsKept. Empty when `lost`.
  CellText operator[](std::size_t row) const {
    if (live != nullptr) return (*live)[row];
    return lost ? CellText{} : frozen[row];
  }
  // The rows could not be kept: memory for their copy could not be had.
  bool isLost() const { return lost; }

  const CellColumn* live = nullptr;  // the column, while it holds the rows unchanged
  CellColumn frozen;                 // their copy, once it does not
  std::size_t rowsKept = 0;
  bool lost = false;
};
