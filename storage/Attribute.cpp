/*
 * Keeps one column's cells in the form its type calls for and checks indices before they reach the
 * cells. The constructor reads the type text once and, for a numeric type, switches the empty
 * CellColumn to numbers before a cell can arrive. takeCells relies on emptyCopy to learn that form
 * again when it is given cells from elsewhere.
 */
#include "storage/Attribute.h"

#include <iostream>

#include "storage/Messages.h"
#include "storage/NullCell.h"

namespace {
bool inRange(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}
}  // namespace

Attribute::Attribute() = default;

Attribute::Attribute(std::string name, std::string type, bool key)
    : Attribute(std::move(name), std::move(type), key, 20) {}

// The parameter `type` has been moved from by the time `integer` is set, hence this->type, which
// is declared earlier and so is initialised first.
Attribute::Attribute(std::string name, std::string type, bool key, int typeSize)
    : name(std::move(name)), type(std::move(type)), integer(this->type == kIntegerType), key(key), typeSize(typeSize) {
  parseDecimalType(this->type, decimal);
  if (isNumeric()) cells.holdNumbers(decimal.scale);
}

// Cells in the right layout are moved in at no cost. Others are converted into `held`, and this
// column is replaced only once that has succeeded.
bool Attribute::takeCells(CellColumn&& made, Workers threads) {
  CellColumn held = emptyCopy().cells;
  if (made.sameLayout(held)) {
    cells = std::move(made);
    return true;
  }
  if (!held.appendColumn(made, threads)) return false;
  cells = std::move(held);
  return true;
}

void Attribute::removeCell(int index) {
  if (inRange(index, cells.size())) cells.erase(static_cast<std::size_t>(index));
}

std::string Attribute::operator[](int index) const { return cell(index).str(); }

CellText Attribute::cell(int index) const {
  return inRange(index, cells.size()) ? cells[static_cast<std::size_t>(index)] : CellText();
}

std::vector<std::string> Attribute::getValues() const {
  std::vector<std::string> values;
  values.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) values.push_back(cells[i].str());
  return values;
}

void Attribute::setValue(std::string_view value, int index) {
  if (inRange(index, cells.size())) cells.assign(static_cast<std::size_t>(index), value);
}

std::string Attribute::typeLine() const {
  if (type != "VARCHAR") return type;
  return type + "(" + std::to_string(typeSize) + ")";
}

void Attribute::display() const {
  std::ostream& out = std::cout;
  out << msg::kAttributeRule << name << '\n' << typeLine() << "\n\n";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    CellText cell = cells[i];
    // The view may point into `cell`, which therefore has to live until the write is done.
    std::string_view value = shownCell(cell, "");
    out.write(value.data(), static_cast<std::streamsize>(value.size()));
    out.put('\n');
  }
  out << msg::kAttributeRule;
}

Attribute Attribute::emptyCopy() const { return Attribute(name, type, key, typeSize); }
