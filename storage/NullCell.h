#pragma once
// NULL, a value of every type in the relsh language, reads as a cell of one
// zero byte (a column of numbers marks it, and gives that text for it). No
// value the relsh language reads can be that cell: its readers refuse a text
// holding a zero byte. Cells that are equal bytes are
// equal values, so grouping, distinct and the set operators take two NULLs as
// the same with no test of their own; conditions, aggregates, sort and joins
// test for it (isNullCell).
//
// The plain language has no NULL, and no value of it can be that cell
// either: its reader takes no zero byte into a value.

#include <string_view>

#include "storage/CellText.h"

inline constexpr std::string_view kNullCell{"\0", 1};

inline bool isNullCell(std::string_view cell) { return cell.size() == 1 && cell[0] == '\0'; }
inline bool isNullCell(const CellText& cell) { return cell.size() == 1 && cell[0] == '\0'; }

// The cell as the forms for people show it: NULL as `nullText`.
inline std::string_view shownCell(std::string_view cell, std::string_view nullText) {
  return isNullCell(cell) ? nullText : cell;
}
