#pragma once
// Short cells read from one word of eight bytes loaded at once, for the
// loops that read a cell or two a row: a load, a mask and a few shifts cost
// less than a loop over the bytes or a copy of variable length. The word may
// hold bytes past the cell (the next cells'); they are never used.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cell_words {
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
// The bytes below the mask of each length 0 to 8.
constexpr std::uint64_t kLowBytes[9] = {0,
                                        0xFFULL,
                                        0xFFFFULL,
                                        0xFFFFFFULL,
                                        0xFFFFFFFFULL,
                                        0xFFFFFFFFFFULL,
                                        0xFFFFFFFFFFFFULL,
                                        0xFFFFFFFFFFFFFFULL,
                                        ~std::uint64_t{0}};
// The least number of each length 1 to 4 that needs no leading zero.
constexpr std::uint32_t kLeastOfLength[5] = {0, 0, 10, 100, 1000};
}  // namespace cell_words

// The eight bytes at `at`, the first in the lowest byte. The caller makes
// sure that eight bytes may be read there.
inline std::uint64_t loadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first bytes of `cell`, at most eight, as loadWord would give them,
// without reading past the cell; the bytes above them are zero.
inline std::uint64_t copiedWord(std::string_view cell) {
  std::uint64_t word = 0;
  if (!cell.empty()) std::memcpy(&word, cell.data(), cell.size() < 8 ? cell.size() : 8);
  return word;
}

// A cell of at most eight bytes (`word` holding them first) as one word
// that tells it from every other such cell: for fewer than eight bytes, the
// bytes with their length above them (in the top byte, so 0 to 7 there);
// for eight, the bytes alone, apart from the shorter as long as the last
// byte is above 7. False for a longer cell and for eight bytes of which the
// last is 0 to 7.
[[gnu::always_inline]] inline bool keyWord(std::uint64_t word, std::size_t length, std::uint64_t& key) {
  if (length >= 8) [[unlikely]] {
    key = word;
    return length == 8 && (word >> 56) > 7;
  }
  key = (word & cell_words::kLowBytes[length]) | std::uint64_t{length} << 56;
  return true;
}

// The number of a cell of one to eight bytes, all digits, `word` holding
// them first; false for any other cell, which readIntegerCellInto reads by
// the whole rule (it gives what this gives where this reads one).
[[gnu::always_inline]] inline bool digitsOfWord(std::uint64_t word, std::size_t length, std::int64_t& value) {
  using cell_words::kEveryByte;
  if (length - 1 >= 8) return false;
  // The digits moved up to the top bytes, whatever follows the cell shifted
  // out, so that the bytes below read as leading zeros.
  unsigned shift = static_cast<unsigned>(64 - 8 * length);
  std::uint64_t moved = word << shift;
  // A digit's high half is 3, and stays 3 when 6 is added to it.
  std::uint64_t threes = (kEveryByte * 0x30) << shift;
  std::uint64_t highs = kEveryByte * 0xF0;
  if ((((moved & highs) ^ threes) | (((moved + kEveryByte * 0x06) & highs) ^ threes)) != 0) return false;
  // Digit values combined in pairs, fours and eights.
  moved -= threes;
  moved = (moved * 10 + (moved >> 8)) & 0x00FF00FF00FF00FFULL;
  moved = (moved * 100 + (moved >> 16)) & 0x0000FFFF0000FFFFULL;
  value = static_cast<std::int64_t>((moved * 10000 + (moved >> 32)) & 0xFFFFFFFFULL);
  return true;
}

// The number that a cell of one to four bytes (`word` holding them first)
// spells when they are digits, the bytes unchecked: for any other cell of
// that length, some number below 2^16.
[[gnu::always_inline]] inline std::uint32_t numberOfDigitBytes(std::uint64_t word, std::size_t length) {
  unsigned shift = static_cast<unsigned>(8 * (4 - length));
  std::uint32_t moved = (static_cast<std::uint32_t>(word) << shift) - (0x30303030U << shift);
  moved = (moved * 10 + (moved >> 8)) & 0x00FF00FFU;
  return (moved * 100 + (moved >> 16)) & 0xFFFFU;
}

// Whether a cell of `length` bytes (`word` holding them first) is a number
// below 10^4 in its one spelling, digits only without leading zeros ("0"
// itself aside); if so, it is written to `number`. Two such cells are equal
// exactly when their numbers are.
[[gnu::always_inline]] inline bool smallNumberOfWord(std::uint64_t word, std::size_t length, std::uint32_t& number) {
  if (length - 1 >= 4) return false;
  // The digit check of digitsOfWord, in four bytes.
  unsigned shift = static_cast<unsigned>(8 * (4 - length));
  std::uint32_t moved = static_cast<std::uint32_t>(word) << shift;
  std::uint32_t threes = 0x30303030U << shift;
  if ((((moved & 0xF0F0F0F0U) ^ threes) | (((moved + 0x06060606U) & 0xF0F0F0F0U) ^ threes)) != 0) return false;
  number = numberOfDigitBytes(word, length);
  return number >= cell_words::kLeastOfLength[length];
}
