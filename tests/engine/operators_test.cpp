/*
 * Runs the engine's relational operators (union, difference, projection, rename, cross product and
 * selection) on small relations built in memory and compares the resulting names, columns and rows
 * exactly. Text printed on the way is held by CaptureStdout, and each take is compared with what
 * the calls since the previous take should print, so the order of calls and takes matters.
 * Failures are also read from the engine's halt state: halted and lastHalt look at it, and endHalt
 * hands over the code and ends the halt.
 */
#include <gtest/gtest.h>

#include "engine/Condition.h"
#include "engine/DBEngine.h"
#include "engine/EngineMessages.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Both messages are compared whole, line feeds included, so a change of wording in the engine must
// be made here too.
const char* const kUnionMessage =
    "Failure to union: the relations are not union-compatible.\nreturning the first relation.\n";
const char* const kDiffMessage =
    "Failure to diff: the relations are not union-compatible.\nreturning the first relation.\n";

struct SetCase {
  const char* what;
  Relation first;
  Relation second;
  // Order counts: the first relation's rows with their repeats, then the second's new rows, each
  // once.
  Rows unionRows;
  // Rows of the first relation that the second doesn't hold, in their old order with their
  // repeats.
  Rows diffRows;
};

TEST(SetOperatorsTest, UnionAndDifferenceTreatRowsAsAList) {
  Relation r = makeRelation("R", {"a", "b"}, {{"1", "x"}, {"2", "y"}, {"1", "x"}});
  // In the second case the union takes (3, z) once though S holds it twice, while R's own repeat
  // of (1, x) stays; the difference drops (2, y) and keeps both copies of (1, x). The split case
  // guards against comparing rows as joined text: (ab, c) and (a, bc) both join to abc but are
  // different rows.
  SetCase cases[] = {
      {"with itself", r, r, rowsOf(r), {}},
      {"second repeats a new row",
       r, makeRelation("S", {"a", "b"}, {{"3", "z"}, {"2", "y"}, {"3", "z"}}),
       {{"1", "x"}, {"2", "y"}, {"1", "x"}, {"3", "z"}}, {{"1", "x"}, {"1", "x"}}},
      {"every copy goes", makeRelation("R", {"a"}, {{"1"}, {"2"}, {"1"}, {"1"}}),
       makeRelation("S", {"a"}, {{"1"}}), {{"1"}, {"2"}, {"1"}, {"1"}}, {{"2"}}},
      {"nothing shared", r, makeRelation("S", {"a", "b"}, {{"9", "9"}}),
       {{"1", "x"}, {"2", "y"}, {"1", "x"}, {"9", "9"}}, rowsOf(r)},
      {"cells differ only in where they split", makeRelation("R", {"a", "b"}, {{"ab", "c"}}),
       makeRelation("S", {"a", "b"}, {{"a", "bc"}}), {{"ab", "c"}, {"a", "bc"}}, {{"ab", "c"}}},
      {"no columns", Relation("R"), Relation("S"), {}, {}},
  };
  DBEngine engine;
  CaptureStdout out;
  for (const SetCase& c : cases) {
    Relation united = engine.setUnion(c.first, c.second);
    Relation diff = engine.setDiff(c.first, c.second);
    // Compatible operands must print nothing; this also empties the capture for the next case.
    EXPECT_EQ(out.take(), "") << c.what;
    EXPECT_EQ(united.getTableName(), "TEMP") << c.what;
    EXPECT_EQ(diff.getTableName(), "TEMP") << c.what;
    EXPECT_EQ(rowsOf(united), c.unionRows) << c.what;
    EXPECT_EQ(rowsOf(diff), c.diffRows) << c.what;
    EXPECT_EQ(diff.getAttributeNames(), c.first.getAttributeNames()) << c.what;
  }
}

TEST(SetOperatorsTest, IncompatibleOperandsReturnTheFirstUnderItsOwnName) {
  DBEngine engine;
  Relation first = makeRelation("R", {"a", "b"}, {{"1", "2"}});
  // The same column names in another order are enough to make the operands incompatible.
  Relation reordered = makeRelation("S", {"b", "a"}, {{"1", "2"}});
  CaptureStdout out;
  EXPECT_EQ(engine.setUnion(first, reordered), first);
  EXPECT_EQ(out.take(), kUnionMessage);
  EXPECT_EQ(engine.setDiff(first, reordered), first);
  EXPECT_EQ(out.take(), kDiffMessage);
}

