/*
 * Turns cell values and integers into pieces of SQL text, mostly by appending to a string that the
 * caller owns. A text value takes a short path when it consists of plain ASCII; otherwise it is
 * checked for bytes the dialect's engines cannot hold, then copied with its quotes escaped.
 * Readings are written as integer literals or NULL, and a relsh cell joins both forms in one pair.
 * The UTF-8 check serves string literals and comments alike, but a bad value refuses a literal,
 * while a comment merely gets question marks.
 */
#include "sql/SqlText.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "language/Comparison.h"
#include "storage/Decimal.h"
#include "storage/NullCell.h"

namespace {
// The length of the UTF-8 sequence that `lead` begins (0 for a byte that
// begins none), and the lower bound of its second byte's range.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms, so
  // both groups fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Overlong forms, surrogates and code points past U+10FFFF are refused by
// the range of the byte after the lead.
bool secondByteFits(unsigned char lead, unsigned char second) {
  // The four bounds keep the first code point at U+0800 after E0 and U+10000 after F0, and the
  // last at U+D7FF after ED and U+10FFFF after F4.
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}
}  // namespace

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = sequenceLength(lead);
    // The length is checked against the end before the loop below reads any continuation byte, so
    // a sequence cut short is refused and never read past.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80 || (k == 1 && !secondByteFits(lead, next))) return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// True when `value` is plain ASCII without quote, backslash or NUL: written
// as it is in every dialect (most values are).
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 1; byte < 0x80; ++byte) plain[static_cast<std::size_t>(byte)] = byte != '\'' && byte != '\\';
  return plain;
}();

bool isPlainText(std::string_view value) {
  bool plain = true;
  for (char c : value) plain &= kPlainBytes[static_cast<unsigned char>(c)];
  return plain;
}

bool appendStringLiteral(std::string& out, std::string_view value, const Dialect& dialect) {
  if (isPlainText(value)) {
    out += '\'';
    out.append(value);
    out += '\'';
    return true;
  }
  if (value.find('\0') != std::string_view::npos) return false;
  if (dialect.needsUtf8 && !isUtf8(value)) return false;
  out += '\'';
  std::size_t plain = 0;  // the start of the run of bytes written as they are
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c != '\'' && !(dialect.backslashEscapes && c == '\\')) continue;
    out.append(value.substr(plain, i - plain));
    out += dialect.backslashEscapes ? '\\' : '\'';
    // The run restarts at the special byte itself, not after it, so the next append copies it
    // behind its escape: it's becomes 'it''s', or 'it\'s' where backslash escapes.
    plain = i;
  }
  out.append(value.substr(plain));
  out += '\'';
  return true;
}

std::optional<std::string> stringLiteral(std::string_view value, const Dialect& dialect) {
  std::string literal;
  if (!appendStringLiteral(literal, value, dialect)) return std::nullopt;
  return literal;
}

// True when `c` can begin relsh's integer reading: white space, a sign or a digit.
bool beginsReading(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ' || (c >= '\t' && c <= '\r');
}

void appendIntegerReading(std::string& out, std::string_view value) {
  std::optional<std::int32_t> reading;
  if (!value.empty() && beginsReading(value.front())) reading = leadingInteger(value);
  if (!reading) {
    out += "NULL";
    return;
  }
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits.
  char digits[12];
  std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, *reading);
  out.append(digits, written.ptr);
}

std::string integerReadingLiteral(std::string_view value) {
  std::string literal;
  appendIntegerReading(literal, value);
  return literal;
}

void appendWholeIntegerReading(std::string& out, std::string_view value) {
  std::string_view digits = value;
  // from_chars accepts a minus sign but no plus.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t number = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, number);
  // Success alone is not enough: "12x" parses as 12 but stops early, so it reads as NULL, as does
  // a number beyond 64 bits. "07" reads as 7.
  if (digits.empty() || error != std::errc() || stop != end) {
    out += "NULL";
    return;
  }
  out += integerLiteral(number);
}

bool appendRelshCell(std::string& out, std::string_view cell, const Attribute& column, const Dialect& dialect) {
  if (isNullCell(cell)) {
    out += "NULL, NULL";
    return true;
  }
  std::size_t mark = out.size();
  if (!appendStringLiteral(out, cell, dialect)) return false;
  out += ", ";
  std::int64_t scaled = 0;
  if (!column.isDecimal()) {
    appendWholeIntegerReading(out, cell);
  } else if (readDecimalCell(cell, scaled)) {
    out += integerLiteral(scaled);
  } else {
    // The text literal and comma are already in the output, so cutting back to the mark keeps the
    // promise that failure appends nothing.
    out.resize(mark);
    return false;
  }
  return true;
}

std::string integerLiteral(std::int64_t number) {
  if (number == INT64_MIN) return "(-9223372036854775807 - 1)";
  return std::to_string(number);
}

std::string commentText(std::string_view text) {
  std::string safe;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    auto length = static_cast<std::size_t>(sequenceLength(lead));
    // Near the end substr returns fewer bytes than asked, which isUtf8 then refuses. Only one byte
    // is replaced at a time, so a valid character right after a bad byte survives.
    if (length == 0 || !isUtf8(text.substr(i, length)) || lead < 0x20 || lead == 0x7F) {
      safe += '?';
      ++i;
      continue;
    }
    safe += text.substr(i, length);
    i += length;
  }
  return safe;
}
