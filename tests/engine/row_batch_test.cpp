// The batch questions of RowIndex (new rows, rows in a set) and the set
// operators built on them give one answer, row for row and in order, for
// every thread count and every cut into tasks and partitions, also when
// nearly all hashes agree and must be told apart by the cells.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "engine/RowIndex.h"

namespace {

using Row = std::vector<std::string>;

// `rowCount` rows of two columns drawn from `distinct` values each, so that
// rows repeat within and across relations.
Relation randomRows(std::string name, std::size_t rowCount, int distinct, std::mt19937& random) {
  Relation relation(std::move(name), {Attribute("a", "INTEGER", false, 0), Attribute("b", "VARCHAR", false, 20)});
  std::uniform_int_distribution<int> value(0, distinct - 1);
  for (std::size_t row = 0; row < rowCount; ++row) {
    std::string a = std::to_string(value(random));
    std::string b(static_cast<std::size_t>(value(random) % 12), 'x');  // "" too, and more than eight bytes
    std::array<std::string_view, 2> cells{a, b};
    relation.insertRow(cells);
  }
  return relation;
}

Row rowOf(const RowSequence& rows, std::size_t position) {
  return rows.relation().getTuple(static_cast<int>(rows.row(position)));
}

std::vector<std::uint32_t> expectedNewRows(const RowSequence& base, const RowSequence& added) {
  std::set<Row> seen;
  for (std::size_t i = 0; i < base.size(); ++i) seen.insert(rowOf(base, i));
  std::vector<std::uint32_t> positions;
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (seen.insert(rowOf(added, i)).second) positions.push_back(static_cast<std::uint32_t>(i));
  }
  return positions;
}

std::vector<std::uint8_t> expectedFlags(const RowSequence& set, const RowSequence& probe) {
  std::set<Row> members;
  for (std::size_t i = 0; i < set.size(); ++i) members.insert(rowOf(set, i));
  std::vector<std::uint8_t> flags;
  for (std::size_t i = 0; i < probe.size(); ++i) flags.push_back(members.count(rowOf(probe, i)));
  return flags;
}

struct Shape {
  unsigned threads;
  BatchLayout layout;
};

// One thread and the default layout; several threads over many small tasks
// and partitions; and one kept hash bit, so that nearly every pair of rows
// shares its tag and the cells decide.
const Shape kShapes[] = {
    {1, {}},
    {1, {7, 3, 32, 0}},
    {4, {7, 3, 32, 0}},
    {8, {5, 2, 1, 0}},
    {3, {64, 1, 2, 0}},
};

TEST(RowBatch, AnswersMatchARowSetForEveryShape) {
  std::mt19937 random(14);
  struct Sizes {
    std::size_t first;
    std::size_t second;
    int distinct;
  };
  const Sizes cases[] = {{0, 0, 3}, {0, 40, 3}, {40, 0, 3}, {1, 1, 1}, {200, 300, 4}, {500, 500, 40}, {300, 100, 1000}};
  for (const Sizes& sizes : cases) {
    Relation first = randomRows("T", sizes.first, sizes.distinct, random);
    Relation second = randomRows("U", sizes.second, sizes.distinct, random);
    RowSequence base(first);
    RowSequence added(second);
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(testing::Message() << sizes.first << " x " << sizes.second << ", " << shape.threads
                                      << " threads, tag bits " << shape.layout.tagBits);
      EXPECT_EQ(positionsOfNewRows(base, added, shape.threads, shape.layout), expectedNewRows(base, added));
      EXPECT_EQ(flagsOfRowsIn(base, added, shape.threads, shape.layout), expectedFlags(base, added));
    }
  }
}

// Listed rows of one relation, with repeats and out of order, as conditions ask.
TEST(RowBatch, ListedRowsOfOneRelation) {
  std::mt19937 random(7);
  Relation relation = randomRows("T", 120, 5, random);
  std::uniform_int_distribution<std::uint32_t> row(0, 119);
  std::vector<std::uint32_t> left(90);
  std::vector<std::uint32_t> right(150);
  for (std::uint32_t& index : left) index = row(random);
  for (std::uint32_t& index : right) index = row(random);
  RowSequence base(relation, left);
  RowSequence added(relation, right);
  for (const Shape& shape : kShapes) {
    EXPECT_EQ(positionsOfNewRows(base, added, shape.threads, shape.layout), expectedNewRows(base, added));
    EXPECT_EQ(flagsOfRowsIn(base, added, shape.threads, shape.layout), expectedFlags(base, added));
  }
}

// Large enough for the default layout to cut the rows into several tasks and
// partitions: union and difference are the same relation on 1 and 8 threads.
TEST(RowBatch, SetOperatorsAgreeAcrossThreadCounts) {
  std::mt19937 random(1);
  Relation first = randomRows("T", 150000, 100000, random);
  Relation second = randomRows("U", 150000, 100000, random);
  DBEngine oneThread;
  DBEngine eightThreads;
  eightThreads.settings().threads = 8;
  Relation united = oneThread.setUnion(first, second);
  Relation difference = oneThread.setDiff(first, second);
  EXPECT_EQ(united, eightThreads.setUnion(first, second));
  EXPECT_EQ(difference, eightThreads.setDiff(first, second));
  EXPECT_EQ(united.getRowCount(), first.getRowCount() + static_cast<int>(expectedNewRows(RowSequence(first),
                                                                                         RowSequence(second)).size()));
  EXPECT_GT(difference.getRowCount(), 0);
}

}  // namespace
