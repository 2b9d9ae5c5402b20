#include "language/statements/ColumnRebuild.h"

#include <cstddef>
#include <utility>

namespace {

bool flagged(const std::vector<bool>& flags, std::size_t row) {
  return row < flags.size() && flags[row];
}

// Puts the rebuilt columns in place of the old ones, when every one was built.
bool replaceColumns(Relation& relation, std::vector<std::pair<std::size_t, CellColumn>>& rebuilt) {
  for (const auto& [column, cells] : rebuilt) {
    if (cells.failed()) return false;
  }
  for (auto& [column, cells] : rebuilt) relation.mutableAttributes()[column].getCells() = std::move(cells);
  return true;
}

}  // namespace

bool removeRows(Relation& relation, const std::vector<bool>& flags) {
  std::vector<std::pair<std::size_t, CellColumn>> rebuilt;
  for (std::size_t column = 0; column < relation.getAttributes().size(); ++column) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    CellColumn kept;
    kept.reserve(cells.size(), cells.byteCount());
    for (std::size_t row = 0; row < cells.size() && !kept.failed(); ++row) {
      if (!flagged(flags, row)) kept.append(cells[row]);
    }
    rebuilt.emplace_back(column, std::move(kept));
  }
  return replaceColumns(relation, rebuilt);
}

bool assignCells(Relation& relation, const std::vector<bool>& flags, const std::vector<CellAssignment>& assignments) {
  std::vector<std::pair<std::size_t, CellColumn>> rebuilt;
  for (const CellAssignment& assignment : assignments) {
    const CellColumn& cells = relation.getAttributes()[assignment.column].getCells();
    CellColumn changed;
    changed.reserve(cells.size(), cells.byteCount());
    for (std::size_t row = 0; row < cells.size() && !changed.failed(); ++row) {
      changed.append(flagged(flags, row) ? assignment.value : cells[row]);
    }
    rebuilt.emplace_back(assignment.column, std::move(changed));
  }
  return replaceColumns(relation, rebuilt);
}
