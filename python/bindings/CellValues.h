#pragma once
// A relation's cells as Python values: an INTEGER cell that is the canonical
// print of a 64-bit integer is an int, a DECIMAL cell that is a decimal number
// a decimal.Decimal, and every other cell a str (bytes that are not UTF-8 kept by surrogateescape).
// Requires the interpreter's lock.

#include <pybind11/pybind11.h>

#include "storage/Relation.h"

enum class CellKind { Integer, Decimal, Text };

class CellValues {
 public:
  explicit CellValues(const Relation& relation);

  // The row at `row` (< the row count) as a tuple.
  pybind11::tuple row(int row) const;
  // Every column, for a data frame: a numpy int64 array for an INTEGER column
  // whose every cell is an int, else an array of objects.
  pybind11::list columns() const;

 private:
  pybind11::object cell(std::size_t column, int row) const;
  pybind11::object integerColumn(const Attribute& attribute) const;
  pybind11::object objectColumn(std::size_t column) const;

  const Relation& relation;
  std::vector<CellKind> kinds;
  pybind11::object decimal;  // decimal.Decimal, where a column needs it
};
