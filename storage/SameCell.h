#pragma once
// Comparing and hashing cells of two columns without printing numbers,
// where both columns hold numbers at one scale: there equal texts are equal
// values (a text kept beside the numbers is never a number's one print), so
// the values decide, and only two kept texts are compared as texts.
//
// A row at or past a column's end reads as "", as Attribute::cell does.

#include <cstddef>
#include <cstdint>

#include "storage/CellColumn.h"

// Whether two columns' cells are compared and hashed as numbers (numberKey).
inline bool numbersAlike(const CellColumn& a, const CellColumn& b) { return a.holdsNumbers() && a.sameLayout(b); }

// Whether the cell at rowA of `a` is the same text as the cell at rowB of `b`.
inline bool sameCell(const CellColumn& a, std::size_t rowA, const CellColumn& b, std::size_t rowB) {
  bool inA = rowA < a.size();
  bool inB = rowB < b.size();
  if (inA && inB && numbersAlike(a, b)) {
    std::int64_t x = a.numbers().value(rowA);
    std::int64_t y = b.numbers().value(rowB);
    if (x != y) return false;
    if (x != NumberCells::kOther) return true;
  }
  CellText textA = inA ? a[rowA] : CellText();
  CellText textB = inB ? b[rowB] : CellText();
  return textA == textB;
}

// The value of a cell of a column that holds numbers, for hashing: its
// number or NULL's mark; kOther for a kept text, which is to be hashed as
// its text. A row past the end is kOther too (its text is "").
inline std::int64_t numberKey(const CellColumn& cells, std::size_t row) {
  return row < cells.size() ? cells.numbers().value(row) : NumberCells::kOther;
}

// Spreads every bit of a number over all 64 (the finaliser of MurmurHash3).
inline std::uint64_t numberHash(std::int64_t value) {
  auto bits = static_cast<std::uint64_t>(value);
  bits ^= bits >> 33;
  bits *= 0xff51afd7ed558ccdULL;
  bits ^= bits >> 33;
  bits *= 0xc4ceb9fe1a85ec53ULL;
  return bits ^ (bits >> 33);
}

// Calls number(value, scale) when the text of the cell at `row` is the one
// print of a number (readNumberPrint), text(view) otherwise, and returns
// what it returns: a key of the cell that is a function of its text alone,
// whatever holds it, and that needs no printing for the numbers a column
// holds. A row past the end reads as "".
template <typename Number, typename Text>
inline auto visitCellKey(const CellColumn& cells, std::size_t row, const Number& number, const Text& text) {
  if (row < cells.size() && cells.holdsNumbers()) {
    std::int64_t value = cells.numbers().value(row);
    if (value > NumberCells::kOther) return number(value, cells.numbers().scale());
  }
  CellText cell = row < cells.size() ? cells[row] : CellText();
  std::int64_t value = 0;
  int scale = 0;
  if (readNumberPrint(cell, value, scale)) return number(value, scale);
  return text(cell.view());
}

