/*
 * Removes rows or assigns cells by building new columns beside the old ones. removeRows and
 * assignCells both fill a list of column indexes with their new cells and pass it to
 * replaceColumns, which alone changes the relation. Until then the old cells stay whole and are
 * the source of each copy.
 */
#include "language/statements/ColumnRebuild.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

bool flagged(const std::vector<bool>& flags, std::size_t row) {
  return row < flags.size() && flags[row];
}

// Puts the rebuilt columns in place of the old ones, when every one was built.
bool replaceColumns(Relation& relation, std::vector<std::pair<std::size_t, CellColumn>>& rebuilt) {
  // Two passes on purpose: swapping while checking could leave some columns changed and others not
  // when a later one has failed.
  for (const auto& [column, cells] : rebuilt) {
    if (cells.failed()) return false;
  }
  for (auto& [column, cells] : rebuilt) relation.mutableAttributes()[column].takeCells(std::move(cells));
  return true;
}

}  // namespace

bool removeRows(Relation& relation, const std::vector<bool>& flags) {
  std::vector<std::pair<std::size_t, CellColumn>> rebuilt;
  for (std::size_t column = 0; column < relation.getAttributes().size(); ++column) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    std::vector<std::uint32_t> keptRows;
    keptRows.reserve(cells.size());
    for (std::size_t row = 0; row < cells.size(); ++row) {
      // With four rows and the flags {false, true}, rows 0, 2 and 3 are kept.
      if (!flagged(flags, row)) keptRows.push_back(static_cast<std::uint32_t>(row));
    }
    CellColumn kept = cells.emptyLike();
    kept.appendRows(cells, keptRows);
    rebuilt.emplace_back(column, std::move(kept));
  }
  return replaceColumns(relation, rebuilt);
}

bool assignCells(Relation& relation, const std::vector<bool>& flags, const std::vector<CellAssignment>& assignments) {
  std::vector<std::pair<std::size_t, CellColumn>> rebuilt;
  // Each assignment starts from the old cells, so if a column is assigned twice, the later
  // assignment replaces the earlier one whole.
  for (const CellAssignment& assignment : assignments) {
    const CellColumn& cells = relation.getAttributes()[assignment.column].getCells();
    CellColumn changed = cells.emptyLike();
    changed.reserve(cells.size(), cells.byteCount());
    for (std::size_t row = 0; row < cells.size() && !changed.failed(); ++row) {
      CellText cell = flagged(flags, row) ? CellText(assignment.value) : cells[row];
      changed.append(cell);
    }
    rebuilt.emplace_back(assignment.column, std::move(changed));
  }
  return replaceColumns(relation, rebuilt);
}
