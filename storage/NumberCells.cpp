/*
 * Holds a numeric column as scaled integers, with a sparse side store for the texts an integer
 * cannot give back exactly. Text coming in is parsed once into a number, the NULL mark or the
 * other mark, and only the last of these also puts the text in the side store under its row
 * number. The values and the side store must therefore change together: a row has a kept text
 * exactly when its value is the other mark, and the kept rows stay in ascending order. Values
 * start at four bytes and move to eight when one does not fit; only clearing goes back.
 */
#include "storage/NumberCells.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "storage/NullCell.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

// ---- OtherTexts: rows kept sorted, found by binary search. Rows are
// appended in order on every bulk path; set and remove in the middle are the
// single-row changes of UPDATE and DELETE.

std::size_t OtherTexts::placeOf(std::uint64_t row) const {
  // The first kept row not below `row`, so the result equals size() when `row` lies past them all,
  // and callers must check for that before reading.
  return static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), row) - rows_.begin());
}

std::string_view OtherTexts::textAt(std::size_t place) const {
  // ends_ holds running totals, so a text begins where the one before it ends. With "ab" and "cde"
  // kept, ends_ is 2, 5 and place 1 covers bytes 2 to 5.
  std::uint64_t begin = place == 0 ? 0 : ends_[place - 1];
  return std::string_view(bytes_.data() + begin, ends_[place] - begin);
}

std::string_view OtherTexts::textOf(std::uint64_t row) const { return textAt(placeOf(row)); }

bool OtherTexts::append(std::uint64_t row, std::string_view text) {
  std::string copy(text);  // `text` may be one of these
  std::size_t base = bytes_.size();
  // The three arrays must keep matching lengths, so a failure part way cuts back those that had
  // already grown.
  if (!bytes_.append(copy.data(), copy.size())) return false;
  if (!ends_.push_back(bytes_.size())) {
    bytes_.truncate(base);
    return false;
  }
  if (rows_.push_back(row)) return true;
  ends_.truncate(ends_.size() - 1);
  bytes_.truncate(base);
  return false;
}

bool OtherTexts::appendShifted(const OtherTexts& other, std::uint64_t base) {
  for (std::size_t i = 0; i < other.size(); ++i) {
    // A failure leaves the texts appended so far in place; appendAll removes them by truncating to
    // its old size.
    if (!append(other.rows_[i] + base, other.textAt(i))) return false;
  }
  return true;
}

bool OtherTexts::set(std::uint64_t row, std::string_view text) {
  std::size_t place = placeOf(row);
  if (place == rows_.size()) return append(row, text);
  // `text` may point into bytes_, which the steps below move.
  std::string copy(text);
  bool kept = rows_[place] == row;
  std::uint64_t begin = place == 0 ? 0 : ends_[place - 1];
  std::uint64_t oldLength = kept ? ends_[place] - begin : 0;
  if (!kept && (!rows_.insertGap(place, 1) || !ends_.insertGap(place, 1))) return false;
  // A new entry starts empty, ending where it begins, so the resizing below treats it as a
  // replacement of zero bytes.
  if (!kept) {
    rows_[place] = row;
    ends_[place] = begin;
  }
  if (copy.size() > oldLength && !bytes_.insertGap(begin + oldLength, copy.size() - oldLength)) return false;
  if (copy.size() < oldLength) bytes_.erase(begin + copy.size(), oldLength - copy.size());
  std::copy(copy.begin(), copy.end(), bytes_.data() + begin);
  // This entry and all later ones move by the change in length. Replacing "ab" by "wxyz" in ends
  // 2, 5 gives 4, 7. Subtracting first cannot go below zero, since each of these ends already
  // includes the old length.
  for (std::size_t i = place; i < ends_.size(); ++i) ends_[i] = ends_[i] - oldLength + copy.size();
  return true;
}

