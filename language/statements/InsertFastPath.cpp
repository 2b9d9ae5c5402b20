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
//
// A line of one blank between its tokens, the form of most statement files,
// is read first without the token list (SpacedInsert.h), to the same relation
// and values; every other line takes the token walk.
#include "language/statements/InsertFastPath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <span>
#include <string_view>

#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/statements/InsertDiagnostics.h"
#include "language/statements/LineMasks.h"
#include "language/statements/RowViews.h"
#include "language/statements/SpacedInsert.h"

namespace {

// Where a token is; left uninitialised in bulk, unlike std::string_view,
// whose arrays cost a clearing per line.
struct TokenSpan {
  const char* begin;
  std::size_t length;
};

// A line's tokens, at most kMaxTokens of them. The line is read 64 bytes at
// a time into masks of its white space and its quotes; the bits where tokens
// start and where they end are turned into positions in two runs that take no
// decision per token, and the quotes are checked for a whole block at once.
class LineTokens {
 public:
  // False when the line has more tokens than fit, or a token that only the
  // tokenizer may read: a token with a double quote that is not a plain
  // string literal ("text", no other quote inside).
  bool read(std::string_view line) {
    std::uint32_t starts[kMaxTokens];
    std::uint32_t ends[kMaxTokens + 1];
    std::size_t endCount = 0;
    bool previousWhite = true;
    bool lastOfBlockPending = false;  // a quote that must be a token's last byte
    for (std::size_t offset = 0; offset < line.size(); offset += 64) {
      BlockMasks masks = masksOf(line.data() + offset, std::min<std::size_t>(64, line.size() - offset), offset);
      std::uint64_t before = masks.white << 1 | std::uint64_t{previousWhite};
      std::uint64_t first = ~masks.white & before;
      std::uint64_t after = masks.white & ~before;  // the byte after a token's last
      previousWhite = masks.white >> 63 != 0;
      if (count + static_cast<std::size_t>(std::popcount(first)) > kMaxTokens) return false;
      // A quote is a token's first or last byte; a last byte at bit 63 is
      // known as such only from the next block.
      if (lastOfBlockPending && (after & 1) == 0) return false;
      std::uint64_t inner = masks.quotes & ~first & ~(after >> 1);
      if ((inner << 1) != 0) return false;
      lastOfBlockPending = inner != 0;
      count = positionsOf(first, offset, starts, count);
      endCount = positionsOf(after, offset, ends, endCount);
    }
    if (!previousWhite) ends[endCount++] = static_cast<std::uint32_t>(line.size());
    bool plain = true;
    for (std::size_t i = 0; i < count; ++i) {
      const char* begin = line.data() + starts[i];
      std::size_t length = ends[i] - starts[i];
      bool opens = begin[0] == '"';
      plain &= opens == (begin[length - 1] == '"') && (!opens || length > 2);
      tokens[i] = {begin, length};
    }
    return plain;
  }
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t index) const { return {tokens[index].begin, tokens[index].length}; }

 private:
  // Writes offset + the index of every set bit of `bits` from out[at] on, in
  // order, and returns the index after the last written.
  static std::size_t positionsOf(std::uint64_t bits, std::size_t offset, std::uint32_t* out, std::size_t at) {
    auto base = static_cast<std::uint32_t>(offset);
    auto total = static_cast<std::size_t>(std::popcount(bits));
    for (std::size_t written = 0; written < total; ++written) {
      out[at + written] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
      bits &= bits - 1;
    }
    return at + total;
  }

  std::array<TokenSpan, kMaxTokens> tokens;
  std::size_t count = 0;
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

// INSERT INTO name VALUES FROM ( literal-form ) ... ; read from its tokens:
// the relation and the row, or null where the general path would print.
const Relation* readListedInsert(std::string_view line, const DBEngine& engine, RowValues& row) {
  LineTokens tokens;
  if (!tokens.read(line) || tokens.size() < 8 || !is(tokens[0], "INSERT") || !is(tokens[1], "INTO")) return nullptr;
  if (!is(tokens[3], "VALUES") || !is(tokens[4], "FROM") || !is(tokens[5], "(") || !is(tokens[tokens.size() - 1], ";")) {
    return nullptr;
  }
  const Relation* target = engine.findRelation(tokens[2]);
  if (target == nullptr || target->getAttributes().size() > kMaxTokens || !readRow(tokens, 6, *target, row)) return nullptr;
  if (engine.diagnosing() && !onlyLastIsSemicolon(tokens)) return nullptr;
  return target;
}

}  // namespace

