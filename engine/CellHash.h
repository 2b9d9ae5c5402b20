#pragma once
// The hash of a cell's bytes and the mix of a row's cell hashes, which the
// row sets and distinct share.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cell_hash {
inline std::uint64_t load64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint64_t load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The last 1 to 8 bytes as one word, read with loads of fixed size (which
// compile to single instructions); the two loads may overlap.
inline std::uint64_t lastWord(const char* bytes, std::size_t size) {
  if (size >= 4) return load32(bytes) | load32(bytes + size - 4) << 32;
  auto byteAt = [bytes](std::size_t index) { return std::uint64_t{static_cast<unsigned char>(bytes[index])}; };
  return byteAt(0) | byteAt(size / 2) << 8 | byteAt(size - 1) << 16;
}

// A hash of a cell's bytes, eight at a time: cells are mostly short, where
// this costs a few multiplications. The size goes in first, so the
// overlapping loads of the last word cannot make two sizes agree.
inline std::uint64_t hashBytes(std::string_view bytes) {
  constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
  std::uint64_t hash = (bytes.size() + 1) * kOdd;
  std::size_t offset = 0;
  auto step = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * kOdd;
    hash ^= hash >> 29;
  };
  for (; bytes.size() - offset > 8; offset += 8) step(load64(bytes.data() + offset));
  if (bytes.size() > offset) step(lastWord(bytes.data() + offset, bytes.size() - offset));
  return hash;
}

inline std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  // Order matters: rows ("a", "b") and ("b", "a") must hash apart.
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}
}  // namespace cell_hash
