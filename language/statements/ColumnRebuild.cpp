#include "language/statements/ColumnRebuild.h"

#include <cstddef>
#include <utility>

namespace {

bool flagged(const std::vector<bool>& flags, std::size_t row) {
  return row < flags.size() && flags[row];
}

}  // namespace

void removeRows(Relation& relation, const std::vector<bool>& flags) {
  for (Attribute& column : relation.mutableAttributes()) {
    const CellColumn& cells = column.getCells();
    CellColumn kept;
    kept.reserve(cells.size(), cells.byteCount());
    for (std::size_t row = 0; row < cells.size(); ++row) {
      if (!flagged(flags, row)) kept.append(cells[row]);
    }
    column.getCells() = std::move(kept);
  }
}

void assignCells(Attribute& column, const std::vector<bool>& flags, std::string_view value) {
  const CellColumn& cells = column.getCells();
  CellColumn rebuilt;
  rebuilt.reserve(cells.size(), cells.byteCount());
  for (std::size_t row = 0; row < cells.size(); ++row) {
    rebuilt.append(flagged(flags, row) ? value : cells[row]);
  }
  column.getCells() = std::move(rebuilt);
}
