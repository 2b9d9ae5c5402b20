#pragma once
// Reading a cell on a hot path: inline, without the copy or the index
// conversion of Attribute::cell, and as safe. A column shorter than its
// relation's row count reads as empty cells past its end.

#include <cstddef>
#include <string_view>

#include "engine/IntegerCell.h"
#include "storage/CellColumn.h"

inline CellText cellAt(const CellColumn& cells, std::size_t row) {
  return row < cells.size() ? cells[row] : CellText();
}

// Reads the number of `row` into `value`: directly where the column holds
// it as a number, false for a NULL it holds, and by readText(text, value)
// for any other cell (text, or a text kept beside the numbers). A column
// that holds numbers holds its type's scale, so both ways agree.
template <typename ReadText>
inline bool readNumberAt(const CellColumn& cells, std::size_t row, std::int64_t& value, const ReadText& readText) {
  if (cells.holdsNumbers() && row < cells.size()) {
    std::int64_t number = cells.numbers().value(row);
    if (number > NumberCells::kOther) {
      value = number;
      return true;
    }
    if (number == NumberCells::kNull) return false;
  }
  CellText cell = cellAt(cells, row);
  return readText(cell.view(), value);
}

// Whether the cell of `row` is NULL's; a row past the end is "", no NULL.
inline bool isNullAt(const CellColumn& cells, std::size_t row) { return row < cells.size() && cells.isNull(row); }

// readNumberCell (engine/IntegerCell.h) of the cell of `row`.
inline bool readNumberCellAt(const CellColumn& cells, std::size_t row, bool decimal, std::int64_t& value) {
  return readNumberAt(cells, row, value,
                      [decimal](std::string_view text, std::int64_t& read) { return readNumberCell(text, decimal, read); });
}
