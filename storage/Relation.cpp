/*
 * Keeps a table as parallel columns, so each row operation is a loop over the columns at one
 * index. Inserts check the shape first, then append cell by cell, and cut the columns back when a
 * cell cannot be added. Results of operators take the bulk path instead: withRows makes empty
 * columns of the same definition and appendRowsOf fills them one column at a time. Lookups by name
 * share attributeIndex, a linear scan.
 */
#include "storage/Relation.h"

#include <algorithm>
#include <iostream>

#include "storage/Messages.h"

namespace {
// The length is passed along because a view need not end in a zero byte.
void say(std::string_view text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }
}  // namespace

Relation::Relation(std::string name) : tableName(std::move(name)) {}

Relation::Relation(std::string name, std::vector<Attribute> attributes)
    : tableName(std::move(name)), attributes(std::move(attributes)) {}

void Relation::insertAttributes(const std::vector<Attribute>& more) {
  attributes.insert(attributes.end(), more.begin(), more.end());
}

Attribute Relation::operator[](int index) const {
  if (index < 0 || index >= getSize()) return Attribute();
  return attributes[static_cast<std::size_t>(index)];
}

std::vector<std::string> Relation::getTuple(int index) const {
  std::vector<std::string> row;
  row.reserve(attributes.size());
  // A column too short to have this row contributes "", so the result has one string per
  // attribute.
  for (const Attribute& column : attributes) row.emplace_back(column.cell(index));
  return row;
}

std::vector<std::string> Relation::getAttributeNames() const {
  std::vector<std::string> names;
  names.reserve(attributes.size());
  for (const Attribute& column : attributes) names.push_back(column.getName());
  return names;
}

int Relation::attributeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (attributes[i].getName() == name) return static_cast<int>(i);
  }
  return -1;
}

bool Relation::isAttribute(std::string_view name) const { return attributeIndex(name) >= 0; }

Attribute& Relation::getAttributeByName(std::string_view name) {
  int index = attributeIndex(name);
  if (index >= 0) return attributes[static_cast<std::size_t>(index)];
  say(msg::kAttributeMissing);
  // Emptied first, so that changes a caller made through an earlier reference do not show up here;
  // such a reference names this same object.
  missingAttribute = Attribute();
  return missingAttribute;
}

void Relation::renameAttribute(std::string_view oldName, std::string newName) {
  // For an unknown name this prints the message and renames only the spare attribute, leaving the
  // stored columns as they were.
  getAttributeByName(oldName).setName(std::move(newName));
}

void Relation::display() const {
  std::cout << msg::kRelationRule << tableName << '\n';
  for (const Attribute& column : attributes) column.display();
  std::cout << msg::kRelationRule;
}

void Relation::insertTuple(const std::vector<std::string>& values) {
  // The views point into `values`, which outlives the call, so no text is copied here.
  std::vector<std::string_view> views(values.begin(), values.end());
  insertRow(views);
}

bool Relation::insertRow(std::span<const std::string_view> values) {
  if (values.size() != attributes.size()) {
    say(msg::kSizesDoNotMatch);
    return false;
  }
  // Taken before the first append, because the count is read from the first column, which grows
  // first. With 3 rows and a failure in the third column, the first two hold 4 cells and are cut
  // back to 3.
  int rowCount = getRowCount();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (attributes[i].addCell(values[i])) continue;
    truncateRows(rowCount);
    return false;
  }
  return true;
}

bool Relation::allocationFailed() const {
  return std::any_of(attributes.begin(), attributes.end(),
                     [](const Attribute& column) { return column.allocationFailed(); });
}

void Relation::clearAllocationFailure() {
  for (Attribute& column : attributes) column.clearAllocationFailure();
}

void Relation::truncateRows(int rowCount) {
  for (Attribute& column : attributes) {
    CellColumn& cells = column.getCells();
    if (cells.size() > static_cast<std::size_t>(rowCount)) cells.truncate(static_cast<std::size_t>(rowCount));
  }
}

void Relation::insertFromRelation(const Relation& other) {
  if (other.attributes.size() != attributes.size()) {
    say(msg::kSizesDoNotMatch);
    return;
  }
  // Names must match in order as well as in content, since cells are copied by position; types are
  // not compared.
  if (other.getAttributeNames() != getAttributeNames()) {
    say(msg::kAttributesDoNotMatch);
    return;
  }
  // Read counts first: `other` may be this relation. Whole or nothing.
  std::vector<int> counts;
  for (const Attribute& column : other.attributes) counts.push_back(column.getSize());
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    for (int cell = 0; cell < counts[i]; ++cell) {
      CellText text = other.attributes[i].cell(cell);
      if (attributes[i].addCell(text)) continue;
      // Undoes only what this call added. With counts 3 and 3 and a failure at cell 2 of the
      // second column, the first drops 3 cells and the second drops 2; later columns were not yet
      // touched.
      for (std::size_t j = 0; j <= i; ++j) {
        CellColumn& cells = attributes[j].getCells();
        cells.truncate(cells.size() - static_cast<std::size_t>(j < i ? counts[j] : cell));
      }
      return;
    }
  }
}

void Relation::removeTuple(int index) {
  if (index < 0 || index >= getRowCount()) {
    say(msg::kIndexOutOfBounds);
    std::cout.flush();
    return;
  }
  for (Attribute& column : attributes) column.removeCell(index);
}

void Relation::removeFromTuple(int attributeIndex, int cellIndex) {
  if (attributeIndex < 0 || attributeIndex >= getSize()) {
    say(msg::kIndexOutOfBounds);
    std::cout.flush();
    return;
  }
  attributes[static_cast<std::size_t>(attributeIndex)].removeCell(cellIndex);
}

std::vector<Attribute> Relation::emptyAttributes() const {
  std::vector<Attribute> columns;
  columns.reserve(attributes.size());
  for (const Attribute& column : attributes) columns.push_back(column.emptyCopy());
  return columns;
}

Relation Relation::withRows(std::string name, std::span<const std::uint32_t> rows, Workers threads) const {
  Relation result(std::move(name), emptyAttributes());
  result.appendRowsOf(*this, rows, threads);
  return result;
}

void Relation::appendRowsOf(const Relation& other, std::span<const std::uint32_t> rows, Workers threads) {
  // The smaller width keeps the index inside both column lists. Columns are paired by position,
  // not by name, and the threads share the work within one column.
  std::size_t width = std::min(attributes.size(), other.attributes.size());
  for (std::size_t i = 0; i < width; ++i) {
    attributes[i].getCells().appendRows(other.attributes[i].getCells(), rows, threads);
  }
}
