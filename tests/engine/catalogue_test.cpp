/*
 * Checks how DBEngine keeps its relations and its command log. Each test builds an engine of its
 * own. Relations enter through createTable or addSampleRelation and are read back through
 * getTableFromName, which normally gives a reference to the stored relation, or through
 * getRelations, which gives a copy. Messages go to standard output, so CaptureStdout has to exist
 * before the call whose text is checked.
 */
#include <gtest/gtest.h>

#include "engine/DBEngine.h"
#include "engine/Sample.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

TEST(CatalogueTest, SampleRelationIsBuiltWithoutLogging) {
  DBEngine engine;
  addSampleRelation(engine);
  ASSERT_EQ(engine.getRelations().size(), 1u);
  Relation& food = engine.getTableFromName("Food");
  EXPECT_EQ(food.getAttributeNames(), (std::vector<std::string>{"Breakfast", "Lunch", "Dinner"}));
  EXPECT_EQ(food.getTuple(1), (std::vector<std::string>{"Waffles", "Caesar Salad", "Shrimp"}));
  EXPECT_TRUE(food[0].isKey());
  EXPECT_FALSE(food[1].isKey());
  // Building the sample leaves nothing in the command log, yet it does count as a created table.
  EXPECT_TRUE(engine.getCommands().empty());
  EXPECT_EQ(engine.getTablesCreated(), 1);
}

TEST(CatalogueTest, DuplicateNamesResolveToTheOldestAndDeleteTogether) {
  DBEngine engine;
  engine.createTable(makeRelation("T", {"old"}, {}));
  engine.createTable(makeRelation("T", {"new"}, {}));
  engine.createTable("U");
  EXPECT_TRUE(engine.isRelation("T"));
  // createTable accepts a second T, and the lookup stops at the older one, so the attribute is old
  // and not new.
  EXPECT_EQ(engine.getTableFromName("T").getAttributeNames(), std::vector<std::string>{"old"});
  engine.deleteRelation("T");
  ASSERT_EQ(engine.getRelations().size(), 1u);
  EXPECT_EQ(engine.getRelations()[0].getTableName(), "U");
  // The counter records creations and does not go down: two T and one U make 3, though only U is
  // left.
  EXPECT_EQ(engine.getTablesCreated(), 3);
  CaptureStdout out;
  engine.deleteRelation("nothing");
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(engine.getRelations().size(), 1u);
}

TEST(CatalogueTest, MissingNameFallsBackToTheFirstRelation) {
  DBEngine engine;
  engine.createTable(makeRelation("A", {"a"}, {}));
  engine.createTable(makeRelation("B", {"b"}, {}));
  CaptureStdout out;
  Relation& fallback = engine.getTableFromName("X");
  EXPECT_EQ(out.take(), "FAILURE TO FIND: could not locate a Relation with this name.");
  EXPECT_EQ(fallback.getTableName(), "A");
  // The fallback is the stored A itself, so a row inserted through it shows up in A.
  fallback.insertTuple({"changed"});
  EXPECT_EQ(engine.getTableFromName("A").getRowCount(), 1);
}

TEST(CatalogueTest, EmptyCatalogueFallsBackToAnEmptyTemp) {
  DBEngine engine;
  CaptureStdout out;
  Relation& fallback = engine.getTableFromName("X");
  EXPECT_EQ(out.take(), "FAILURE TO FIND: could not locate a Relation with this name.");
  EXPECT_EQ(fallback.getTableName(), "TEMP");
  // A change to the TEMP fallback must not outlast the lookup: the next failed lookup gives one of
  // size 0 again.
  fallback.insertAttributes({Attribute("scribble", "VARCHAR", false)});
  EXPECT_EQ(engine.getTableFromName("Y").getSize(), 0);
  EXPECT_TRUE(engine.getRelations().empty());
}

TEST(CatalogueTest, InsertValuesReachesEveryRelationOfTheName) {
  DBEngine engine;
  engine.createTable(makeRelation("T", {"a", "b"}, {}));
  engine.createTable(makeRelation("U", {"a", "b"}, {}));
  engine.createTable(makeRelation("T", {"x", "y"}, {}));
  CaptureStdout out;
  engine.insertValues("T", std::vector<std::string>{"1", "2"});
  // One value for two attributes fails once for each T, so the message appears twice, with no line
  // break between. The unknown name adds no text.
  engine.insertValues("T", std::vector<std::string>{"1"});
  engine.insertValues("nobody", std::vector<std::string>{"1", "2"});
  EXPECT_EQ(out.take(),
            "Failure to insert: the sizes do not match.Failure to insert: the sizes do not match.");
  std::vector<Relation> relations = engine.getRelations();
  EXPECT_EQ(relations[0].getRowCount(), 1);
  EXPECT_EQ(relations[1].getRowCount(), 0);
  EXPECT_EQ(relations[2].getRowCount(), 1);
}

TEST(CatalogueTest, GetRelationsIsACopyAndUpdateChangesNothing) {
  DBEngine engine;
  engine.createTable(makeRelation("T", {"a"}, {{"1"}}));
  std::vector<Relation> copy = engine.getRelations();
  copy[0].insertTuple({"2"});
  EXPECT_EQ(engine.getTableFromName("T").getRowCount(), 1);
  Relation r = makeRelation("R", {"a"}, {{"1"}});
  EXPECT_EQ(engine.update(r, "a", "b", "c", "d"), r);
}

TEST(CatalogueTest, LogKeepsEveryLineInOrder) {
  DBEngine engine;
  for (const char* line : {"SHOW x ;", "garbage", "", "CREATE TABLE t ( ) ;"}) engine.storeCommands(line);
  EXPECT_EQ(engine.getCommands(), (std::vector<std::string>{"SHOW x ;", "garbage", "", "CREATE TABLE t ( ) ;"}));
}

}  // namespace