void OtherTexts::remove(std::uint64_t row, bool shift) {
  std::size_t place = placeOf(row);
  if (place < rows_.size() && rows_[place] == row) {
    std::uint64_t begin = place == 0 ? 0 : ends_[place - 1];
    std::uint64_t length = ends_[place] - begin;
    bytes_.erase(begin, length);
    rows_.erase(place, 1);
    ends_.erase(place, 1);
    for (std::size_t i = place; i < ends_.size(); ++i) ends_[i] -= length;
  }
  // `place` now names the first kept row past `row`, whether or not `row` itself was kept. With
  // rows 2, 5, 9, removing 4 with shift leaves 2, 4, 8.
  if (!shift) return;
  for (std::size_t i = place; i < rows_.size(); ++i) --rows_[i];
}

void OtherTexts::truncate(std::uint64_t row) {
  std::size_t place = placeOf(row);
  rows_.truncate(place);
  ends_.truncate(place);
  // The last kept end is the new byte count; the bytes after it belong to the forgotten rows.
  bytes_.truncate(place == 0 ? 0 : ends_[place - 1]);
}

void OtherTexts::clear() {
  rows_.clear();
  bytes_.clear();
  ends_.clear();
}

// ---- NumberCells

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `text` when it is exactly the one print of a number at `scale`
// (printDecimal): a "-" only before a value other than zero, no leading
// zero, exactly `scale` digits after a point.
bool readPrint(std::string_view text, int scale, std::int64_t& value) {
  const char* at = text.data();
  const char* end = at + text.size();
  bool negative = at != end && *at == '-';
  if (negative) ++at;
  const char* whole = at;
  // At most 19 digits are kept, and 19 digits fit in 64 unsigned bits; a
  // longer run wraps, harmlessly, and is refused by its count.
  std::uint64_t magnitude = 0;
  // The point is skipped and the digits run on into one integer, which does the scaling: at scale
  // 2, "12.50" gives 12 here and 1250 after the loop below.
  for (; at != end && isDigit(*at); ++at) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*at - '0');
  auto wholeDigits = static_cast<std::size_t>(at - whole);
  auto places = static_cast<std::size_t>(scale);
  if (wholeDigits == 0 || wholeDigits + places > 19 || (wholeDigits > 1 && *whole == '0')) return false;
  if (places > 0) {
    if (at == end || *at != '.' || static_cast<std::size_t>(end - at - 1) != places) return false;
    for (++at; at != end; ++at) {
      if (!isDigit(*at)) return false;
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(*at - '0');
    }
  } else if (at != end) {
    return false;
  }
  if (negative && magnitude == 0) return false;
  // Nineteen digits can exceed the signed range, which reaches one further on the negative side.
  std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  // Negating while still unsigned lets a magnitude of 2^63 become INT64_MIN without a signed
  // overflow.
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}
}  // namespace

bool readNumberPrint(std::string_view text, std::int64_t& value, int& scale) {
  if (text.empty() || !(isDigit(text[0]) || text[0] == '-')) return false;  // most texts, at once
  std::size_t point = text.find('.');
  std::size_t places = point == std::string_view::npos ? 0 : text.size() - point - 1;
  // A point needs digits after it, and at most 18, because readPrint takes 19 digits in all and
  // one must stand before the point.
  if (point != std::string_view::npos && (places == 0 || places > 18)) return false;
  if (!readPrint(text, static_cast<int>(places), value)) return false;
  scale = static_cast<int>(places);
  return true;
}

std::int64_t NumberCells::valueOf(std::string_view text) const {
  if (isNullCell(text)) return kNull;
  std::int64_t value = 0;
  // A real number equal to a mark would read back as that mark, so it is kept as text. At scale 0,
  // "-9223372036854775808" is the value of kNull and takes this path.
  if (!readPrint(text, scale_, value) || value == kNull || value == kOther) return kOther;
  return value;
}

// Builds the eight-byte array in full before giving up the narrow one, so a failure leaves the
// cells as they were. The pushes need no check, as the reserve covers every value.
bool NumberCells::widen() {
  PodArray<std::int64_t> widenedValues;
  if (!widenedValues.reserve(std::max<std::size_t>(narrowValues_.capacity(), 8))) {
    // The failure flag of widenedValues is lost with that local, so an impossible request sets the
    // flag on a member that failed() looks at.
    wideValues_.reserve(SIZE_MAX);  // records the failure
    return false;
  }
  for (std::int32_t narrow : narrowValues_) widenedValues.push_back(widened(narrow));
  wideValues_ = std::move(widenedValues);
  narrowValues_ = PodArray<std::int32_t>();
  wide_ = true;
  return true;
}

