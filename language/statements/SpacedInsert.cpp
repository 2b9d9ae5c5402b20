// A line of single blanks between its tokens has its token ends at its
// blanks, so the line is read straight through from one blank to the next:
// its fixed words compared in place, each value from where the last one's
// separator ended, and its quotes checked once at the end against the places
// its literals put them. Any other white space, or a blank too many, and the
// line is left to the token walk, which reads every form.
#include "language/statements/SpacedInsert.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "language/statements/LineMasks.h"

namespace {

constexpr std::size_t kBlocks = 4;

// The blanks and quotes of a line of at most kBlocks blocks.
class SpacedLine {
 public:
  // False when the line is too long, or holds white space other than blanks.
  bool read(std::string_view line) {
    if (line.size() > kBlocks * 64) return false;
    size = line.size();
#if defined(__SSE2__)
    if (size >= 16) return readSixteens(line.data());
#endif
    for (std::size_t block = 0; block * 64 < size; ++block) {
      std::size_t offset = block * 64;
      std::size_t available = std::min<std::size_t>(64, size - offset);
      BlockMasks masks = masksOf(line.data() + offset, available, offset);
      std::uint64_t inLine = available == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << available) - 1;
      if ((masks.white & ~masks.spaces & inLine) != 0) return false;
      spaces[block] = masks.spaces;
      quotes[block] = masks.quotes;
    }
    return true;
  }

  // The position of the first blank at or after `from` (<= the line's size),
  // or the line's size when there is none.
  std::size_t nextBlank(std::size_t from) const {
    if (from >= size) return size;
    std::size_t block = from / 64;
    std::uint64_t bits = spaces[block] & ~std::uint64_t{0} << (from % 64);
    while (bits == 0) {
      if (++block * 64 >= size) return size;
      bits = spaces[block];
    }
    return block * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
  // Marks `at` as a place where the line must have a quote.
  void expectQuote(std::size_t at) { expected[at / 64] |= std::uint64_t{1} << (at % 64); }
  // Whether the line has quotes at the places marked and nowhere else.
  bool quotesAsExpected() const {
    std::uint64_t differ = 0;
    for (std::size_t block = 0; block * 64 < size; ++block) differ |= quotes[block] ^ expected[block];
    return differ == 0;
  }

 private:
#if defined(__SSE2__)
  // read for a line of 16 bytes or more: sixteen bytes at a time, the last
  // sixteen those that end the line, and the white space other than blanks
  // gathered over the whole line and tested once.
  bool readSixteens(const char* line) {
    std::fill(spaces, spaces + kBlocks, 0);
    std::fill(quotes, quotes + kBlocks, 0);
    __m128i controls = _mm_setzero_si128();
    // Bits for [from, from + 16 - skip) from the 16 bytes that end there.
    auto take = [&](std::size_t from, unsigned skip) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + from - skip));
      controls = _mm_or_si128(controls, controlsOf16(bytes));
      auto bitsOf = [skip](__m128i set) -> std::uint64_t {
        return static_cast<std::uint16_t>(_mm_movemask_epi8(set)) >> skip;
      };
      spaces[from / 64] |= bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))) << (from % 64);
      quotes[from / 64] |= bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))) << (from % 64);
    };
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) take(at, 0);
    if (at < size) take(at, static_cast<unsigned>(at + 16 - size));
    return _mm_movemask_epi8(controls) == 0;
  }
#endif

  std::uint64_t spaces[kBlocks];
  std::uint64_t quotes[kBlocks];
  std::uint64_t expected[kBlocks] = {};
  std::size_t size = 0;
};

// Whether `word` stands in `line` at `at` (<= the line's size).
bool standsAt(std::string_view line, std::size_t at, std::string_view word) {
  return line.size() - at >= word.size() && std::memcmp(line.data() + at, word.data(), word.size()) == 0;
}

// The value token [from, to) of the line as a column of this kind takes it,
// or false where the token walk would read it otherwise or not at all. A
// literal's quotes are marked as expected; any other quote fails the line.
bool valueOf(std::string_view line, SpacedLine& masks, std::size_t from, std::size_t to, bool integer,
             std::string_view& value) {
  if (from == to) return false;
  std::string_view token(line.data() + from, to - from);
  if (integer) {
    value = token;
    return token.size() > 1 || (token[0] != ',' && token[0] != ';' && token[0] != ')');
  }
  if (token.size() <= 2 || token.front() != '"' || token.back() != '"') return false;
  masks.expectQuote(from);
  masks.expectQuote(to - 1);
  value = std::string_view(token.data() + 1, token.size() - 2);
  return true;
}

}  // namespace

const Relation* readSpacedInsert(std::string_view line, const DBEngine& engine, RowValues& row) {
  constexpr std::string_view kStart = "INSERT INTO ";
  constexpr std::string_view kValuesFrom = " VALUES FROM ( ";
  constexpr std::string_view kBetween = " , ";
  constexpr std::string_view kEnd = " ) ;";
  SpacedLine masks;
  if (!line.starts_with(kStart) || !masks.read(line)) return nullptr;
  std::size_t nameEnd = masks.nextBlank(kStart.size());
  if (nameEnd == kStart.size()) return nullptr;
  if (!standsAt(line, nameEnd, kValuesFrom)) return nullptr;
  const Relation* target = engine.findRelation(std::string_view(line.data() + kStart.size(), nameEnd - kStart.size()));
  if (target == nullptr) return nullptr;
  const std::vector<Attribute>& columns = target->getAttributes();
  // INSERT INTO name VALUES FROM ( and ) ; around the values and their commas.
  if (columns.empty() || 2 * columns.size() + 7 > kMaxTokens) return nullptr;
  std::size_t at = nameEnd + kValuesFrom.size();
  for (std::size_t index = 0; index < columns.size(); ++index) {
    std::size_t end = masks.nextBlank(at);
    std::string_view value;
    if (!valueOf(line, masks, at, end, columns[index].isInteger(), value)) return nullptr;
    row.set(index, value);
    if (index + 1 == columns.size()) {
      bool ends = end + kEnd.size() == line.size() && standsAt(line, end, kEnd);
      return ends && masks.quotesAsExpected() ? target : nullptr;
    }
    if (!standsAt(line, end, kBetween)) return nullptr;
    at = end + kBetween.size();
  }
  return nullptr;
}
