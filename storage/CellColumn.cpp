/*
 * Stores a column's cells either as text, with the bytes of all cells end to end in one buffer and
 * each cell's end offset in another, or as numbers in NumberCells. Cell i of a text column runs
 * from end i-1 (0 for the first cell) to end i, so bytes and ends have to change together, and an
 * append that fails halfway cuts the bytes back. Rows given out by shareRows outlive changes:
 * before kept rows change, the share receives a copy of the cells or the old buffers themselves.
 * CellEnds holds offsets in 32 bits and moves to 64 when they no longer fit.
 */
#include "storage/CellColumn.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

// The share follows the cells, and its `live` pointer must be turned to the new object, or holders
// of the share would look at the column that was emptied.
CellColumn::CellColumn(CellColumn&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      ends_(std::move(other.ends_)),
      numbers_(std::move(other.numbers_)),
      numeric_(other.numeric_),
      share_(std::move(other.share_)) {
  if (share_) share_->live = this;
}

// Holders of the old rows get the old buffers before these are overwritten. The other column's
// share is not taken over, since it describes the cells of that column and not of this copy.
CellColumn& CellColumn::operator=(const CellColumn& other) {
  if (this == &other) return *this;
  handOverShare();
  bytes_ = other.bytes_;
  ends_ = other.ends_;
  numbers_ = other.numbers_;
  numeric_ = other.numeric_;
  return *this;
}

CellColumn& CellColumn::operator=(CellColumn&& other) noexcept {
  if (this == &other) return *this;
  handOverShare();
  bytes_ = std::move(other.bytes_);
  ends_ = std::move(other.ends_);
  numbers_ = std::move(other.numbers_);
  numeric_ = other.numeric_;
  share_ = std::move(other.share_);
  if (share_) share_->live = this;
  return *this;
}

CellColumn::~CellColumn() { handOverShare(); }

// rowsKept only grows: after 100 rows were kept, a call for 40 leaves it at 100. The returned
// pointer is owned by share_, so it is good only until a change drops the share; shareRows gives
// an owner of its own.
const SharedRows* CellColumn::keepRows(std::size_t rowCount) const {
  if (!share_) {
    share_ = std::make_shared<SharedRows>();
    share_->live = this;
  }
  share_->rowsKept = std::max(share_->rowsKept, rowCount);
  return share_.get();
}

std::shared_ptr<const SharedRows> CellColumn::shareRows(std::size_t rowCount) const {
  keepRows(rowCount);
  return share_;
}

// A use count above 1 means someone besides this column holds the share. The buffers are then
// moved, not copied, which leaves this column without its cells, so a caller must replace them,
// clear them or be destroying the column.
void CellColumn::handOverShare() {
  if (!share_) return;
  if (share_.use_count() > 1) {
    share_->frozen.bytes_ = std::move(bytes_);
    share_->frozen.ends_ = std::move(ends_);
    share_->frozen.numbers_ = std::move(numbers_);
    share_->frozen.numeric_ = numeric_;
    share_->live = nullptr;
  }
  share_.reset();
}

// Must run before the cells change, with the first row the change touches. With 100 rows kept, a
// change from row 100 on leaves them intact and costs nothing, while one at row 99 copies the
// column into `frozen`. Copying is needed here because the column goes on using its own buffers.
void CellColumn::beforeChangeFrom(std::size_t firstChanged) {
  if (!share_ || firstChanged >= share_->rowsKept) return;
  if (share_.use_count() > 1) {
    // The frozen column takes on the same layout and scale first, so that appendColumn copies the
    // numbers as they are.
    if (numeric_) share_->frozen.holdNumbers(numbers_.scale());
    // Without memory for the copy the change still goes ahead; `lost` records that the kept rows
    // are gone, which an empty `frozen` alone would not tell.
    if (!share_->frozen.appendColumn(*this)) {
      share_->frozen.clear();
      share_->lost = true;
    }
    share_->live = nullptr;
  }
  share_.reset();
}

// std::less_equal orders pointers into different buffers, where the built-in <= gives no
// dependable answer. A value that starts just at the end also counts as held, which costs one
// needless copy at most.
bool CellColumn::holds(std::string_view value) const {
  std::less_equal<const char*> notAfter;
  return notAfter(bytes_.data(), value.data()) && notAfter(value.data(), bytes_.data() + bytes_.size());
}

// Bytes go in first, then their end. If the end cannot be stored, the bytes are cut off again, so
// the byte count goes on matching the last end.
bool CellColumn::appendGrowing(std::string_view value) {
  std::size_t base = bytes_.size();
  bool added = false;
  if (!value.empty() && holds(value)) {
    std::string copy(value);  // growing the buffer would move the bytes `value` points to
    added = bytes_.append(copy.data(), copy.size());
  } else {
    added = bytes_.append(value.data(), value.size());
  }
  if (added && ends_.push_back(bytes_.size())) return true;
  bytes_.truncate(base);
  return false;
}

bool CellColumn::appendRepeated(std::string_view value, std::size_t times) {
  if (numeric_) return numbers_.appendRepeated(value, times);
  std::string copy(value);  // `value` may point into this column
  std::size_t base = bytes_.size();
  std::size_t total = 0;
  // The product is checked because a wrapped total would reserve too little for the copies below.
  // For "ab" three times at base 10, total is 6 and the new ends are 12, 14 and 16. An empty value
  // adds ends only.
  if (__builtin_mul_overflow(copy.size(), times, &total)) return false;
  if (!copy.empty()) {
    char* out = bytes_.extend(total);
    if (out == nullptr) return false;
    for (std::size_t i = 0; i < times; ++i) std::memcpy(out + i * copy.size(), copy.data(), copy.size());
  }
  if (ends_.appendSteps(base, copy.size(), times)) return true;
  bytes_.truncate(base);
  return false;
}

// A number in the same layout is repeated as a number, without being written out and read back. A
// cell marked kOther has no such value and goes through its text.
bool CellColumn::appendRepeatedCell(const CellColumn& source, std::size_t row, std::size_t times) {
  if (numeric_ && sameLayout(source) && source.numbers_.value(row) != NumberCells::kOther) {
    return numbers_.appendValueRepeated(source.numbers_.value(row), times);
  }
  CellText cell = source[row];
  return appendRepeated(cell, times);
}

namespace {
// Copies run in runs of these many rows at least, and at most.
constexpr std::size_t kFewestRowsPerCopy = 1 << 13;
constexpr std::size_t kMostRowsPerCopy = 1 << 16;
// Fewer cells than this are copied whole on the calling thread: reading
// them costs less than handing the copy out.
constexpr std::size_t kCellsForThreads = 1 << 18;
// Fewer rows than this picked from a column are copied on the calling
// thread. Far fewer than for a whole copy: picked rows are scattered over the
// source, and each waits for memory.
constexpr std::size_t kPickedRowsForThreads = 1 << 14;

// Any row number at or past the column's size stands for a missing cell, so a caller needs no
// separate marker for it.
CellText cellOr(const CellColumn& column, std::uint32_t row, std::string_view missing) {
  return row < column.size() ? column[row] : CellText(missing);
}

// Rows picked at random miss the cache, once for their ends and once for
// their bytes: the ends are asked for this many rows ahead, and the bytes,
// whose place the ends give, half as many.
constexpr std::size_t kEndsAhead = 32;
constexpr std::size_t kBytesAhead = kEndsAhead / 2;

// At position 100 this asks for the ends of rows[132] and the bytes of rows[116], whose ends were
// asked for at position 84 and should have arrived. `end` is the end of the task's run, so the
// look-ahead stays within it; the size tests skip rows that stand for missing cells.
void prefetchPicked(const CellColumn& column, std::span<const std::uint32_t> rows, std::size_t at, std::size_t end,
                    bool bytes) {
  if (at + kEndsAhead < end && rows[at + kEndsAhead] < column.size()) column.prefetchEnds(rows[at + kEndsAhead]);
  if (bytes && at + kBytesAhead < end && rows[at + kBytesAhead] < column.size()) column.prefetchBytes(rows[at + kBytesAhead]);
}
}  // namespace

bool CellColumn::appendColumn(const CellColumn& other, Workers threads) {
  // Appending to itself goes through a copy, because growing the buffers would move the very cells
  // being read.
  if (&other == this) {
    CellColumn copy = other;
    return !copy.failed() && appendColumn(copy, threads);
  }
  // The order of the cases matters: text going into numbers is read in bulk on the threads, other
  // differing layouts go cell by cell as text, and below that point both columns have the same
  // layout.
  if (numeric_ && !other.numeric_) {
    return numbers_.appendTexts(other.size(), [&other](std::size_t i) { return other.textAt(i); }, threads);
  }
  if (!sameLayout(other)) return appendTextsOf(other);
  if (numeric_) return numbers_.appendAll(other.numbers_, threads);
  if (threads.count() > 1 && other.size() >= kCellsForThreads) return appendRunsOf(other, threads);
  std::size_t base = bytes_.size();
  if (!bytes_.append(other.bytes_.data(), other.bytes_.size())) return false;
  // With 10 bytes here already, ends 3 and 5 of the other column become 13 and 15.
  if (ends_.appendShifted(other.ends_, base)) return true;
  bytes_.truncate(base);
  return false;
}

// appendColumn on several threads: each task copies one run of cells, its
// bytes and its ends moved on by the bytes already here.
bool CellColumn::appendRunsOf(const CellColumn& other, Workers threads) {
  std::uint64_t base = bytes_.size();
  // Space is reserved before the tasks start, so the extend has its room and the buffer stays in
  // place while the threads write into it.
  if (!bytes_.reserve(base + other.bytes_.size())) return false;
  bytes_.extend(other.bytes_.size());
  char* bytes = bytes_.data();
  RowRuns runs(other.size(), threads, kFewestRowsPerCopy, kMostRowsPerCopy);
  bool written = ends_.appendWritten(other.size(), base + other.bytes_.size(), [&](auto* ends) {
    runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
      auto [begin, end] = runs.bounds(run);
      if (begin == end) return;
      // A run's bytes start where the cell before it ends. With ends 3, 5, 9 and base 100, the run
      // of cells 1 and 2 copies source bytes 3 to 8 to position 103 and writes ends 105 and 109.
      // Runs never overlap, so the tasks need no lock.
      std::uint64_t from = begin == 0 ? 0 : other.ends_[begin - 1];
      std::uint64_t to = other.ends_[end - 1];
      if (to > from) std::memcpy(bytes + base + from, other.bytes_.data() + from, to - from);
      for (std::size_t i = begin; i < end; ++i) {
        ends[i] = static_cast<std::remove_reference_t<decltype(*ends)>>(base + other.ends_[i]);
      }
    });
  });
  if (!written) bytes_.truncate(base);
  return written;
}