namespace {
// -?[1-9][0-9]* or 0 within the signed 64-bit range: an INTEGER as the
// relsh language stores it, so that the cell needs no rewriting (any other
// integer takes the parser, which writes it so). A DECIMAL's value always
// takes the parser, which checks it and writes its one print.
bool is64BitInteger(std::string_view token) {
  bool negative = token.starts_with('-');
  std::string_view digits = negative ? token.substr(1) : token;
  if (digits.empty() || digits.size() > 19 || (digits.front() == '0' && token.size() > 1)) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  if (digits.size() < 19) return true;
  return digits <= (negative ? "9223372036854775808" : "9223372036854775807");
}

// Whether the relsh language takes the values as they are: integers of 64
// bits, texts without a zero byte (NULL's cell). DECIMAL columns, whose
// values are stored in their one print, take the general path.
bool valuesFit(const Relation& target, std::span<const std::string_view> values) {
  const std::vector<Attribute>& columns = target.getAttributes();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].isDecimal()) return false;
    if (columns[i].isInteger() ? !is64BitInteger(values[i]) : values[i].find('\0') != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// The target and the row, and in `spaced` whether the line is in the
// one-blank form.
const Relation* readInsert(std::string_view line, const DBEngine& engine, RowValues& row, bool& spaced) {
  const Relation* target = readSpacedInsert(line, engine, row);
  spaced = target != nullptr;
  return spaced ? target : readListedInsert(line, engine, row);
}

// A line of the one-blank form is what the log writes for the row it added,
// so the log may keep the row in its place (CommandLog::keepLastLineAsRow,
// which checks that the line is that row's, byte for byte).
void keepLineAsRow(std::string_view line, const Relation& target, int rowsBefore, DBEngine& engine) {
  if (target.getRowCount() != rowsBefore + 1) return;  // no row was added
  constexpr std::size_t kNameAt = std::string_view("INSERT INTO ").size();
  std::string_view name = line.substr(kNameAt, line.find(' ', kNameAt) - kNameAt);
  engine.commandLog().keepLastLineAsRow(name, target, static_cast<std::size_t>(rowsBefore));
}

void addRow(const Relation& target, std::span<const std::string_view> values, bool spaced, std::string_view line,
            DBEngine& engine) {
  if (engine.settings().traces) std::cout << msg::kTraceBeforeKeyword << "INSERT" << '\n';
  if (engine.diagnosing() && mayWarnOfRow(target, values, engine)) warnOfRowProblems(target, values, engine);
  int rowsBefore = target.getRowCount();
  // The name is the target's own: the rows added do not move the catalogue.
  engine.insertValues(target.getTableName(), values);
  if (spaced) keepLineAsRow(line, target, rowsBefore, engine);
}
}  // namespace

bool runRelshInsert(std::string_view line, DBEngine& engine, bool (*log)(std::string_view, DBEngine&)) {
  RowValues row;
  bool spaced = false;
  const Relation* target = readInsert(line, engine, row, spaced);
  if (target == nullptr) return false;
  std::span<const std::string_view> values = row.first(target->getAttributes().size());
  if (!valuesFit(*target, values)) return false;
  if (log(line, engine)) addRow(*target, values, spaced, line, engine);
  return true;
}

const Relation* readRelshSpacedInsert(std::string_view line, const DBEngine& engine, RowValues& row) {
  const Relation* target = readSpacedInsert(line, engine, row);
  if (target == nullptr || !valuesFit(*target, row.first(target->getAttributes().size()))) return nullptr;
  return target;
}

bool runPlainInsert(const std::string& line, DBEngine& engine) {
  RowValues row;
  bool spaced = false;
  const Relation* target = readInsert(line, engine, row, spaced);
  if (target == nullptr) return false;
  addRow(*target, row.first(target->getAttributes().size()), spaced, line, engine);
  return true;
}
