#pragma once
// Masks of a statement line's white space and quotes, 64 bytes at a time, for
// the INSERT fast path: a few instructions per 16 bytes, not a test per byte.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "language/WhiteSpace.h"

// Bit i of a mask is set when byte i of a block of 64 bytes is white space,
// a blank (of the white space, the one the shell's own lines use), or a
// double quote.
struct BlockMasks {
  std::uint64_t white;
  std::uint64_t spaces;
  std::uint64_t quotes;
};

#if defined(__SSE2__)
// All ones in each byte of `bytes` that is white space other than a blank.
inline __m128i controlsOf16(__m128i bytes) {
  __m128i fromTab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));  // \t .. \r become 0 .. 4
  return _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8('\r' - '\t')), fromTab);
}

// The masks of the 16 bytes at `bytes`, in the low 16 bits.
inline BlockMasks masksOf16(__m128i bytes) {
  __m128i control = controlsOf16(bytes);
  __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  auto bitsOf = [](__m128i set) -> std::uint64_t { return static_cast<std::uint16_t>(_mm_movemask_epi8(set)); };
  return {bitsOf(_mm_or_si128(spaces, control)), bitsOf(spaces), bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')))};
}
#endif

// The masks of the `available` bytes at `block` (a block's worth or fewer);
// the bytes past them read as white space that is not a blank, so that a
// token at the end ends there. `before` bytes in front of `block` may be read.
inline BlockMasks masksOf(const char* block, std::size_t available, std::size_t before) {
  BlockMasks masks{0, 0, 0};
#if defined(__SSE2__)
  // Sixteen bytes at a time; the part that the line ends in is read as the
  // sixteen bytes that end with the line, when the line has them, and moved
  // down into place: copying it out to a padded block would cost a stall.
  bool overlapping = available + before >= 16;
  for (std::size_t part = 0; part < 64; part += 16) {
    BlockMasks bits{0xFFFF, 0, 0};
    if (part + 16 <= available) {
      bits = masksOf16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part)));
    } else if (part < available && overlapping) {
      auto shift = static_cast<unsigned>(part + 16 - available);
      bits = masksOf16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + available - 16)));
      bits.white = (bits.white >> shift) | (0xFFFFu << (16 - shift) & 0xFFFFu);
      bits.spaces >>= shift;
      bits.quotes >>= shift;
    } else if (part < available) {
      unsigned char padded[16];
      std::memset(padded, '\n', sizeof padded);
      std::memcpy(padded, block + part, available - part);
      bits = masksOf16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(padded)));
    }
    masks.white |= bits.white << part;
    masks.spaces |= bits.spaces << part;
    masks.quotes |= bits.quotes << part;
  }
#else
  (void)before;
  for (unsigned bit = 0; bit < 64; ++bit) {
    bool inside = bit < available;
    masks.white |= std::uint64_t{!inside || isWhiteSpace(block[bit])} << bit;
    masks.spaces |= std::uint64_t{inside && block[bit] == ' '} << bit;
    masks.quotes |= std::uint64_t{inside && block[bit] == '"'} << bit;
  }
#endif
  return masks;
}
