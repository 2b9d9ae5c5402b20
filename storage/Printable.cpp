#include "storage/Printable.h"

#include <algorithm>

namespace {
constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+00BF in UTF-8; 0x80 to 0x9F after it are controls

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the control character at `text[at]`, or 0 when none starts there.
std::size_t controlAt(std::string_view text, std::size_t at) {
  auto byte = static_cast<unsigned char>(text[at]);
  if (isControl(byte)) return 1;
  if (byte != kC1Lead || at + 1 == text.size()) return 0;
  auto next = static_cast<unsigned char>(text[at + 1]);
  return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

void appendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool holdsControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return isControl(byte) || byte == kC1Lead;
  });
}
}  // namespace

std::string_view printable(std::string_view text, bool escapeControls, std::string& scratch) {
  if (!escapeControls || !holdsControl(text)) return text;
  scratch.clear();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = controlAt(text, at);
    if (length == 0) {
      scratch += text[at++];
      continue;
    }
    for (std::size_t i = 0; i < length; ++i) appendEscaped(scratch, static_cast<unsigned char>(text[at + i]));
    at += length;
  }
  return scratch;
}
