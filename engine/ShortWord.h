#pragma once
// Up to eight bytes as one word, read without going past them, so that short
// cells compare and hash as numbers instead of through a call to memcmp.
//
// Not the bytes' plain value: for lengths of 4 to 8 two overlapping
// four-byte loads, for 1 to 3 three single bytes. Given the length the word
// still tells the bytes apart: two runs of bytes of one length are equal when
// their words are.

#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr std::size_t kShortWordBytes = 8;

inline std::uint64_t shortWord(const char* bytes, std::size_t length) {
  auto load32 = [](const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  if (length >= 4) return load32(bytes) | std::uint64_t{load32(bytes + length - 4)} << 32;
  if (length == 0) return 0;
  auto byte = [&](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(bytes[at])}; };
  return byte(0) | byte(length / 2) << 8 | byte(length - 1) << 16;
}

inline std::uint64_t shortWord(std::string_view bytes) { return shortWord(bytes.data(), bytes.size()); }
