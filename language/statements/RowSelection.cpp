#include "language/statements/RowSelection.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace {

// A row of some relation, named by its columns and its index; hashed and
// compared by its cells so that rows of two relations meet in one set.
struct RowRef {
  const std::vector<Attribute>* columns;
  int row;
};

struct RowHash {
  std::size_t operator()(const RowRef& ref) const {
    std::size_t hash = 0;
    for (const Attribute& column : *ref.columns) {
      std::size_t cellHash = std::hash<std::string_view>{}(column.cell(ref.row));
      hash ^= cellHash + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
  }
};

struct RowEqual {
  bool operator()(const RowRef& left, const RowRef& right) const {
    for (std::size_t index = 0; index < left.columns->size(); ++index) {
      if ((*left.columns)[index].cell(left.row) != (*right.columns)[index].cell(right.row)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

std::vector<bool> rowsAmong(const Relation& stored, const Relation& chosen) {
  std::vector<bool> flags(static_cast<std::size_t>(stored.getRowCount()), false);
  if (chosen.getSize() != stored.getSize() || chosen.getRowCount() == 0) return flags;
  std::unordered_set<RowRef, RowHash, RowEqual> chosenRows;
  chosenRows.reserve(static_cast<std::size_t>(chosen.getRowCount()));
  for (int row = 0; row < chosen.getRowCount(); ++row) {
    chosenRows.insert({&chosen.getAttributes(), row});
  }
  for (int row = 0; row < stored.getRowCount(); ++row) {
    flags[static_cast<std::size_t>(row)] = chosenRows.contains({&stored.getAttributes(), row});
  }
  return flags;
}