// Either all parts are added or none. One numeric column among them, this one included, sends
// everything through appendColumn, undone by truncate on failure. When all are text, each part is
// one task. No part may then be this column, whose byte buffer grows before the tasks read the
// parts.
bool CellColumn::appendColumns(std::span<const CellColumn* const> parts, Workers threads) {
  bool texts = !numeric_ && std::none_of(parts.begin(), parts.end(), [](const CellColumn* part) { return part->numeric_; });
  if (!texts) {
    // Numbers are made or copied part by part, each on the threads.
    std::size_t cells = size();
    for (const CellColumn* part : parts) {
      if (!appendColumn(*part, threads)) {
        truncate(cells);
        return false;
      }
    }
    return true;
  }
  std::uint64_t base = bytes_.size();
  std::vector<std::uint64_t> byteStarts;
  std::vector<std::size_t> cellStarts;
  std::uint64_t bytes = 0;
  std::size_t cells = 0;
  for (const CellColumn* part : parts) {
    // The running totals give each part its place before any copying. Parts of 5 and 7 bytes with
    // 2 and 3 cells start at bytes 0 and 5 and at cells 0 and 2.
    byteStarts.push_back(bytes);
    cellStarts.push_back(cells);
    bytes += part->bytes_.size();
    cells += part->size();
  }
  if (!bytes_.reserve(base + bytes)) return false;
  char* out = bytes_.extend(bytes);
  bool written = ends_.appendWritten(cells, base + bytes, [&](auto* ends) {
    runTasks(threads, parts.size(), [&](std::size_t i, std::size_t) {
      const CellColumn& part = *parts[i];
      if (!part.bytes_.empty()) std::memcpy(out + byteStarts[i], part.bytes_.data(), part.bytes_.size());
      std::uint64_t shift = base + byteStarts[i];
      auto* to = ends + cellStarts[i];
      for (std::size_t j = 0; j < part.size(); ++j) {
        to[j] = static_cast<std::remove_reference_t<decltype(*ends)>>(shift + part.ends_[j]);
      }
    });
  });
  if (!written) bytes_.truncate(base);
  return written;
}

