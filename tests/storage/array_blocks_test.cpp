#include "storage/ArrayBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <vector>

#include "storage/PodArray.h"

namespace {

// The byte a block of a given step holds at `index`.
unsigned char patternByte(std::size_t step, std::size_t index) {
  return static_cast<unsigned char>((index * 7 + step * 13) & 0xFF);
}

bool holdsPattern(const unsigned char* block, std::size_t step, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    if (block[i] != patternByte(step, i)) return false;
  }
  return true;
}

// Sizes that move a block between malloc and a mapping and back, grow and
// shrink it in each, and keep a mapping's size in one 2 MiB page.
TEST(ArrayBlocks, ResizingKeepsTheBytesBothSizesHold) {
  const std::vector<std::size_t> sizes = {
      1000, kMappedBytes - 1, kMappedBytes, kMappedBytes + 1, kMappedBytes + 100,
      3 * kMappedBytes + 12345, 9 * kMappedBytes, kMappedBytes + 5, 4096, 9 * kMappedBytes, 10,
  };
  void* block = nullptr;
  std::size_t bytes = 0;
  for (std::size_t step = 0; step < sizes.size(); ++step) {
    void* resized = resizeArrayBlock(block, bytes, sizes[step]);
    ASSERT_NE(resized, nullptr) << "step " << step;
    auto* data = static_cast<unsigned char*>(resized);
    if (step > 0) {
      EXPECT_TRUE(holdsPattern(data, step - 1, std::min(bytes, sizes[step]))) << "step " << step;
    }
#ifndef __EMSCRIPTEN__
    if (sizes[step] >= kMappedBytes) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % (2 << 20), 0u) << "step " << step;
    }
#endif
    for (std::size_t i = 0; i < sizes[step]; ++i) data[i] = patternByte(step, i);
    block = resized;
    bytes = sizes[step];
  }
  freeArrayBlock(block, bytes);
}

TEST(ArrayBlocks, ArraysGrownValueByValuePastAMappingKeepTheirValues) {
  PodArray<std::uint32_t> values;
  const std::size_t count = 3 * kMappedBytes / sizeof(std::uint32_t);
  for (std::uint32_t i = 0; i < count; ++i) ASSERT_TRUE(values.push_back(i * 3));
  PodArray<std::uint32_t> copy = values;
  ASSERT_EQ(copy.size(), count);
  for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(copy[i], i * 3);
  EXPECT_TRUE(copy == values);
}

}  // namespace
