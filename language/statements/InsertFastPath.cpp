// The INSERT fast path reads the line's tokens as views into the line, on
// the stack, and walks them exactly as insertStatement and insertLiteralRow
// walk a token list, giving up at the first point where the general path
// would print anything or report a diagnostic other than a row's warnings,
// which it reports as that path does. So for every line it runs, output,
// diagnostics, catalogue and log are those of the general path, and every
// other line is the general path's.
//
// It also gives up on any token with a double quote other than a plain string
// literal ("text" with no other quote inside): quoting beyond that is the
// tokenizer's to read.
#include "language/statements/InsertFastPath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <new>
#include <span>
#include <string_view>

#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/WhiteSpace.h"
#include "language/statements/InsertDiagnostics.h"

namespace {

constexpr std::size_t kMaxTokens = 72;

// Where a token is; left uninitialised in bulk, unlike std::string_view,
// whose arrays cost a clearing per line.
struct TokenSpan {
  const char* begin;
  std::size_t length;
};

// Bit i of the result is set when byte i of the block (64 bytes at `block`)
// is white space, or (the second mask) a double quote.
struct BlockMasks {
  std::uint64_t white;
  std::uint64_t quotes;
};

BlockMasks masksOf(const unsigned char* block) {
  BlockMasks masks{0, 0};
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lastControl = _mm_set1_epi8('\r' - '\t');
  for (int part = 0; part < 4; ++part) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    __m128i fromTab = _mm_sub_epi8(bytes, tab);  // \t .. \r become 0 .. 4
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, lastControl), fromTab);
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), control);
    auto shift = static_cast<unsigned>(16 * part);
    masks.white |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(white))} << shift;
    masks.quotes |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)))}
                    << shift;
  }
#else
  for (unsigned bit = 0; bit < 64; ++bit) {
    masks.white |= std::uint64_t{isWhiteSpace(static_cast<char>(block[bit]))} << bit;
    masks.quotes |= std::uint64_t{block[bit] == '"'} << bit;
  }
#endif
  return masks;
}

// A line's tokens, at most kMaxTokens of them. The line is read 64 bytes at
// a time into masks of its white space and its quotes, and tokens are the
// runs between set bits: a few instructions per token, not a test per byte.
class LineTokens {
 public:
  // False when the line has more tokens than fit, or a token that only the
  // tokenizer may read.
  // Within a block, starts and ends alternate, so the k-th start of a block
  // pairs with its k-th end, after the end of a token left open before it.
  bool read(std::string_view line) {
    bool previousWhite = true;
    bool open = false;
    std::size_t start = 0;
    for (std::size_t offset = 0; offset < line.size(); offset += 64) {
      BlockMasks masks = blockAt(line, offset);
      std::uint64_t before = masks.white << 1 | std::uint64_t{previousWhite};
      std::uint64_t starts = ~masks.white & before;
      std::uint64_t ends = masks.white & ~before;
      previousWhite = masks.white >> 63 != 0;
      if (open) {
        if (ends == 0) continue;
        std::size_t end = offset + static_cast<unsigned>(std::countr_zero(ends));
        ends &= ends - 1;
        open = false;
        std::string_view token(line.data() + start, end - start);
        if (!plainQuoting(token) || !add(token)) return false;
      }
      while (starts != 0) {
        auto first = static_cast<unsigned>(std::countr_zero(starts));
        starts &= starts - 1;
        if (ends == 0) {
          start = offset + first;
          open = true;
          break;
        }
        auto last = static_cast<unsigned>(std::countr_zero(ends));
        ends &= ends - 1;
        if (!plainInBlock(masks.quotes, first, last)) return false;
        if (!add(std::string_view(line.data() + offset + first, last - first))) return false;
      }
    }
    return true;
  }
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t index) const { return {tokens[index].begin, tokens[index].length}; }

 private:
  bool add(std::string_view token) {
    if (count == kMaxTokens) return false;
    tokens[count++] = {token.data(), token.size()};
    return true;
  }
  // Whether the token at bits [from, to) of a block with these quotes has no
  // quote, or a quote at each end and none between. Requires from < to < 64.
  static bool plainInBlock(std::uint64_t quotes, unsigned from, unsigned to) {
    std::uint64_t inToken = ((std::uint64_t{1} << to) - 1) & ~((std::uint64_t{1} << from) - 1);
    std::uint64_t found = quotes & inToken;
    return found == 0 || (to - from > 2 && found == (std::uint64_t{1} << from | std::uint64_t{1} << (to - 1)));
  }
  static bool plainQuoting(std::string_view token) {
    std::size_t quotes = 0;
    for (char c : token) quotes += c == '"';
    if (quotes == 0) return true;
    return quotes == 2 && token.size() > 2 && token.front() == '"' && token.back() == '"';
  }

  // The masks of the 64 bytes from `offset`; bytes past the line's end read
  // as white space, so that a token at the end ends there.
  static BlockMasks blockAt(std::string_view line, std::size_t offset) {
    std::size_t available = line.size() - offset;
    if (available >= 64) return masksOf(reinterpret_cast<const unsigned char*>(line.data() + offset));
    unsigned char block[64];
    std::memset(block, ' ', sizeof block);
    std::memcpy(block, line.data() + offset, available);
    return masksOf(block);
  }

  std::array<TokenSpan, kMaxTokens> tokens;
  std::size_t count = 0;
};