// Two passes over runs of rows: the bytes of each run, then (each run's first
// byte known) every run's ends and bytes written at once.
bool CellColumn::appendRows(const CellColumn& source, std::span<const std::uint32_t> rows, Workers threads,
                            std::string_view missing) {
  if (&source == this) {
    CellColumn copy = source;
    return !copy.failed() && appendRows(copy, rows, threads, missing);
  }
  if (!sameLayout(source)) return appendRowTexts(source, rows, missing);
  if (numeric_) return numbers_.appendRows(source.numbers_, rows, threads, missing);
  if (rows.size() < kPickedRowsForThreads) threads = 1;
  RowRuns runs(rows.size(), threads, kFewestRowsPerCopy, kMostRowsPerCopy);
  std::size_t tasks = runs.count();
  // The first pass puts the length of run t in slot t + 1, so each task writes a slot of its own.
  // Summing then turns lengths into starts: base 100 with runs of 30 and 50 bytes gives 100, 130,
  // 180, and the last entry is the new byte total.
  std::vector<std::uint64_t> runStarts(tasks + 1, 0);
  runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
    for (std::size_t i = runs.begin(task); i < runs.end(task); ++i) {
      prefetchPicked(source, rows, i, runs.end(task), false);
      std::uint32_t row = rows[i];
      runStarts[task + 1] += row < source.size() ? source.textAt(row).size() : missing.size();
    }
  });
  std::uint64_t base = bytes_.size();
  runStarts[0] = base;
  for (std::size_t task = 0; task < tasks; ++task) runStarts[task + 1] += runStarts[task];
  // This may move the buffer, so `missing` must not point into this column: the second pass still
  // reads it.
  if (!bytes_.reserve(runStarts[tasks])) return false;
  bytes_.extend(runStarts[tasks] - base);
  char* bytes = bytes_.data();
  bool written = ends_.appendWritten(rows.size(), runStarts[tasks], [&](auto* ends) {
    runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
      std::uint64_t at = runStarts[task];
      for (std::size_t i = runs.begin(task); i < runs.end(task); ++i) {
        prefetchPicked(source, rows, i, runs.end(task), true);
        std::string_view cell = rows[i] < source.size() ? source.textAt(rows[i]) : missing;
        if (!cell.empty()) std::memcpy(bytes + at, cell.data(), cell.size());
        at += cell.size();
        ends[i] = static_cast<std::remove_reference_t<decltype(*ends)>>(at);
      }
    });
  });
  if (!written) bytes_.truncate(base);
  return written;
}

