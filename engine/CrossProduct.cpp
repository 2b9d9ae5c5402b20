#include "engine/DBEngine.h"

#include <cstdint>

#include "engine/MemoryLimit.h"

namespace {
std::size_t columnBytes(const Relation& relation) {
  std::size_t bytes = 0;
  for (const Attribute& column : relation.getAttributes()) bytes += column.getCells().byteCount();
  return bytes;
}

// What the product costs: every first-relation byte n times, every
// second-relation byte m times, and an offset for each of its cells.
std::size_t productBytes(const Relation& first, const Relation& second) {
  auto m = static_cast<std::size_t>(first.getRowCount());
  auto n = static_cast<std::size_t>(second.getRowCount());
  std::size_t rows = 0, cells = 0, left = 0, right = 0, bytes = 0;
  std::size_t width = first.getAttributes().size() + second.getAttributes().size();
  if (__builtin_mul_overflow(m, n, &rows) || __builtin_mul_overflow(rows, width, &cells) ||
      __builtin_mul_overflow(columnBytes(first), n, &left) ||
      __builtin_mul_overflow(columnBytes(second), m, &right) ||
      __builtin_add_overflow(left, right, &bytes)) {
    return SIZE_MAX;
  }
  return resultBytes(cells, bytes);
}

// Appends the first `count` cells of `source`; a column shorter than the
// relation's row count gives empty cells, so the result stays even.
void appendFirstCells(CellColumn& target, const Attribute& source, std::size_t count) {
  if (source.getCells().size() == count) {
    target.appendColumn(source.getCells());
    return;
  }
  for (std::size_t row = 0; row < count; ++row) {
    CellText cell = source.cell(static_cast<int>(row));
    target.append(cell);
  }
}
}  // namespace

// Rows come ordered by the first relation's rows, then by the second's: a
// first-relation column repeats each cell n times, a second-relation column
// repeats itself whole m times. Both are filled with one reservation each.
Relation DBEngine::crossProduct(const Relation& first, const Relation& second) {
  auto m = static_cast<std::size_t>(first.getRowCount());
  auto n = static_cast<std::size_t>(second.getRowCount());
  if (refuseBeyondMemory(productBytes(first, second), *this)) return Relation(kTempName);
  std::vector<Attribute> columns = first.emptyAttributes();
  std::vector<Attribute> right = second.emptyAttributes();
  columns.insert(columns.end(), std::make_move_iterator(right.begin()), std::make_move_iterator(right.end()));
  std::size_t leftWidth = first.getAttributes().size();
  for (std::size_t c = 0; c < leftWidth; ++c) {
    const CellColumn& source = first.getAttributes()[c].getCells();
    CellColumn& target = columns[c].getCells();
    target.reserve(m * n, source.byteCount() * n);
    target.prefault();
    for (std::size_t row = 0; row < m && !target.failed(); ++row) {
      target.appendRepeatedCell(source, row, n);
    }
  }
  for (std::size_t c = 0; c < second.getAttributes().size(); ++c) {
    const Attribute& source = second.getAttributes()[c];
    CellColumn& target = columns[leftWidth + c].getCells();
    target.reserve(m * n, source.getCells().byteCount() * m);
    target.prefault();
    for (std::size_t row = 0; row < m && !target.failed(); ++row) appendFirstCells(target, source, n);
  }
  Relation result(kTempName, std::move(columns));
  if (refuseFailedAllocation(result, *this)) return Relation(kTempName);
  return result;
}