bool NumberCells::appendValue(std::int64_t value) {
  // The two lowest 32-bit values are the narrow marks, so -2147483647 widens the column while
  // -2147483646 still fits.
  if (!wide_ && !fitsNarrow(value) && !widen()) return false;
  return wide_ ? wideValues_.push_back(value) : narrowValues_.push_back(narrowed(value));
}

bool NumberCells::appendMarked(std::int64_t value, std::string_view text) {
  // The text goes in first, under the row number the value is about to take; if the value then
  // fails, size() is unchanged and truncating to it drops the text again.
  if (value == kOther && !others_.append(size(), text)) return false;
  if (appendValue(value)) return true;
  if (value == kOther) others_.truncate(size());
  return false;
}

bool NumberCells::append(std::string_view text) { return appendMarked(valueOf(text), text); }

bool NumberCells::appendValueRepeated(std::int64_t value, std::size_t times) {
  if (!wide_ && !fitsNarrow(value) && !widen()) return false;
  if (wide_) {
    std::int64_t* out = wideValues_.extend(times);
    // extend may return null for zero values on an array without a block, which is no failure.
    if (out == nullptr) return times == 0;
    std::fill(out, out + times, value);
  } else {
    std::int32_t* out = narrowValues_.extend(times);
    if (out == nullptr) return times == 0;
    std::fill(out, out + times, narrowed(value));
  }
  return true;
}

bool NumberCells::appendRepeated(std::string_view text, std::size_t times) {
  std::int64_t value = valueOf(text);
  if (value != kOther) return appendValueRepeated(value, times);
  std::size_t base = size();
  // Each row keeps its own copy of the text, so these go in one at a time, and a failure takes
  // back the whole group.
  if (!reserve(base + times)) return false;
  for (std::size_t i = 0; i < times; ++i) {
    if (!appendMarked(value, text)) {
      truncate(base);
      return false;
    }
  }
  return true;
}

bool NumberCells::reserve(std::size_t count) {
  return wide_ ? wideValues_.reserve(count) : narrowValues_.reserve(count);
}

bool NumberCells::appendAll(const NumberCells& other, Workers threads) {
  std::size_t base = size();
  if (!wide_ && other.wide_ && !widen()) return false;
  // Runs of values copied on the threads: a copy of a large column is
  // mostly the kernel's faulting in of fresh pages, which threads share.
  std::size_t count = other.size();
  if (count < (std::size_t{1} << 18)) threads = 1;
  RowRuns runs = RowRuns::ofPass(count, threads);
  bool added = false;
  if (wide_ == other.wide_ && wide_) {
    std::int64_t* out = wideValues_.extend(count);
    added = out != nullptr || count == 0;
    if (out != nullptr && count > 0) {  // an empty column's values may be null: no copy of none
      runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
        std::memcpy(out + runs.begin(run), other.wideValues_.data() + runs.begin(run),
                    (runs.end(run) - runs.begin(run)) * sizeof(std::int64_t));
      });
    }
  } else if (wide_ == other.wide_) {
    std::int32_t* out = narrowValues_.extend(count);
    added = out != nullptr || count == 0;
    if (out != nullptr && count > 0) {
      runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
        std::memcpy(out + runs.begin(run), other.narrowValues_.data() + runs.begin(run),
                    (runs.end(run) - runs.begin(run)) * sizeof(std::int32_t));
      });
    }
  } else {
    // After the widening above, the only mixed case left is narrow cells going into a wide column.
    // The marks must be translated as well, which widened does.
    std::int64_t* out = wideValues_.extend(count);
    added = out != nullptr || count == 0;
    for (std::size_t i = 0; out != nullptr && i < count; ++i) out[i] = widened(other.narrowValues_[i]);
  }
  if (added && others_.appendShifted(other.others_, base)) return true;
  truncate(base);
  return false;
}