// The slow way for layouts that differ: every cell is turned into text and appended, and the first
// failure cuts the column back to its former length.
bool CellColumn::appendTextsOf(const CellColumn& other) {
  std::size_t base = size();
  if (!reserve(base + other.size(), byteCount() + other.byteCount())) return false;
  for (std::size_t i = 0; i < other.size(); ++i) {
    CellText cell = other[i];
    if (!append(cell)) {
      truncate(base);
      return false;
    }
  }
  return true;
}

bool CellColumn::appendRowTexts(const CellColumn& source, std::span<const std::uint32_t> rows,
                                std::string_view missing) {
  std::size_t base = size();
  // Only the cell count is known in advance; the bytes grow as the picked texts are appended.
  if (!reserve(base + rows.size(), byteCount())) return false;
  for (std::uint32_t row : rows) {
    CellText cell = cellOr(source, row, missing);
    if (!append(cell)) {
      truncate(base);
      return false;
    }
  }
  return true;
}

// Two text columns compare their buffers, and equal number layouts their numbers. Otherwise the
// cells are compared as text, so a number column can equal a text column that reads the same.
// Shares play no part.
bool CellColumn::operator==(const CellColumn& other) const {
  if (!numeric_ && !other.numeric_) return bytes_ == other.bytes_ && ends_ == other.ends_;
  if (sameLayout(other)) return numbers_ == other.numbers_;
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

// cellCount must not exceed the size. The ends are cut first, and the last one left then says how
// many bytes stay.
void CellColumn::truncate(std::size_t cellCount) {
  beforeChangeFrom(cellCount);
  if (numeric_) return numbers_.truncate(cellCount);
  ends_.truncate(cellCount);
  bytes_.truncate(cellCount == 0 ? 0 : ends_[cellCount - 1]);
}

// The index must be in range. Erasing cell 1 of "ab", "cde", "f" (ends 2, 5, 6) removes 3 bytes
// from position 2, and the end behind it drops from 6 to 3. Every later end is rewritten, so the
// cost grows with the rows that follow.
void CellColumn::erase(std::size_t index) {
  beforeChangeFrom(index);
  if (numeric_) return numbers_.erase(index);
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t length = ends_[index] - begin;
  bytes_.erase(begin, length);
  ends_.erase(index);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - length);
}

