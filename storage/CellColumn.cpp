#include "storage/CellColumn.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

bool CellColumn::holds(std::string_view value) const {
  std::less_equal<const char*> notAfter;
  return notAfter(bytes_.data(), value.data()) && notAfter(value.data(), bytes_.data() + bytes_.size());
}

bool CellColumn::append(std::string_view value) {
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
  std::string copy(value);  // `value` may point into this column
  std::size_t base = bytes_.size();
  std::size_t total = 0;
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

bool CellColumn::appendColumn(const CellColumn& other) {
  if (&other == this) {
    CellColumn copy = other;
    return !copy.failed() && appendColumn(copy);
  }
  std::size_t base = bytes_.size();
  if (!bytes_.append(other.bytes_.data(), other.bytes_.size())) return false;
  if (ends_.appendShifted(other.ends_, base)) return true;
  bytes_.truncate(base);
  return false;
}

void CellColumn::truncate(std::size_t cellCount) {
  ends_.truncate(cellCount);
  bytes_.truncate(cellCount == 0 ? 0 : ends_[cellCount - 1]);
}

void CellColumn::erase(std::size_t index) {
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t length = ends_[index] - begin;
  bytes_.erase(begin, length);
  ends_.erase(index);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - length);
}

bool CellColumn::assign(std::size_t index, std::string_view value) {
  std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  std::size_t oldLength = ends_[index] - begin;
  std::string copy(value);  // `value` may point into this column
  if (copy.size() > oldLength && !bytes_.insertGap(begin + oldLength, copy.size() - oldLength)) return false;
  if (copy.size() < oldLength) bytes_.erase(begin + copy.size(), oldLength - copy.size());
  // A longer cell moves the ends behind it up, which may need wide ends.
  if (!ends_.makeRoomFor(bytes_.size())) {
    bytes_.erase(begin + oldLength, copy.size() - oldLength);
    return false;
  }
  std::copy(copy.begin(), copy.end(), bytes_.data() + begin);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_.set(i, ends_[i] - oldLength + copy.size());
  return true;
}

void CellColumn::clear() {
  bytes_.clear();
  ends_.clear();
}

// Grows geometrically even when callers ask for a little more each time, so
// that a run of reserve-then-append calls stays amortised linear.
bool CellColumn::reserve(std::size_t cellCount, std::size_t byteCount) {
  if (cellCount > ends_.capacity() && !ends_.reserve(std::max(cellCount, ends_.capacity() * 2))) return false;
  return byteCount <= bytes_.capacity() || bytes_.reserve(std::max(byteCount, bytes_.capacity() * 2));
}

template <typename End, typename Source>
bool CellEnds::fill(PodArray<End>& ends, std::size_t times, Source endAt) {
  End* out = ends.extend(times);
  if (out == nullptr) return times == 0;
  for (std::size_t i = 0; i < times; ++i) out[i] = static_cast<End>(endAt(i));
  return true;
}

bool CellEnds::appendSteps(std::uint64_t base, std::uint64_t step, std::size_t times) {
  if (times == 0) return true;
  if (!makeRoomFor(base + step * times)) return false;
  auto endAt = [base, step](std::size_t i) { return base + step * (i + 1); };
  return wide ? fill(wideEnds, times, endAt) : fill(narrowEnds, times, endAt);
}

bool CellEnds::appendShifted(const CellEnds& other, std::uint64_t base) {
  if (other.empty()) return true;
  if (!makeRoomFor(base + other[other.size() - 1])) return false;
  auto endAt = [&other, base](std::size_t i) { return base + other[i]; };
  return wide ? fill(wideEnds, other.size(), endAt) : fill(narrowEnds, other.size(), endAt);
}

bool CellEnds::widen() {
  PodArray<std::uint64_t> widened;
  if (!widened.reserve(std::max<std::size_t>(narrowEnds.capacity(), 8))) {
    wideEnds.reserve(SIZE_MAX);  // records the failure
    return false;
  }
  for (std::uint32_t end : narrowEnds) widened.push_back(end);
  wideEnds = std::move(widened);
  narrowEnds = PodArray<std::uint32_t>();
  wide = true;
  return true;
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
