#include "storage/CellColumn.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/WorkerThreads.h"

bool CellColumn::holds(std::string_view value) const {
  std::less_equal<const char*> notAfter;
  return notAfter(bytes_.data(), value.data()) && notAfter(value.data(), bytes_.data() + bytes_.size());
}

void CellColumn::append(std::string_view value) {
  if (!value.empty() && holds(value)) {
    std::string copy(value);  // growing the buffer would move the bytes `value` points to
    bytes_.append(copy.data(), copy.size());
  } else {
    bytes_.append(value.data(), value.size());
  }
  ends_.push_back(bytes_.size());
}

void CellColumn::appendRepeated(std::string_view value, std::size_t times) {
  std::string copy(value);  // `value` may point into this column
  std::size_t base = bytes_.size();
  if (!copy.empty()) {
    char* out = bytes_.extend(copy.size() * times);
    for (std::size_t i = 0; i < times; ++i) std::memcpy(out + i * copy.size(), copy.data(), copy.size());
  }
  ends_.appendSteps(base, copy.size(), times);
}

namespace {
constexpr std::size_t kRowsPerCopyTask = 1 << 16;
// Fewer rows than this are copied on the calling thread: starting threads
// would cost more than they save.
constexpr std::size_t kRowsForThreads = 1 << 18;

std::string_view cellOrEmpty(const CellColumn& column, std::uint32_t row) {
  return row < column.size() ? column[row] : std::string_view{};
}
}  // namespace

void CellColumn::appendColumn(const CellColumn& other, unsigned threads) {
  if (&other == this) {
    CellColumn copy = other;
    appendColumn(copy, threads);
    return;
  }
  if (threads <= 1 || other.size() < kRowsForThreads) {
    std::size_t base = bytes_.size();
    bytes_.append(other.bytes_.data(), other.bytes_.size());
    ends_.appendShifted(other.ends_, base);
    return;
  }
  appendRunsOf(other, threads);
}

// appendColumn on several threads: each task copies one run of cells, its
// bytes and its ends moved on by the bytes already here.
void CellColumn::appendRunsOf(const CellColumn& other, unsigned threads) {
  std::uint64_t base = bytes_.size();
  bytes_.reserve(base + other.bytes_.size());
  bytes_.extend(other.bytes_.size());
  char* bytes = bytes_.data();
  std::size_t tasks = (other.size() + kRowsPerCopyTask - 1) / kRowsPerCopyTask;
  ends_.appendWritten(other.size(), base + other.bytes_.size(), [&](auto* ends) {
    runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
      std::size_t begin = task * kRowsPerCopyTask;
      std::size_t end = std::min(other.size(), begin + kRowsPerCopyTask);
      std::uint64_t from = begin == 0 ? 0 : other.ends_[begin - 1];
      std::uint64_t to = other.ends_[end - 1];
      if (to > from) std::memcpy(bytes + base + from, other.bytes_.data() + from, to - from);
      for (std::size_t i = begin; i < end; ++i) {
        ends[i] = static_cast<std::remove_reference_t<decltype(*ends)>>(base + other.ends_[i]);
      }
    });
  });
}

// Two passes over runs of rows: the bytes of each run, then (each run's first
// byte known) every run's ends and bytes written at once.
void CellColumn::appendRows(const CellColumn& source, std::span<const std::uint32_t> rows, unsigned threads) {
  if (&source == this) {
    CellColumn copy = source;
    appendRows(copy, rows, threads);
    return;
  }
  if (rows.size() < kRowsForThreads) threads = 1;
  std::size_t tasks = (rows.size() + kRowsPerCopyTask - 1) / kRowsPerCopyTask;
  std::vector<std::uint64_t> runStarts(tasks + 1, 0);
  runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
    std::size_t end = std::min(rows.size(), (task + 1) * kRowsPerCopyTask);
    for (std::size_t i = task * kRowsPerCopyTask; i < end; ++i) runStarts[task + 1] += cellOrEmpty(source, rows[i]).size();
  });
  std::uint64_t base = bytes_.size();
  runStarts[0] = base;
  for (std::size_t task = 0; task < tasks; ++task) runStarts[task + 1] += runStarts[task];
  bytes_.reserve(runStarts[tasks]);
  bytes_.extend(runStarts[tasks] - base);
  char* bytes = bytes_.data();
  ends_.appendWritten(rows.size(), runStarts[tasks], [&](auto* ends) {
    runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
      std::uint64_t at = runStarts[task];
      std::size_t end = std::min(rows.size(), (task + 1) * kRowsPerCopyTask);
      for (std::size_t i = task * kRowsPerCopyTask; i < end; ++i) {
        std::string_view cell = cellOrEmpty(source, rows[i]);
        if (!cell.empty()) std::memcpy(bytes + at, cell.data(), cell.size());
        at += cell.size();
        ends[i] = static_cast<std::remove_reference_t<decltype(*ends)>>(at);
      }
    });
  });
}

void CellColumn::erase(std::size_t index) {
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t length = ends_[index] - begin;
  bytes_.erase(begin, length);
  ends_.erase(index);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - length);
}

void CellColumn::assign(std::size_t index, std::string_view value) {
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t oldLength = ends_[index] - begin;
  std::string copy(value);  // `value` may point into this column
  if (copy.size() > oldLength) bytes_.insertGap(begin + oldLength, copy.size() - oldLength);
  if (copy.size() < oldLength) bytes_.erase(begin + copy.size(), oldLength - copy.size());
  std::copy(copy.begin(), copy.end(), bytes_.data() + begin);
  ends_.makeRoomFor(bytes_.size());  // a longer cell moves the ends behind it up
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - oldLength + copy.size());
}

void CellColumn::clear() {
  bytes_.clear();
  ends_.clear();
}

// Grows geometrically even when callers ask for a little more each time, so
// that a run of reserve-then-append calls stays amortised linear.
void CellColumn::reserve(std::size_t cellCount, std::size_t byteCount) {
  if (cellCount > ends_.capacity()) ends_.reserve(std::max(cellCount, ends_.capacity() * 2));
  if (byteCount > bytes_.capacity()) bytes_.reserve(std::max(byteCount, bytes_.capacity() * 2));
}

template <typename End, typename Source>
void CellEnds::fill(PodArray<End>& ends, std::size_t times, Source endAt) {
  End* out = ends.extend(times);
  for (std::size_t i = 0; i < times; ++i) out[i] = static_cast<End>(endAt(i));
}

void CellEnds::appendSteps(std::uint64_t base, std::uint64_t step, std::size_t times) {
  makeRoomFor(base + step * times);
  auto endAt = [base, step](std::size_t i) { return base + step * (i + 1); };
  wide ? fill(wideEnds, times, endAt) : fill(narrowEnds, times, endAt);
}

void CellEnds::appendShifted(const CellEnds& other, std::uint64_t base) {
  if (other.empty()) return;
  makeRoomFor(base + other[other.size() - 1]);
  auto endAt = [&other, base](std::size_t i) { return base + other[i]; };
  wide ? fill(wideEnds, other.size(), endAt) : fill(narrowEnds, other.size(), endAt);
}

void CellEnds::widen() {
  wideEnds.reserve(std::max<std::size_t>(narrowEnds.capacity(), 8));
  for (std::uint32_t end : narrowEnds) wideEnds.push_back(end);
  narrowEnds = PodArray<std::uint32_t>();
  wide = true;
}

void CellEnds::clear() {
  narrowEnds.clear();
  wideEnds = PodArray<std::uint64_t>();
  wide = false;
}

bool CellEnds::operator==(const CellEnds& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}