// Resizes the cell's place, then moves the later ends. Putting "x" in cell 1 of "ab", "cde", "f"
// removes 2 bytes, and ends 5 and 6 become 3 and 4. Subtracting the old length first cannot go
// below zero, as every end from here on is at least that long.
bool CellColumn::assign(std::size_t index, std::string_view value) {
  beforeChangeFrom(index);
  if (numeric_) return numbers_.assign(index, value);
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t oldLength = ends_[index] - begin;
  std::string copy(value);  // `value` may point into this column
  if (copy.size() > oldLength && !bytes_.insertGap(begin + oldLength, copy.size() - oldLength)) return false;
  if (copy.size() < oldLength) bytes_.erase(begin + copy.size(), oldLength - copy.size());
  // A longer cell moves the ends behind it up, which may need wide ends.
  if (!ends_.makeRoomFor(bytes_.size())) {
    // Only a longer cell can get here, so this takes out the gap just opened; no byte of the old
    // cell has been overwritten yet.
    bytes_.erase(begin + oldLength, copy.size() - oldLength);
    return false;
  }
  std::copy(copy.begin(), copy.end(), bytes_.data() + begin);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - oldLength + copy.size());
  return true;
}

// The share can take the old buffers whole, as nothing here needs them any more. numeric_ stays,
// so the column remains a text or a number column.
void CellColumn::clear() {
  handOverShare();
  bytes_.clear();
  ends_.clear();
  numbers_.clear();
}

// Grows geometrically even when callers ask for a little more each time, so
// that a run of reserve-then-append calls stays amortised linear.
bool CellColumn::reserve(std::size_t cellCount, std::size_t byteCount) {
  // With room for 100 cells, asking for 101 reserves 200, and asking for 500 reserves 500. A
  // number column has no bytes to reserve.
  if (numeric_) {
    return cellCount <= numbers_.capacity() || numbers_.reserve(std::max(cellCount, numbers_.capacity() * 2));
  }
  if (cellCount > ends_.capacity() && !ends_.reserve(std::max(cellCount, ends_.capacity() * 2))) return false;
  return byteCount <= bytes_.capacity() || bytes_.reserve(std::max(byteCount, bytes_.capacity() * 2));
}

// Narrowing to End loses nothing only if makeRoomFor was called with the largest end beforehand. A
// null from extend counts as success when nothing was to be added.
template <typename End, typename Source>
bool CellEnds::fill(PodArray<End>& ends, std::size_t times, Source endAt) {
  End* out = ends.extend(times);
  if (out == nullptr) return times == 0;
  for (std::size_t i = 0; i < times; ++i) out[i] = static_cast<End>(endAt(i));
  return true;
}

// makeRoomFor may switch to wide ends, so `wide` is read only after it. The caller has to make
// sure that step * times does not overflow, as appendRepeated does.
bool CellEnds::appendSteps(std::uint64_t base, std::uint64_t step, std::size_t times) {
  if (times == 0) return true;
  if (!makeRoomFor(base + step * times)) return false;
  auto endAt = [base, step](std::size_t i) { return base + step * (i + 1); };
  return wide ? fill(wideEnds, times, endAt) : fill(narrowEnds, times, endAt);
}

// Ends never decrease, so checking the last one covers them all.
bool CellEnds::appendShifted(const CellEnds& other, std::uint64_t base) {
  if (other.empty()) return true;
  if (!makeRoomFor(base + other[other.size() - 1])) return false;
  auto endAt = [&other, base](std::size_t i) { return base + other[i]; };
  return wide ? fill(wideEnds, other.size(), endAt) : fill(narrowEnds, other.size(), endAt);
}

// The ends are copied into a new array, and the narrow ones are given up only when it is complete.
// Its capacity is at least that of the old array, so the push_back calls below have their room.
bool CellEnds::widen() {
  PodArray<std::uint64_t> widened;
  if (!widened.reserve(std::max<std::size_t>(narrowEnds.capacity(), 8))) {
    // `widened` is local and its failure would vanish with it; a request that cannot be met makes
    // the member array remember one instead.
    wideEnds.reserve(SIZE_MAX);  // records the failure
    return false;
  }
  for (std::uint32_t end : narrowEnds) widened.push_back(end);
  wideEnds = std::move(widened);
  narrowEnds = PodArray<std::uint32_t>();
  wide = true;
  return true;
}

// An emptied column starts again with 32-bit ends, even if it had outgrown them before.
void CellEnds::clear() {
  narrowEnds.clear();
  wideEnds = PodArray<std::uint64_t>();
  wide = false;
}

// Compares offsets by value, so narrow and wide ends holding the same offsets are equal.
bool CellEnds::operator==(const CellEnds& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}
