/*
 * Exercises Relation as a set of columns that are filled and emptied row by row, and checks both
 * the resulting cells and the exact messages written to std::cout. Refused changes are reported
 * there rather than thrown, so most tests capture the output first and then look at the relation.
 * The later tests separate access by reference, which changes the relation, from copies, which do
 * not.
 */
#include "storage/Relation.h"

#include <gtest/gtest.h>

#include "engine/DBEngine.h"
#include "engine/Sample.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Returned by value, so the relation outlives the local engine it came from.
Relation sampleFood() {
  DBEngine engine;
  addSampleRelation(engine);
  return engine.getTableFromName("Food");
}

TEST(RelationTest, DisplayPrintsTheColumnsAsBlocks) {
  CaptureStdout out;
  sampleFood().display();
  const std::string block =
      "-------------\nBreakfast\nVARCHAR(20)\n\nPancakes\nWaffles\nBiscuits\n-------------\n"
      "-------------\nLunch\nVARCHAR(20)\n\nTurkey Sandwich\nCaesar Salad\nPizza\n-------------\n"
      "-------------\nDinner\nVARCHAR(20)\n\nSteak\nShrimp\nRibs\n-------------\n";
  EXPECT_EQ(out.take(), "--------------------------\nFood\n" + block + "--------------------------\n");
  // A relation without columns prints its name between the outer rules and no blocks.
  Relation("Empty").display();
  EXPECT_EQ(out.take(), "--------------------------\nEmpty\n--------------------------\n");
}

TEST(RelationTest, RowCountIsTheFirstColumnsCellCount) {
  Relation empty("E");
  EXPECT_EQ(empty.getSize(), 0);
  EXPECT_EQ(empty.getRowCount(), 0);
  EXPECT_TRUE(empty.getAttributeNames().empty());
  Relation food = sampleFood();
  EXPECT_EQ(food.getSize(), 3);
  EXPECT_EQ(food.getRowCount(), 3);
  EXPECT_EQ(food.getTuple(1), (std::vector<std::string>{"Waffles", "Caesar Salad", "Shrimp"}));
}

TEST(RelationTest, InsertTupleRefusesAWrongWidthWithoutALineFeed) {
  CaptureStdout out;
  Relation empty("E");
  // An empty tuple matches a relation of zero columns, so it passes the width check without a
  // message.
  empty.insertTuple({});
  EXPECT_EQ(out.take(), "");
  Relation pair = makeRelation("P", {"a", "b"}, {});
  pair.insertTuple({"1"});
  pair.insertTuple({"1", "2", "3"});
  // Neither message ends in a line feed, so the two refusals run together in the capture.
  EXPECT_EQ(out.take(),
            "Failure to insert: the sizes do not match.Failure to insert: the sizes do not match.");
  EXPECT_EQ(pair.getRowCount(), 0);
}

TEST(RelationTest, RemoveTupleChecksTheRowBounds) {
  Relation r = makeRelation("R", {"a", "b", "c"},
                            {{"0", "0", "0"}, {"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}, {"4", "4", "4"}});
  CaptureStdout out;
  // Five rows have indexes 0 to 4, so 5 is the first past the end; -1 checks the lower bound.
  for (int bad : {5, -1}) {
    r.removeTuple(bad);
    EXPECT_EQ(out.take(), "Failure to delete: the requested index is out of bounds.\n") << bad;
  }
  r.removeTuple(4);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(rowsOf(r), (Rows{{"0", "0", "0"}, {"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}}));
  // getSize counts columns, not rows: it stays 3 while four rows are left.
  EXPECT_EQ(r.getSize(), 3);
}

TEST(RelationTest, RemoveFromTupleTouchesOneColumnOnly) {
  Relation r = makeRelation("R", {"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}});
  CaptureStdout out;
  // The first argument is the column, and 3 is one past the last of three.
  r.removeFromTuple(3, 0);
  EXPECT_EQ(out.take(), "Failure to delete: the requested index is out of bounds.\n");
  r.removeFromTuple(2, 0);
  EXPECT_EQ(r[2].getValues(), std::vector<std::string>{"6"});
  // The other columns keep both cells, so the columns now differ in length and cells after the
  // removed one no longer line up with their rows.
  EXPECT_EQ(r[0].getSize(), 2);
}

TEST(RelationTest, InsertFromRelationMatchesNamesInOrder) {
  Relation target = makeRelation("T", {"a", "b"}, {{"1", "2"}});
  CaptureStdout out;
  // Both relations have the same names, but they are compared position by position, so b, a does
  // not match a, b.
  target.insertFromRelation(makeRelation("S", {"b", "a"}, {{"x", "y"}}));
  EXPECT_EQ(out.take(), "Failure to insert: the attributes do not match.");
  target.insertFromRelation(makeRelation("S", {"a"}, {{"x"}}));
  EXPECT_EQ(out.take(), "Failure to insert: the sizes do not match.");
  Relation otherTypes("S", {Attribute("a", "INTEGER", false, 0), Attribute("b", "CHAR", true, 3)});
  otherTypes.insertTuple({"3", "4"});
  // Types, lengths and the other attribute settings differ here; matching names are enough for the
  // rows to be taken.
  target.insertFromRelation(otherTypes);
  // The relation is its own source: only the two rows present at the start may be appended, giving
  // four, although the target grows during the copy.
  target.insertFromRelation(target);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(rowsOf(target), (Rows{{"1", "2"}, {"3", "4"}, {"1", "2"}, {"3", "4"}}));
}

TEST(RelationTest, AttributeLookupsReachTheFirstMatchOnly) {
  Relation r = makeRelation("R", {"a", "a", "b"}, {{"1", "2", "3"}});
  // The lookup returns a reference, so setName changes the relation's own column. The first "a" is
  // then gone, and the rename below reaches the second.
  r.getAttributeByName("a").setName("first");
  EXPECT_EQ(r.getAttributeNames(), (std::vector<std::string>{"first", "a", "b"}));
  r.renameAttribute("a", "second");
  EXPECT_EQ(r.getAttributeNames(), (std::vector<std::string>{"first", "second", "b"}));
  CaptureStdout out;
  // A miss still yields a usable Attribute, but one outside the relation's columns, so writing to
  // it leaves the relation as it was.
  Attribute& missing = r.getAttributeByName("zzz");
  EXPECT_EQ(out.take(), "Failure to return: the requested attribute does not exist.");
  missing.addCell("scribble");
  EXPECT_EQ(r.getAttributeByName("nope").getSize(), 0);  // emptied again on every miss
  // Renaming a name that is not there changes no column.
  r.renameAttribute("zzz", "x");
  EXPECT_EQ(r.getAttributeNames(), (std::vector<std::string>{"first", "second", "b"}));
}

TEST(RelationTest, CopiesHandedOutLeaveTheRelationAlone) {
  Relation r = makeRelation("R", {"a"}, {{"1"}});
  // Declared as a value, not a reference, so the new name and the added cell stay in the copy.
  Attribute copy = r[0];
  copy.setName("changed");
  copy.addCell("2");
  std::vector<Attribute> columns = r.getAttributes();
  columns[0].clearAllValues();
  EXPECT_EQ(r.getAttributeNames(), std::vector<std::string>{"a"});
  EXPECT_EQ(r.getRowCount(), 1);
  // Copying a relation copies its cells as well: a row inserted into the copy does not show in the
  // original.
  Relation deep = r;
  deep.insertTuple({"9"});
  EXPECT_EQ(r.getRowCount(), 1);
}

}  // namespace
