// The unquoted field is the hot path of an import: one table lookup a byte,
// stopping only at the bytes that can end it or that the caller must know of.
// A quoted field is read a run at a time between quotes (memchr).
#include "language/io/DelimitedScanner.h"

#include <array>
#include <cstring>

#include "language/LanguageMessages.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::array<bool, 256> stopBytes(char delimiter) {
  std::array<bool, 256> table{};
  // The index goes through unsigned char because a plain char above 127 may be negative.
  for (char c : {delimiter, '\n', '\r', '"'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}
}  // namespace

DelimitedScanner::DelimitedScanner(std::string_view bytes, char delimiter, bool startOfFile)
    : begin(bytes.data()),
      position(bytes.data()),
      end(bytes.data() + bytes.size()),
      lineStart(bytes.data()),
      delimiter(delimiter),
      stops(stopBytes(delimiter)) {
  if (startOfFile && bytes.starts_with(kByteOrderMark)) {
    // lineStart moves along with position so that the first name stands at column 1; begin stays
    // put, so offset() still counts the mark's three bytes.
    position += kByteOrderMark.size();
    lineStart = position;
  }
}

TextPosition DelimitedScanner::here(const char* at) const {
  return {line, static_cast<std::size_t>(at - lineStart) + 1};
}

std::size_t DelimitedScanner::lineEndLength(const char* at) const {
  if (*at == '\n') return 1;
  return *at == '\r' && end - at > 1 && at[1] == '\n' ? 2 : 0;
}

// Only line ends are skipped: a line holding nothing but blanks begins a record.
bool DelimitedScanner::startRecord() {
  for (;;) {
    if (position == end) return false;
    std::size_t lineEnd = lineEndLength(position);
    if (lineEnd == 0) return true;
    position += lineEnd;
    ++line;
    lineStart = position;
  }
}

FieldEnd DelimitedScanner::nextField() {
  startAt = here(position);
  lineFeedInside = false;
  quoteInside = false;
  // At the end of the bytes the field is empty rather than an error: after "a," the second call
  // gives an empty value and RecordEnd.
  if (position != end && *position == '"') return readQuoted();
  return readUnquoted();
}

FieldEnd DelimitedScanner::readUnquoted() {
  const char* start = position;
  for (;;) {
    while (position != end && !stops[static_cast<unsigned char>(*position)]) ++position;
    // The quote stops the scan only to be noted for valueHasQuote(); it stays in the value, so
    // ab"c is read as those four bytes.
    if (position != end && *position == '"') {
      quoteInside = true;
      ++position;
      continue;
    }
    if (position != end && *position == '\r' && lineEndLength(position) == 0) {
      ++position;
      continue;
    }
    fieldValue = std::string_view(start, static_cast<std::size_t>(position - start));
    return afterField(position);
  }
}

FieldEnd DelimitedScanner::readQuoted() {
  const char* run = ++position;
  bool escaped = false;
  for (;;) {
    const void* found = std::memchr(position, '"', static_cast<std::size_t>(end - position));
    if (found == nullptr) return fail(msg::kCsvUnterminatedQuote, startAt);
    const char* quote = static_cast<const char*>(found);
    // Counted run by run, before the test for a pair, so that line feeds on both sides of a ""
    // each move the line number once.
    countLineFeeds(position, quote);
    if (end - quote > 1 && quote[1] == '"') {
      // For "a""b" the pair appends a and one quote, the run restarts at b, and the closing quote
      // appends b, giving a"b. A field without a pair never touches the buffer and stays a view of
      // the input.
      if (!escaped) unescaped.clear();
      unescaped.append(run, static_cast<std::size_t>(quote + 1 - run));
      escaped = true;
      position = run = quote + 2;
      continue;
    }
    if (escaped) unescaped.append(run, static_cast<std::size_t>(quote - run));
    fieldValue = escaped ? std::string_view(unescaped) : std::string_view(run, static_cast<std::size_t>(quote - run));
    quoteInside = escaped;
    position = quote + 1;
    return afterField(position);
  }
}

void DelimitedScanner::countLineFeeds(const char* from, const char* to) {
  for (;;) {
    const void* found = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
    if (found == nullptr) return;
    from = static_cast<const char*>(found) + 1;
    lineFeedInside = true;
    ++line;
    lineStart = from;
  }
}

// Takes the delimiter or the line end at `terminator`, where the field's
// value ended.
FieldEnd DelimitedScanner::afterField(const char* terminator) {
  // Taken before line and lineStart move on, so that it is the terminator's own place.
  endAt = here(terminator);
  // Tested first because the steps below read the byte at terminator.
  if (terminator == end) return FieldEnd::RecordEnd;
  char next = *terminator;
  std::size_t lineEnd = lineEndLength(terminator);
  if (next == delimiter) {
    position = terminator + 1;
    return FieldEnd::Delimiter;
  }
  if (lineEnd == 0) return fail(msg::kCsvAfterClosingQuote, endAt);
  position = terminator + lineEnd;
  ++line;
  lineStart = position;
  return FieldEnd::RecordEnd;
}

FieldEnd DelimitedScanner::fail(std::string_view text, TextPosition at) {
  error = text;
  errorPosition = at;
  return FieldEnd::Malformed;
}