bool NumberCells::appendRows(const NumberCells& other, std::span<const std::uint32_t> rows, Workers threads,
                             std::string_view missing) {
  std::size_t base = size();
  std::int64_t missingValue = valueOf(missing);
  std::size_t count = other.size();
  // Settles the width before any row is written: either a wide source or a `missing` number beyond
  // 32 bits forces eight bytes.
  if (!wide_ && (other.wide_ || !fitsNarrow(missingValue)) && !widen()) return false;
  if (rows.size() < (std::size_t{1} << 14)) threads = 1;
  RowRuns runs = RowRuns::ofPass(rows.size(), threads);
  // Whether each run met a missing row: only a missing text then needs the
  // pass below.
  std::vector<unsigned char> missedRuns(runs.count(), 0);
  if (wide_) {
    std::int64_t* out = wideValues_.extend(rows.size());
    if (out == nullptr && !rows.empty()) return false;
    runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
      bool missed = false;
      for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
        bool inside = rows[i] < count;
        missed |= !inside;
        out[i] = inside ? other.value(rows[i]) : missingValue;
      }
      missedRuns[run] = missed;
    });
  } else {
    std::int32_t* out = narrowValues_.extend(rows.size());
    if (out == nullptr && !rows.empty()) return false;
    // A wide source would have widened this column, so here both are narrow and the values, marks
    // included, copy across unchanged.
    const std::int32_t* from = other.narrowValues_.data();
    std::int32_t narrowMissing = narrowed(missingValue);
    runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
      bool missed = false;
      for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
        bool inside = rows[i] < count;
        missed |= !inside;
        out[i] = inside ? from[rows[i]] : narrowMissing;
      }
      missedRuns[run] = missed;
    });
  }
  bool missedText = missingValue == kOther && std::find(missedRuns.begin(), missedRuns.end(), 1) != missedRuns.end();
  if (other.others_.size() == 0 && !missedText) return true;
  // Texts must be appended in ascending row order, so this pass runs on the calling thread alone,
  // after all values are in place.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (value(base + i) != kOther) continue;
    std::string_view text = rows[i] < count ? other.others_.textOf(rows[i]) : missing;
    if (!others_.append(base + i, text)) {
      truncate(base);
      return false;
    }
  }
  return true;
}

bool NumberCells::assign(std::size_t row, std::string_view text) {
  std::int64_t value = valueOf(text);
  // Widening comes first, so that if it fails the kept texts are still untouched.
  if (!wide_ && !fitsNarrow(value) && !widen()) return false;
  if (value == kOther) {
    if (!others_.set(row, text)) return false;
  } else {
    // Drops a text the row may have had. No shift, because the row stays and later rows keep their
    // numbers.
    others_.remove(row, false);
  }
  setValue(row, value);
  return true;
}

void NumberCells::erase(std::size_t row) {
  // The rows after this one move down, so their kept texts must be renumbered with them.
  others_.remove(row, true);
  if (wide_) {
    wideValues_.erase(row, 1);
  } else {
    narrowValues_.erase(row, 1);
  }
}

void NumberCells::truncate(std::size_t count) {
  others_.truncate(count);
  if (wide_) {
    wideValues_.truncate(count);
  } else {
    narrowValues_.truncate(count);
  }
}

void NumberCells::clear() {
  others_.clear();
  narrowValues_.clear();
  // Gives up the wide block, while the narrow array keeps its room for the next filling.
  wideValues_ = PodArray<std::int64_t>();
  wide_ = false;
}

bool NumberCells::operator==(const NumberCells& other) const {
  if (size() != other.size() || scale_ != other.scale_ || !(others_ == other.others_)) return false;
  if (wide_ == other.wide_) return wide_ ? wideValues_ == other.wideValues_ : narrowValues_ == other.narrowValues_;
  // One side is narrow and the other wide; value() widens both, marks included, so equal cells
  // compare equal whatever their storage.
  for (std::size_t i = 0; i < size(); ++i) {
    if (value(i) != other.value(i)) return false;
  }
  return true;
}
