/*
 * Compares the text grid of a relation byte for byte with what is expected: name, header, rule,
 * rows and a row count. Each case draws one relation into a captured std::cout, covering the
 * sample data, empty relations and names or cells beyond ASCII. A separate test draws a relation
 * whose columns differ in length.
 */
#include "storage/Grid.h"

#include <gtest/gtest.h>

#include "engine/DBEngine.h"
#include "engine/Sample.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

// The last column gets no padding, though its rule spans the widest cell: under N with cell 12345
// the rule has six dashes, one for the space and five for the cell.
struct GridCase {
  const char* what;
  Relation relation;
  const char* expected;
};

TEST(GridTest, DrawsNameHeaderRowsAndCount) {
  DBEngine engine;
  addSampleRelation(engine);
  const GridCase cases[] = {
      {"sample relation", engine.getTableFromName("Food"),
       "Food\n"
       "Breakfast | Lunch           | Dinner\n"
       "----------+-----------------+-------\n"
       "Pancakes  | Turkey Sandwich | Steak\n"
       "Waffles   | Caesar Salad    | Shrimp\n"
       "Biscuits  | Pizza           | Ribs\n"
       "3 rows\n"},
      {"one row, cells narrower than names", makeRelation("T", {"Name", "N"}, {{"a", "12345"}}),
       "T\n"
       "Name | N\n"
       "-----+------\n"
       "a    | 12345\n"
       "1 row\n"},
      {"no rows keeps the header", makeRelation("E", {"Id", "Label"}, {}),
       "E\n"
       "Id | Label\n"
       "---+------\n"
       "0 rows\n"},
      {"no columns", Relation("Bare"), "Bare\n0 rows\n"},
      {"widths count UTF-8 characters, not bytes",
       makeRelation("Städte", {"Stadt", "Land"},
                    {{"Zürich", "CH"}, {"Łódź", "PL"}, {"Köln", "DE"}}),
       "Städte\n"
       "Stadt  | Land\n"
       "-------+-----\n"
       "Zürich | CH\n"
       "Łódź   | PL\n"
       "Köln   | DE\n"
       "3 rows\n"},
  };
  for (const GridCase& gridCase : cases) {
    // A new capture for each case keeps one grid's output out of the next comparison.
    CaptureStdout out;
    displayGrid(gridCase.relation);
    EXPECT_EQ(out.take(), gridCase.expected) << gridCase.what;
  }
}

// A column left shorter than the first (removeFromTuple) shows empty cells,
// never reaching past its end.
TEST(GridTest, ShortColumnShowsEmptyCells) {
  Relation relation = makeRelation("U", {"A", "B"}, {{"x", "y"}, {"z", "w"}});
  // The arguments are column, then row: this takes "w" out of B and leaves A with two cells, so
  // two rows are still drawn.
  relation.removeFromTuple(1, 1);
  CaptureStdout out;
  displayGrid(relation);
  // The separator stays before the empty cell, so the last row ends in a space.
  EXPECT_EQ(out.take(), "U\nA | B\n--+--\nx | y\nz | \n2 rows\n");
}

}  // namespace
