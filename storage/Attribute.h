#pragma once
// One column of a relation: a name, a type text, a key flag, a type size and
// the column's cells, one per row. A plain value type: copies are deep.
//
// Indices are the caller's to keep in range (0 <= index < getSize()); an index
// out of range never reaches outside the column: reads give "", changes do
// nothing.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/CellColumn.h"
#include "storage/Decimal.h"

// The type text of a column of unquoted integer values; every other type
// text marks a column of quoted string values.
inline constexpr std::string_view kIntegerType = "INTEGER";

class Attribute {
 public:
  Attribute();
  Attribute(std::string name, std::string type, bool key);  // type size 20
  Attribute(std::string name, std::string type, bool key, int typeSize);

  // False, adding nothing, when memory for the cell cannot be had (then
  // allocationFailed() is true until clearAllocationFailure()).
  bool addCell(std::string_view value) { return cells.append(value); }
  void removeCell(int index);
  std::string operator[](int index) const;
  // The cell at `index` without a copy of stored text; a view of it is
  // valid until the attribute changes.
  CellText cell(int index) const;
  std::vector<std::string> getValues() const;

  const std::string& getName() const { return name; }
  void setName(std::string newName) { name = std::move(newName); }
  void setValue(std::string_view value, int index);
  const std::string& getType() const { return type; }
  bool isKey() const { return key; }
  // Whether the column holds integers: its type text is exactly "INTEGER".
  bool isInteger() const { return integer; }
  // Whether the column holds DECIMAL(p,s) values: its type text names one.
  bool isDecimal() const { return decimal.precision > 0; }
  // Whether the column holds numbers, compared as numbers.
  bool isNumeric() const { return integer || isDecimal(); }
  // The column's precision and scale; zero precision when it is no DECIMAL.
  DecimalType decimalType() const { return decimal; }
  int getSize() const { return static_cast<int>(cells.size()); }
  int getTypeSize() const { return typeSize; }

  // Prints the column as a block: 13 hyphens, name, type line, an empty line,
  // one line per cell, 13 hyphens.
  void display() const;
  void clearAllValues() { cells.clear(); }

  // Whole-column access for the operators, which copy cells in bulk.
  bool allocationFailed() const { return cells.failed(); }
  void clearAllocationFailure() { cells.clearFailure(); }
  const CellColumn& getCells() const { return cells; }
  CellColumn& getCells() { return cells; }
  // Makes `made` the column's cells, held as the column's type holds them
  // (numbers for a numeric type); false, changing nothing, when memory for
  // that cannot be had.
  bool takeCells(CellColumn&& made, Workers threads = 1);
  // A column with this one's name, type, key flag and type size and no cells.
  Attribute emptyCopy() const;
  // The type line of display and of the INSERT type listing: the type text,
  // followed by "(size)" when the text is exactly "VARCHAR".
  std::string typeLine() const;

  bool operator==(const Attribute&) const = default;

 private:
  CellColumn cells;
  std::string name;
  std::string type;
  bool integer = false;  // type == kIntegerType, read for every value of every row
  DecimalType decimal;   // read from the type text once
  bool key = false;
  int typeSize = 0;
};
