/*
 * Checks that a column of cells keeps its contents when its byte total passes the limit up to
 * which its ends may stay narrow, and that growing from its own storage is sound. Tests lower that
 * limit to 10 bytes so a few short cells cross it. Columns come from one builder and mostly go
 * through one checker, which compares cells, byte count and width.
 */
#include "storage/CellColumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/PodArray.h"

namespace {

using Cells = std::vector<std::string>;

// The column holds exactly `expected`, and its ends are wide once its bytes
// pass the narrow limit.
void expectColumn(const CellColumn& column, const Cells& expected, std::uint64_t limit,
                  const char* name) {
  // Stops the helper before the loop could index cells the column does not have; the calling test
  // itself carries on.
  ASSERT_EQ(column.size(), expected.size()) << name;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(column[i], expected[i]) << name << " cell " << i;
    bytes += expected[i].size();
  }
  EXPECT_EQ(column.byteCount(), bytes) << name;
  // The check runs one way only: past the limit the ends must be wide, below it either width
  // passes. Erasing from 12 bytes down to 6 relies on this.
  EXPECT_TRUE(bytes <= limit || column.ends().isWide()) << name << ": " << bytes << " bytes";
}

CellColumn columnOf(const Cells& cells, std::uint64_t limit) {
  CellColumn column;
  // Lowered before the first append, so the starting cells can already cross the limit.
  column.lowerNarrowLimitForTest(limit);
  for (const std::string& cell : cells) column.append(cell);
  return column;
}

// Every way a column grows, crossing a narrow limit lowered to 10 bytes, and
// the values that point into the column itself.
TEST(CellColumnTest, WidensItsEndsWhereverItsBytesPassTheLimit) {
  constexpr std::uint64_t kLimit = 10;
  struct Case {
    const char* name;
    Cells start;
    std::function<void(CellColumn&)> change;
    Cells expected;
  } cases[] = {
      {"append", {"abcd", "efgh"}, [](CellColumn& c) { c.append("ijkl"); },
       {"abcd", "efgh", "ijkl"}},
      {"append a cell of its own", {"abcd", "efgh"}, [](CellColumn& c) {
         // The column holds 8 bytes and gains 4, so it passes 10 in the very call that reads its
         // argument from the column.
         CellText cell = c[1];
         c.append(cell);
       },
       {"abcd", "efgh", "efgh"}},
      {"append repeated", {"ab"}, [](CellColumn& c) { c.appendRepeated("xyz", 4); },
       {"ab", "xyz", "xyz", "xyz", "xyz"}},
      {"append repeated of its own", {"abcd", "ef"},
       [](CellColumn& c) {
         CellText cell = c[0];
         c.appendRepeated(cell, 2);
       }, {"abcd", "ef", "abcd", "abcd"}},
      {"append a column", {"abcdefgh"},
       [](CellColumn& c) { c.appendColumn(columnOf({"12", "34"}, kLimit)); },
       {"abcdefgh", "12", "34"}},
      {"append itself", {"abc", "def"}, [](CellColumn& c) { c.appendColumn(c); },
       {"abc", "def", "abc", "def"}},
      {"assign a longer cell", {"a", "b", "c"}, [](CellColumn& c) { c.assign(0, "0123456789"); },
       {"0123456789", "b", "c"}},
      {"assign a cell of its own", {"abcdef", "x"}, [](CellColumn& c) {
         // Cell 1 grows from 1 byte to 6, taking the total from 7 to 12 while the new text comes
         // from cell 0.
         CellText cell = c[0];
         c.assign(1, cell);
       },
       {"abcdef", "abcdef"}},
      {"erase after widening", {"abcdef", "ghijkl"}, [](CellColumn& c) { c.erase(0); },
       {"ghijkl"}},
  };
  for (const Case& c : cases) {
    CellColumn column = columnOf(c.start, kLimit);
    c.change(column);
    expectColumn(column, c.expected, kLimit, c.name);
    // The expected column is built with a different limit, so equality must depend on the cells,
    // not on how wide the ends are.
    EXPECT_EQ(column, columnOf(c.expected, CellEnds::kNarrowLimit)) << c.name;
  }
}

TEST(CellColumnTest, ClearingMakesTheEndsNarrowAgain) {
  CellColumn column = columnOf({"abcdef", "ghijkl"}, 10);
  // Without wide ends to begin with, the narrow result after clear would prove nothing.
  ASSERT_TRUE(column.ends().isWide());
  column.clear();
  column.append("abc");
  EXPECT_FALSE(column.ends().isWide());
  expectColumn(column, {"abc"}, 10, "after clear");
}

// A PodArray grows by realloc, which may move its block: appending its own
// values must read them from where they are after the move.
TEST(PodArrayTest, AppendsValuesOfItsOwn) {
  for (std::size_t count : {1u, 7u, 8u, 9u, 1000u}) {
    PodArray<int> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<int>(i));
    // The source is the whole array, so the second half must repeat the first, hence i % count
    // below.
    values.append(values.data(), values.size());
    values.append(values.data() + 1, 1);
    ASSERT_EQ(values.size(), 2 * count + 1) << count;
    for (std::size_t i = 0; i < 2 * count; ++i) EXPECT_EQ(values[i], static_cast<int>(i % count));
    // Index 1 holds 1, except when count is 1: the array is then 0, 0 after doubling, so the
    // copied value is 0.
    EXPECT_EQ(values[2 * count], count > 1 ? 1 : 0) << count;
  }
}

}  // namespace