// Type, key flag and size differ here, yet the union goes ahead because the names agree. The text
// "two" therefore lands in a column still described as INTEGER.
TEST(SetOperatorsTest, UnionKeepsTheFirstRelationsColumnDescriptions) {
  DBEngine engine;
  Relation first("R", {Attribute("a", "INTEGER", true, 0)});
  first.insertTuple({"1"});
  Relation second("S", {Attribute("a", "VARCHAR", false, 9)});
  second.insertTuple({"two"});
  Relation united = engine.setUnion(first, second);
  EXPECT_EQ(united[0].getType(), "INTEGER");
  EXPECT_TRUE(united[0].isKey());
  EXPECT_EQ(rowsOf(united), (Rows{{"1"}, {"two"}}));
}

TEST(ProjectionTest, CollectsColumnsInRequestOrder) {
  DBEngine engine;
  Relation food = makeRelation("Food", {"Breakfast", "Lunch", "Dinner"}, {{"P", "T", "S"}, {"P", "T", "R"}});
  // Unknown names, a stray comma among them, are passed over without a message, and a name asked
  // for twice gives its column twice.
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> columns;
  } cases[] = {
      {{"Dinner", "Breakfast"}, {"Dinner", "Breakfast"}},
      {{"Lunch", "nobody", ",", "Lunch"}, {"Lunch", "Lunch"}},
      {{"nobody"}, {}},
      {{}, {}},
  };
  CaptureStdout out;
  for (const Case& c : cases) {
    Relation projected = engine.projection(c.names, food);
    EXPECT_EQ(projected.getTableName(), "Food Projection");
    EXPECT_EQ(projected.getAttributeNames(), c.columns);
    if (!c.columns.empty()) {
      EXPECT_EQ(projected.getRowCount(), 2);  // equal rows are kept
    }
  }
  EXPECT_EQ(out.take(), "");
}

// The new names overlap the old ones on purpose: with (b, a), renaming by lookup, a to b and then
// b to a, could hit the wrong column, while going by position can't.
TEST(RenameTest, RenamesByPositionInPlaceAndReturnsACopy) {
  DBEngine engine;
  struct Case {
    std::vector<std::string> names;
  } cases[] = {{{"b", "a"}}, {{"b", "c"}}};
  for (const Case& c : cases) {
    // Built afresh for each case, since rename changes its operand.
    Relation r = makeRelation("R", {"a", "b"}, {{"1", "2"}});
    Relation renamed = engine.rename(c.names, r);
    EXPECT_EQ(r.getAttributeNames(), c.names);
    EXPECT_EQ(renamed, r);
    EXPECT_EQ(renamed.getTableName(), "R");
  }
}

TEST(RenameDeathTest, WrongCountEndsTheProcessUnderTheDefaultPolicy) {
  DBEngine engine;
  Relation r = makeRelation("R", {"a", "b"}, {});
  // The call runs in a child process, so the exit doesn't end the test run. The empty pattern is
  // matched against standard error and accepts anything.
  EXPECT_EXIT(engine.rename({"only"}, r), testing::ExitedWithCode(1),
              "");  // the message goes to standard output, checked below
}

TEST(RenameTest, WrongCountUnderTheSessionPolicyRecordsAndRenamesNothing) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  Relation r = makeRelation("R", {"a", "b"}, {});
  CaptureStdout out;
  engine.rename({"x", "y", "z"}, r);
  EXPECT_EQ(out.take(), "FAILURE TO RENAME: number of attributes do not match.\n");
  EXPECT_TRUE(engine.halted());
  EXPECT_EQ(r.getAttributeNames(), (std::vector<std::string>{"a", "b"}));
  // endHalt returns the code and clears the halt, but lastHalt still reports it afterwards.
  EXPECT_EQ(engine.endHalt(), std::optional<int>(1));
  EXPECT_FALSE(engine.halted());
  EXPECT_EQ(engine.lastHalt(), std::optional<int>(1));
}