// The values of one row, as views; only the ones set are ever made.
class RowValues {
 public:
  void set(std::size_t index, std::string_view value) {
    new (storage + index * sizeof(std::string_view)) std::string_view(value);
  }
  std::span<const std::string_view> first(std::size_t count) const {
    return {std::launder(reinterpret_cast<const std::string_view*>(storage)), count};
  }

 private:
  alignas(std::string_view) std::byte storage[kMaxTokens * sizeof(std::string_view)];
};

// token == word, for a word known when compiling: the comparison of a known
// size compiles to a load or two, where operator== calls the library.
template <std::size_t N>
bool is(std::string_view token, const char (&word)[N]) {
  return token.size() == N - 1 && std::memcmp(token.data(), word, N - 1) == 0;
}

// literal-form -> "(" value [ "," ] ... ")", as insertLiteralRow reads it from
// token `position` on; false where that would print a message.
bool readRow(const LineTokens& tokens, std::size_t position, const Relation& target, RowValues& row) {
  const std::vector<Attribute>& columns = target.getAttributes();
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (position == tokens.size()) return false;
    std::string_view token = tokens[position];
    bool integerColumn = columns[index].isInteger();
    if (integerColumn == isQuoted(token)) return false;
    row.set(index, integerColumn ? token : literalValue(token));
    ++position;
    if (position < tokens.size() && is(tokens[position], ",")) ++position;
  }
  // After ")" only the final ";": tokens there are warned of as ignored.
  return position + 2 == tokens.size() && is(tokens[position], ")");
}

// A ";" before the last token is a second statement on the line, which the
// dispatcher warns of.
bool onlyLastIsSemicolon(const LineTokens& tokens) {
  for (std::size_t index = 0; index + 1 < tokens.size(); ++index) {
    if (is(tokens[index], ";")) return false;
  }
  return true;
}

}  // namespace

// INSERT INTO name VALUES FROM ( literal-form ) ... ;
bool runPlainInsert(const std::string& line, DBEngine& engine) {
  LineTokens tokens;
  if (!tokens.read(line) || tokens.size() < 8 || !is(tokens[0], "INSERT") || !is(tokens[1], "INTO")) return false;
  if (!is(tokens[3], "VALUES") || !is(tokens[4], "FROM") || !is(tokens[5], "(") || !is(tokens[tokens.size() - 1], ";")) {
    return false;
  }
  const Relation* target = engine.findRelation(tokens[2]);
  if (target == nullptr) return false;
  std::size_t width = target->getAttributes().size();
  RowValues row;
  if (width > kMaxTokens || !readRow(tokens, 6, *target, row)) return false;
  if (engine.diagnosing() && !onlyLastIsSemicolon(tokens)) return false;
  if (engine.settings().traces) std::cout << msg::kTraceBeforeKeyword << "INSERT" << '\n';
  if (engine.diagnosing()) warnOfRowProblems(*target, row.first(width), engine);
  engine.insertValues(tokens[2], row.first(width));
  return true;
}
