#include "engine/DBEngine.h"

namespace {
// Appends the first `count` cells of `source`; a column shorter than the
// relation's row count gives empty cells, so the result stays even.
void appendFirstCells(CellColumn& target, const Attribute& source, std::size_t count) {
  if (source.getCells().size() == count) {
    target.appendColumn(source.getCells());
    return;
  }
  for (std::size_t row = 0; row < count; ++row) target.append(source.cell(static_cast<int>(row)));
}
}  // namespace

// Rows come ordered by the first relation's rows, then by the second's: a
// first-relation column repeats each cell n times, a second-relation column
// repeats itself whole m times. Both are filled with one reservation each.
Relation DBEngine::crossProduct(const Relation& first, const Relation& second) {
  auto m = static_cast<std::size_t>(first.getRowCount());
  auto n = static_cast<std::size_t>(second.getRowCount());
  std::vector<Attribute> columns = first.emptyAttributes();
  std::vector<Attribute> right = second.emptyAttributes();
  columns.insert(columns.end(), std::make_move_iterator(right.begin()), std::make_move_iterator(right.end()));
  std::size_t leftWidth = first.getAttributes().size();
  for (std::size_t c = 0; c < leftWidth; ++c) {
    const CellColumn& source = first.getAttributes()[c].getCells();
    CellColumn& target = columns[c].getCells();
    target.reserve(m * n, source.byteCount() * n);
    for (std::size_t row = 0; row < m; ++row) {
      target.appendRepeated(first.getAttributes()[c].cell(static_cast<int>(row)), n);
    }
  }
  for (std::size_t c = 0; c < second.getAttributes().size(); ++c) {
    const Attribute& source = second.getAttributes()[c];
    CellColumn& target = columns[leftWidth + c].getCells();
    target.reserve(m * n, source.getCells().byteCount() * m);
    for (std::size_t row = 0; row < m; ++row) appendFirstCells(target, source, n);
  }
  return Relation("TEMP", std::move(columns));
}
