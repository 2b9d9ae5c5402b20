/*
 * Pins the behaviour of a single column: the defaults its constructors set, the exact text it
 * prints, and how its cells react to edits, self-copies and bad indices. Tests build their own
 * Attribute and read it back through its accessors or captured stdout, so no state passes between
 * them.
 */
#include "storage/Attribute.h"

#include <gtest/gtest.h>

#include "tests/support/CaptureStdout.h"

namespace {

TEST(AttributeTest, ConstructorsSetDefaults) {
  Attribute blank;
  EXPECT_EQ(blank.getName(), "");
  EXPECT_EQ(blank.getType(), "");
  EXPECT_FALSE(blank.isKey());
  EXPECT_EQ(blank.getSize(), 0);
  EXPECT_EQ(blank.getTypeSize(), 0);
  EXPECT_EQ(Attribute("a", "VARCHAR", true).getTypeSize(), 20);
  EXPECT_EQ(Attribute("a", "VARCHAR", true, 7).getTypeSize(), 7);
}

// The size is appended only when the type text is exactly VARCHAR, case included: size 0 still
// gives VARCHAR(0), while varchar and VARCHAR(20) print unchanged.
TEST(AttributeTest, DisplayPrintsTheTypeLineByTypeText) {
  struct Case {
    std::string type;
    int typeSize;
    std::string typeLine;
  } cases[] = {
      {"VARCHAR", 20, "VARCHAR(20)"},
      {"VARCHAR", 0, "VARCHAR(0)"},
      {"varchar", 20, "varchar"},
      {"VARCHAR(20)", 20, "VARCHAR(20)"},
      {"INTEGER", 0, "INTEGER"},
  };
  for (const Case& c : cases) {
    Attribute column("col", c.type, false, c.typeSize);
    column.addCell("x");
    CaptureStdout out;
    column.display();
    EXPECT_EQ(out.take(), "-------------\ncol\n" + c.typeLine + "\n\nx\n-------------\n") << c.type;
  }
}

TEST(AttributeTest, EmptyAttributeDisplaysFiveLines) {
  CaptureStdout out;
  Attribute("n", "INTEGER", false, 0).display();
  EXPECT_EQ(out.take(), "-------------\nn\nINTEGER\n\n-------------\n");
}

TEST(AttributeTest, CellsChangeInPlaceWithoutDisturbingTheirNeighbours) {
  Attribute column("c", "VARCHAR", false);
  for (const char* cell : {"one", "two", "three", "four"}) column.addCell(cell);
  column.setValue("a much longer second cell", 1);
  column.setValue("", 2);
  // Removing cell 0 moves the later cells up, so what was set at 1 and 2 is read back at 0 and 1.
  column.removeCell(0);
  EXPECT_EQ(column.getValues(), (std::vector<std::string>{"a much longer second cell", "", "four"}));
  column.clearAllValues();
  EXPECT_EQ(column.getSize(), 0);
  column.addCell("again");
  EXPECT_EQ(column.getSize(), 1);
  EXPECT_EQ(column[0], "again");
}

TEST(AttributeTest, AddingACellOfItsOwnColumnCopiesIt) {
  Attribute column("c", "VARCHAR", false);
  column.addCell("seed");
  for (int i = 0; i < 100; ++i) {
    // The argument comes from the column being grown, so its text must survive that growth. One
    // seed plus 100 rounds gives 101 cells.
    CellText cell = column.cell(i);
    column.addCell(cell);
  }
  EXPECT_EQ(column.getSize(), 101);
  EXPECT_EQ(column[100], "seed");
}

TEST(AttributeTest, IndicesOutOfRangeStayInsideTheColumn) {
  Attribute column("c", "VARCHAR", false);
  column.addCell("only");
  EXPECT_EQ(column[5], "");
  EXPECT_EQ(column[-1], "");
  // With one cell, 1 is the first index past the end; writes and removals outside the range change
  // nothing.
  column.setValue("x", 3);
  column.removeCell(-2);
  column.removeCell(1);
  EXPECT_EQ(column.getValues(), std::vector<std::string>{"only"});
}

}  // namespace
