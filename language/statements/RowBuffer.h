#pragma once
// One row on its way to DBEngine::insertValues, as views of cells that live
// elsewhere (the statement's tokens, a source relation's columns). Rows of up
// to kInlineWidth values live inside the buffer, so building one allocates
// nothing; wider rows take one allocation per buffer, not per row.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

class RowBuffer {
 public:
  static constexpr std::size_t kInlineWidth = 32;

  explicit RowBuffer(std::size_t width) : width(width) {
    if (width > kInlineWidth) wideCells.resize(width);
  }

  // Requires index < the width given to the constructor.
  std::string_view& operator[](std::size_t index) { return cells()[index]; }
  std::span<const std::string_view> values() { return cells(); }

 private:
  std::span<std::string_view> cells() {
    if (width > kInlineWidth) return wideCells;
    return std::span<std::string_view>(inlineCells).first(width);
  }

  std::size_t width;
  std::array<std::string_view, kInlineWidth> inlineCells{};
  std::vector<std::string_view> wideCells;
};
