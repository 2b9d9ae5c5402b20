/*
 * Checks sortRows and distinctRows by comparing the rows they return with rows written out by
 * hand. Sorting must order by typed keys, keep the input order of equal rows, and halt the engine
 * with a printed message on a bad key or cell. Removing repeats must compare whole rows cell by
 * cell, whether a column holds numbers or texts. Fixtures build the relations, and rowsOf turns
 * results back into plain text for comparison.
 */
#include <gtest/gtest.h>

#include "engine/Distinct.h"
#include "engine/Sort.h"
#include "storage/NullCell.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Relation mixed() {
  // " 010" equals 10 as an INTEGER but differs from it as text, and the row 10, b occurs twice, so
  // ties and kept spellings both show up in the results.
  return makeTypedRelation("M", {{"n", "INTEGER"}, {"s", "VARCHAR"}},
                           {{"10", "b"}, {"9", "B"}, {"-2", "a"}, {"9", "a"}, {" 010", "é"}, {"10", "b"}});
}

TEST(SortTest, IntegersNumericallyTextByBytesStable) {
  struct Case {
    const char* what;
    std::vector<SortKey> keys;
    Rows rows;
  };
  // In both INTEGER cases " 010" stays between the two "10" rows, and 9, B stays before 9, a.
  // Reversing the ascending result for the descending case would swap that last pair.
  Case cases[] = {
      {"INTEGER ascending, equal keys keep their order", {{"n"}},
       {{"-2", "a"}, {"9", "B"}, {"9", "a"}, {"10", "b"}, {" 010", "é"}, {"10", "b"}}},
      {"INTEGER descending, still stable", {{"n", true}},
       {{"10", "b"}, {" 010", "é"}, {"10", "b"}, {"9", "B"}, {"9", "a"}, {"-2", "a"}}},
      {"text in byte order: capitals first, bytes above 127 last", {{"s"}},
       {{"9", "B"}, {"-2", "a"}, {"9", "a"}, {"10", "b"}, {"10", "b"}, {" 010", "é"}}},
      {"second key breaks ties", {{"s", true}, {"n"}},
       {{" 010", "é"}, {"10", "b"}, {"10", "b"}, {"-2", "a"}, {"9", "a"}, {"9", "B"}}},
      {"no keys keep the order", {}, rowsOf(mixed())},
  };
  DBEngine engine;
  for (const Case& c : cases) {
    Relation sorted = sortRows(mixed(), c.keys, engine);
    EXPECT_EQ(sorted.getTableName(), "M") << c.what;
    EXPECT_EQ(rowsOf(sorted), c.rows) << c.what;
  }
  EXPECT_FALSE(engine.halted());
}

TEST(SortTest, RefusesAnUnknownKeyAndAnUnreadableInteger) {
  CaptureStdout out;
  DBEngine engine;
  sortRows(mixed(), {{"s"}, {"nope"}}, engine);
  EXPECT_EQ(out.take(), "Failure to sort: the relation has no attribute nope.\n");
  EXPECT_TRUE(engine.halted());
  // The first engine is already halted, so the second refusal needs a fresh one to show that it
  // halts by itself.
  DBEngine other;
  sortRows(makeTypedRelation("X", {{"n", "INTEGER"}}, {{"1"}, {"many"}}), {{"n"}}, other);
  EXPECT_EQ(out.take(), "Failure to sort: the INTEGER attribute n holds \"many\", which is not a 64-bit integer.\n");
  EXPECT_TRUE(other.halted());
}

TEST(DistinctTest, KeepsFirstOccurrencesInOrder) {
  Relation rows = makeRelation("D", {"a", "b"}, {{"1", "x"}, {"1", "y"}, {"1", "x"}, {"2", "x"}, {"1", "y"}});
  Relation distinct = distinctRows(rows);
  EXPECT_EQ(distinct.getTableName(), "D");
  EXPECT_EQ(rowsOf(distinct), (Rows{{"1", "x"}, {"1", "y"}, {"2", "x"}}));
  EXPECT_EQ(rowsOf(distinctRows(makeRelation("E", {"a"}, {}))), Rows{});
  // Rows whose cells run together alike are not equal; empty cells are cells.
  Relation joined = makeRelation("J", {"a", "b"}, {{"ab", "c"}, {"a", "bc"}, {"", "abc"}, {"abc", ""}, {"a", "bc"}, {"", ""}, {"", ""}});
  EXPECT_EQ(rowsOf(distinctRows(joined)), (Rows{{"ab", "c"}, {"a", "bc"}, {"", "abc"}, {"abc", ""}, {"", ""}}));
}

// A column of numbers packs its numbers, and the texts it keeps beside them
// as texts: the same rows are repeated as in a column of texts.
TEST(DistinctTest, NumbersAndKeptTextsAsTexts) {
  const std::string null(kNullCell);
  Rows given;
  // Each cell alternates with a NULL row, 24 rows in all. Distinct are 1, 01, x, the empty text,
  // 99999999999, -0 and 0, plus NULL: eight rows.
  for (const char* cell : {"1", "01", "1", "x", "", "99999999999", "01", "-0", "0", "x", "", "99999999999"}) {
    given.push_back({cell, "b"});
    given.push_back({null, "b"});
  }
  Relation texts = makeTypedRelation("T", {{"a", "VARCHAR"}, {"b", "VARCHAR"}}, given);
  Relation numbers = makeTypedRelation("N", {{"a", "INTEGER"}, {"b", "VARCHAR"}}, given);
  // Without this check both relations might hold texts, and the comparison below would prove
  // nothing about packed numbers.
  ASSERT_TRUE(numbers.getAttributes()[0].getCells().holdsNumbers());
  EXPECT_EQ(rowsOf(distinctRows(numbers)), rowsOf(distinctRows(texts)));
  EXPECT_EQ(rowsOf(distinctRows(numbers)).size(), 8u);
}

}  // namespace
