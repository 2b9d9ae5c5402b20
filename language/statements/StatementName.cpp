// Names are checked byte by byte for ASCII and by decoded character beyond
// it, so that a truncated or overlong UTF-8 sequence is never taken as a
// letter.
#include "language/statements/StatementName.h"

#include "language/relsh/Lexer.h"

#include <cstdint>

namespace {
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetterBeyondAscii(std::uint32_t code) {
  if (code < 0xC0 || code == 0xD7 || code == 0xF7) return false;
  if ((code >= 0x2000 && code <= 0x2BFF) || (code >= 0x3000 && code <= 0x303F)) return false;
  if (code >= 0xD800 && code <= 0xDFFF) return false;  // surrogates
  return code != 0xFEFF && !(code >= 0xFFF0 && code <= 0xFFFF) && code <= 0x10FFFF;
}

// The character of the UTF-8 sequence at `name[at]`, whose length it stores
// in `length`; 0 for a sequence that is not well formed.
std::uint32_t decode(std::string_view name, std::size_t at, std::size_t& length) {
  auto lead = static_cast<unsigned char>(name[at]);
  length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead >= 0xF8 || at + length > name.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(name[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  return code < kLeast[length] ? 0 : code;  // an overlong form is not well formed
}
}  // namespace

bool isStatementName(std::string_view name) {
  if (name.empty() || isAsciiDigit(name.front()) || !isOneWord(name)) return false;
  for (std::size_t at = 0; at < name.size();) {
    char c = name[at];
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    if (!isLetterBeyondAscii(decode(name, at, length))) return false;
    at += length;
  }
  return true;
}
