#pragma once
// Reading a cell on a hot path: inline, without the copy or the index
// conversion of Attribute::cell, and as safe. A column shorter than its
// relation's row count reads as empty cells past its end.

#include <cstddef>
#include <string_view>

#include "storage/CellColumn.h"

inline std::string_view cellAt(const CellColumn& cells, std::size_t row) {
  return row < cells.size() ? cells[row] : std::string_view();
}
