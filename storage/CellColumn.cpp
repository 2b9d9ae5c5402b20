#include "storage/CellColumn.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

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

void CellColumn::appendColumn(const CellColumn& other) {
  if (&other == this) {
    CellColumn copy = other;
    appendColumn(copy);
    return;
  }
  std::size_t base = bytes_.size();
  bytes_.append(other.bytes_.data(), other.bytes_.size());
  ends_.appendShifted(other.ends_, base);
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
