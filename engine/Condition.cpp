/*
 * Selects rows by text equality: it gathers the matching row numbers in ascending order and lets
 * withRows build the result, so an unknown attribute and a value without matches both pass an
 * empty list.
 */
#include "engine/Condition.h"

#include <iostream>

#include "storage/Messages.h"

Relation equality(const std::string& name, const std::string& value, const Relation& relation) {
  int column = relation.attributeIndex(name);
  std::vector<std::uint32_t> keptRows;
  if (column < 0) {
    std::cout << msg::kAttributeMissing;
  } else {
    const Attribute& tested = relation.getAttributes()[static_cast<std::size_t>(column)];
    for (int row = 0; row < tested.getSize(); ++row) {
      if (tested.cell(row) == value) keptRows.push_back(static_cast<std::uint32_t>(row));
    }
  }
  return relation.withRows(kTempName, keptRows);
}
