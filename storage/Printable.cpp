/*
 * Rewrites control bytes as visible \xHH text in two ways. One function escapes a whole string in
 * a single pass, looking one byte ahead. The stream buffer takes the place of std::cout's own and
 * keeps no buffer, so characters arrive singly through overflow; put therefore holds back a 0xC2
 * until the next byte shows whether the pair is a control.
 */
#include "storage/Printable.h"

#include <iostream>

namespace {
constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+00BF in UTF-8; 0x80 to 0x9F after it are controls

bool isControl(unsigned char byte) { return (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F; }
}  // namespace

std::string printableText(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // C2 9B becomes \xc2\x9b, while C2 A9 passes unchanged, as does a 0xC2 that ends the text.
    bool c1 = byte == kC1Lead && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
              static_cast<unsigned char>(text[i + 1]) >= 0x80;
    if (byte >= 0x20 && byte != 0x7F && !c1) {
      shown.push_back(text[i]);
      continue;
    }
    shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    if (c1) {
      byte = static_cast<unsigned char>(text[++i]);
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return shown;
}

EscapedControls::EscapedControls() : target(std::cout.rdbuf(this)) {}

EscapedControls::~EscapedControls() {
  // A 0xC2 still held when output ends would otherwise be lost.
  if (afterC1Lead) target->sputc(static_cast<char>(kC1Lead));
  std::cout.rdbuf(target);
}

void EscapedControls::escape(unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  const char text[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
  target->sputn(text, 4);
}

void EscapedControls::put(unsigned char byte) {
  if (afterC1Lead) {
    afterC1Lead = false;
    if (byte >= 0x80 && byte <= 0x9F) {
      escape(kC1Lead);
      escape(byte);
      return;
    }
    // The held byte goes out first to keep the order; the current one is then judged afresh, so in
    // C2 C2 the second is held again.
    target->sputc(static_cast<char>(kC1Lead));
  }
  if (byte == kC1Lead) {
    afterC1Lead = true;
  } else if (isControl(byte)) {
    escape(byte);
  } else {
    target->sputc(static_cast<char>(byte));
  }
}

EscapedControls::int_type EscapedControls::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  put(static_cast<unsigned char>(traits_type::to_char_type(character)));
  return character;
}

int EscapedControls::sync() { return target->pubsync(); }