TEST(CrossProductTest, PairsEveryRowInFirstThenSecondOrder) {
  DBEngine engine;
  Relation first = makeRelation("F", {"a", "b"}, {{"1", "x"}, {"2", "y"}, {"3", "z"}});
  Relation second = makeRelation("S", {"c", "d", "e", "f"}, {{"p", "q", "r", "s"}, {"t", "u", "v", "w"}});
  Relation product = engine.crossProduct(first, second);
  EXPECT_EQ(product.getTableName(), "TEMP");
  EXPECT_EQ(product.getAttributeNames(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  ASSERT_EQ(product.getRowCount(), 6);
  EXPECT_EQ(product.getTuple(0), (std::vector<std::string>{"1", "x", "p", "q", "r", "s"}));
  EXPECT_EQ(product.getTuple(1), (std::vector<std::string>{"1", "x", "t", "u", "v", "w"}));
  // With two rows in the second operand, pair (i, j) is row i * 2 + j, so the last is 2 * 2 + 1 =
  // 5.
  EXPECT_EQ(product.getTuple(5), (std::vector<std::string>{"3", "z", "t", "u", "v", "w"}));
}

TEST(CrossProductTest, EmptyCellsArePairedLikeAnyOther) {
  DBEngine engine;
  Relation first = makeRelation("F", {"a"}, {{""}, {"x"}});
  Relation second = makeRelation("S", {"b"}, {{""}, {""}});
  Relation product = engine.crossProduct(first, second);
  EXPECT_EQ(rowsOf(product), (Rows{{"", ""}, {"", ""}, {"x", ""}, {"x", ""}}));
}

TEST(CrossProductTest, AnEmptyOperandGivesAllColumnsAndNoRows) {
  DBEngine engine;
  Relation rows = makeRelation("F", {"a"}, {{"1"}, {"2"}});
  Relation noRows = makeRelation("S", {"b", "c"}, {});
  Relation noColumns("N");
  for (const Relation& product : {engine.crossProduct(rows, noRows), engine.crossProduct(noRows, rows)}) {
    EXPECT_EQ(product.getSize(), 3);
    EXPECT_EQ(product.getRowCount(), 0);
  }
  // A relation without columns has no rows either, so the product is empty: 2 * 0 rows.
  Relation withNothing = engine.crossProduct(rows, noColumns);
  EXPECT_EQ(withNothing.getAttributeNames(), std::vector<std::string>{"a"});
  EXPECT_EQ(withNothing.getRowCount(), 0);
  Relation self = engine.crossProduct(rows, rows);
  EXPECT_EQ(self.getAttributeNames(), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(self.getRowCount(), 4);
}

// Exit policy is left at its default, yet the refusal doesn't end the process: it records
// kAbandonStatement and returns a relation without columns.
TEST(MemoryLimitTest, ResultsBeyondTheMemoryAvailableAreRefused) {
  DBEngine engine;
  Relation big("B", {Attribute("n", "INTEGER", false, 0)});
  for (int i = 0; i < 200000; ++i) big.insertTuple({std::to_string(i)});
  CaptureStdout out;
  Relation product = engine.crossProduct(big, big);  // 4 * 10^10 rows
  EXPECT_EQ(out.take(), std::string(msg::kBeyondMemory));
  EXPECT_EQ(product, Relation("TEMP"));
  EXPECT_EQ(engine.endHalt(), std::optional<int>(DBEngine::kAbandonStatement));
  // One column named 200000 times over 200000 rows again asks for 4 * 10^10 cells, this time
  // through width.
  Relation projected = engine.projection(std::vector<std::string>(200000, "n"), big);
  EXPECT_EQ(out.take(), std::string(msg::kBeyondMemory));
  EXPECT_EQ(projected.getSize(), 0);
}

TEST(SelectionTest, KeepsRowsWhoseCellEqualsTheValueExactly) {
  DBEngine engine;
  // Two columns are named k, and only the first is tested: the second row has Waffles in its last
  // cell and is still left out. Case and a trailing blank count as differences.
  Relation r = makeRelation("R", {"k", "v", "k"}, {{"Waffles", "1", "a"}, {"waffles", "2", "Waffles"},
                                                   {"Waffles ", "3", "b"}, {"Waffles", "4", "c"}});
  Relation before = r;
  Relation selected = engine.selection("k", "Waffles", r);
  EXPECT_EQ(selected, equality("k", "Waffles", r));
  EXPECT_EQ(selected.getTableName(), "TEMP");
  EXPECT_EQ(rowsOf(selected), (Rows{{"Waffles", "1", "a"}, {"Waffles", "4", "c"}}));
  // Quotes are part of the value here; selection doesn't strip them, so nothing matches.
  EXPECT_EQ(rowsOf(engine.selection("k", "\"Waffles\"", r)), Rows{});
  EXPECT_EQ(r, before);
  CaptureStdout out;
  // An unknown attribute still gives a relation with all the operand's columns, but no rows.
  Relation unknown = engine.selection("nope", "x", r);
  EXPECT_EQ(out.take(), "Failure to return: the requested attribute does not exist.");
  EXPECT_EQ(unknown.getAttributeNames(), r.getAttributeNames());
  EXPECT_EQ(unknown.getRowCount(), 0);
}

}  // namespace
