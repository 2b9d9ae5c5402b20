// Bulk copies of cells give the same column on one thread and on several:
// large enough that the copy is cut into runs, onto a column that already
// holds cells, with empty cells and rows past the source's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/CellColumn.h"

namespace {

constexpr std::size_t kRows = 300000;

CellColumn numberedCells(std::size_t count, const std::string& prefix) {
  CellColumn column;
  for (std::size_t row = 0; row < count; ++row) column.append(row % 7 == 0 ? "" : prefix + std::to_string(row));
  return column;
}

TEST(CellColumnCopy, SameCellsOnOneThreadAndOnSeveral) {
  CellColumn source = numberedCells(kRows, "cell");
  std::vector<std::uint32_t> rows;  // out of order, repeated, some past the end
  for (std::uint32_t i = 0; i < kRows + 40; ++i) rows.push_back(static_cast<std::uint32_t>(i * 7919ull % (kRows + 40)));
  rows.push_back(5);

  CellColumn serial = numberedCells(10, "old");
  CellColumn parallel = serial;
  serial.appendColumn(source, 1);
  parallel.appendColumn(source, 4);
  EXPECT_EQ(parallel, serial);
  serial.appendRows(source, rows, 1);
  parallel.appendRows(source, rows, 4);
  EXPECT_EQ(parallel, serial);

  ASSERT_EQ(serial.size(), 10 + kRows + rows.size());
  EXPECT_EQ(serial[9], "old9");
  EXPECT_EQ(serial[10 + 1], "cell1");
  for (std::size_t i = 0; i < rows.size(); i += 997) {
    EXPECT_EQ(serial[10 + kRows + i], rows[i] < kRows ? source[rows[i]] : "") << "row " << rows[i];
  }
  EXPECT_EQ(serial[10 + kRows + rows.size() - 1], "cell5");
}

}  // namespace
