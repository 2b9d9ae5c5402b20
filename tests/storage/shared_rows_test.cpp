// Rows a reader holds (CellColumn::shareRows) read as they were, whatever
// becomes of the column: every way a column changes or goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "storage/CellColumn.h"

namespace {

CellColumn cellsOf(std::initializer_list<const char*> cells) {
  CellColumn column;
  for (const char* cell : cells) column.append(cell);
  return column;
}

std::vector<std::string> rowsOf(const SharedRows& rows, std::size_t count) {
  std::vector<std::string> cells;
  for (std::size_t row = 0; row < count; ++row) cells.emplace_back(rows[row]);
  return cells;
}

struct Change {
  const char* what;
  std::function<void(std::unique_ptr<CellColumn>&)> apply;
  bool readFromColumn;  // the rows still read from the column itself
};

TEST(SharedRows, ReadAsTheyWereWhateverBecomesOfTheColumn) {
  const std::vector<std::string> held{"a", "bb", "ccc"};
  const Change changes[] = {
      {"appended to", [](auto& c) { c->append("dddd"); }, true},
      {"changed past the rows held", [](auto& c) { c->append("d"); c->assign(3, "e"); c->erase(3); c->truncate(3); }, true},
      {"a held cell assigned", [](auto& c) { c->assign(1, "changed"); }, false},
      {"a held cell erased", [](auto& c) { c->erase(0); }, false},
      {"truncated into the rows", [](auto& c) { c->truncate(2); }, false},
      {"cleared", [](auto& c) { c->clear(); }, false},
      {"assigned a copy", [](auto& c) { *c = cellsOf({"x"}); }, false},
      {"assigned over by move", [](auto& c) { CellColumn other = cellsOf({"x"}); *c = std::move(other); }, false},
      {"destroyed", [](auto& c) { c.reset(); }, false},
      {"moved away, then the new one changed",
       [](auto& c) { auto moved = std::make_unique<CellColumn>(std::move(*c)); moved->assign(0, "z"); c = std::move(moved); },
       false},
  };
  for (const Change& change : changes) {
    auto column = std::make_unique<CellColumn>(cellsOf({"a", "bb", "ccc"}));
    std::shared_ptr<const SharedRows> rows = column->shareRows(3);
    change.apply(column);
    EXPECT_EQ(rowsOf(*rows, 3), held) << change.what;
    EXPECT_EQ(rows->live != nullptr, change.readFromColumn) << change.what;
    EXPECT_FALSE(rows->isLost()) << change.what;
  }
}

// A copy is a column of its own: changing it leaves the rows held alone, and
// changing the original afterwards still copies them first.
TEST(SharedRows, ACopySharesNothing) {
  CellColumn column = cellsOf({"a", "b"});
  std::shared_ptr<const SharedRows> rows = column.shareRows(2);
  CellColumn copy = column;
  copy.assign(0, "changed");
  EXPECT_EQ(rows->live, &column);
  EXPECT_EQ(copy, cellsOf({"changed", "b"}));
  column.assign(1, "again");
  EXPECT_EQ(rowsOf(*rows, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(column, cellsOf({"a", "again"}));
}

// Moved with the column (a vector of columns growing), the rows still read
// from it and still see its changes coming.
TEST(SharedRows, FollowTheColumnWhereverItMoves) {
  std::vector<CellColumn> columns;
  columns.push_back(cellsOf({"a"}));
  std::shared_ptr<const SharedRows> rows = columns[0].shareRows(1);
  for (int i = 0; i < 100; ++i) columns.push_back(cellsOf({"other"}));
  EXPECT_EQ(rows->live, &columns[0]);
  columns[0].assign(0, "b");
  EXPECT_EQ((*rows)[0], "a");
}

}  // namespace
