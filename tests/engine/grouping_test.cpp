/*
 * Checks groupRows, which gives one row per distinct combination of the named columns, followed by
 * the aggregates. Small tables fix the values, the result types, the treatment of NULL and the
 * refusals, which show as a printed message and a halted engine. The last test compares two ways
 * to the same result: groupShortKeys, which may give up and return an empty optional, and the
 * general way, which a min among the aggregates brings about. It runs both on the same generated
 * rows with one thread and with five.
 */
#include <gtest/gtest.h>

#include "engine/GroupShortKeys.h"
#include "engine/Grouping.h"
#include "storage/NullCell.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;
using F = AggregateFunction;

// The rows of shops b and a alternate, so groups are not contiguous. The cell 07 tells a kept cell
// from a printed number: min gives 07, sum gives 7.
Relation sales() {
  return makeTypedRelation("S", {{"shop", "VARCHAR"}, {"item", "VARCHAR"}, {"n", "INTEGER"}},
                           {{"b", "tea", "5"}, {"a", "pie", "-3"}, {"b", "jam", "10"}, {"a", "pie", "-4"},
                            {"c", "Zap", "07"}});
}

// One request with six functions, so the expected rows below end in this order: rows, items,
// total, mean, least, last. CountRows counts rows and not cells, so it has no attribute to name.
const std::vector<Aggregate> kEvery = {{F::CountRows, "", "rows"}, {F::Count, "item", "items"},
                                       {F::Sum, "n", "total"}, {F::Avg, "n", "mean"},
                                       {F::Min, "n", "least"}, {F::Max, "item", "last"}};

TEST(GroupingTest, OneRowPerGroupInOrderOfFirstAppearance) {
  struct Case {
    const char* what;
    Relation relation;
    Names names;
    Rows rows;
  };
  // Shop b holds 5 and 10: sum 15, mean 7.5000, least 5, and tea beats jam. Over all rows the sum
  // is 15 - 7 + 7 = 15 and the mean 15 / 5 = 3.0000. The last item is tea and not Zap, since an
  // upper-case Z is a smaller byte than t. In the NULL case shop a has three rows but two numbers,
  // 4 and -1, so its mean is 3 / 2 = 1.5000: NULL cells do not count in the divisor.
  Case cases[] = {
      {"groups by one column; avg a decimal of four places; min of INTEGER numerically, max of text by bytes",
       sales(), {"shop"},
       {{"b", "2", "2", "15", "7.5000", "5", "tea"}, {"a", "2", "2", "-7", "-3.5000", "-4", "pie"},
        {"c", "1", "1", "7", "7.0000", "07", "Zap"}}},
      {"all rows in one group", sales(), {}, {{"5", "5", "15", "3.0000", "-4", "tea"}}},
      {"one row per group", sales(), {"item", "shop", "n"},
       {{"tea", "b", "5", "1", "1", "5", "5.0000", "5", "tea"}, {"pie", "a", "-3", "1", "1", "-3", "-3.0000", "-3", "pie"},
        {"jam", "b", "10", "1", "1", "10", "10.0000", "10", "jam"}, {"pie", "a", "-4", "1", "1", "-4", "-4.0000", "-4", "pie"},
        {"Zap", "c", "07", "1", "1", "7", "7.0000", "07", "Zap"}}},
      {"no rows and names: no groups", makeTypedRelation("E", {{"shop", "VARCHAR"}, {"item", "VARCHAR"}, {"n", "INTEGER"}}, {}),
       {"shop"}, {}},
      {"no rows and no names: one row of zero counts and NULL for the rest",
       makeTypedRelation("E", {{"shop", "VARCHAR"}, {"item", "VARCHAR"}, {"n", "INTEGER"}}, {}), {},
       {{"0", "0", std::string(kNullCell), std::string(kNullCell), std::string(kNullCell), std::string(kNullCell)}}},
      {"NULL cells: skipped by all but count *, NULL where none is left",
       makeTypedRelation("M", {{"shop", "VARCHAR"}, {"item", "VARCHAR"}, {"n", "INTEGER"}},
                         {{"a", std::string(kNullCell), std::string(kNullCell)}, {"a", "pie", "4"},
                          {"b", std::string(kNullCell), std::string(kNullCell)}, {"a", "jam", "-1"}}),
       {"shop"},
       {{"a", "3", "2", "3", "1.5000", "-1", "pie"},
        {"b", "1", "0", std::string(kNullCell), std::string(kNullCell), std::string(kNullCell), std::string(kNullCell)}}},
  };
  // One engine and one capture span the cases, so the two checks after the loop cover them
  // together.
  DBEngine engine;
  CaptureStdout out;
  for (const Case& c : cases) {
    Relation grouped = groupRows(c.relation, c.names, kEvery, engine);
    EXPECT_EQ(grouped.getTableName(), "TEMP") << c.what;
    EXPECT_EQ(rowsOf(grouped), c.rows) << c.what;
    Names columns = c.names;
    // The result has the group columns in the order asked for, then the aggregates under the names
    // given to them.
    for (const char* name : {"rows", "items", "total", "mean", "least", "last"}) columns.push_back(name);
    EXPECT_EQ(grouped.getAttributeNames(), columns) << c.what;
  }
  EXPECT_EQ(out.take(), "");
  EXPECT_FALSE(engine.halted());
}

TEST(GroupingTest, AggregateColumnsTakeTheirTypes) {
  DBEngine engine;
  Relation grouped = groupRows(sales(), {"shop"}, kEvery, engine);
  std::vector<std::string> types;
  for (const Attribute& column : grouped.getAttributes()) types.push_back(column.getType());
  // The sum of an INTEGER column stays INTEGER and its average becomes DECIMAL(18,4), while min
  // and max take over the type of their column.
  EXPECT_EQ(types, (Names{"VARCHAR", "INTEGER", "INTEGER", "INTEGER", "DECIMAL(18,4)", "INTEGER", "VARCHAR"}));
  Relation prices = makeTypedRelation("P", {{"p", "DECIMAL(5,2)"}}, {{"1.25"}, {"2.50"}, {"-0.01"}});
  Relation summed = groupRows(prices, {}, {{F::Sum, "p", "s"}, {F::Avg, "p", "a"}, {F::Max, "p", "m"}}, engine);
  // 1.25 + 2.50 - 0.01 = 3.74, and 3.74 / 3 = 1.24666..., rounded to 1.246667. The average has
  // four decimals more than its column, so DECIMAL(5,2) leads to DECIMAL(18,6).
  EXPECT_EQ(rowsOf(summed), (Rows{{"3.74", "1.246667", "2.50"}}));
  types.clear();
  for (const Attribute& column : summed.getAttributes()) types.push_back(column.getType());
  EXPECT_EQ(types, (Names{"DECIMAL(18,2)", "DECIMAL(18,6)", "DECIMAL(5,2)"}));
}

TEST(GroupingTest, ManyGroupsEachCountedOnce) {
  Relation numbers = makeTypedRelation("N", {{"g", "INTEGER"}, {"v", "INTEGER"}}, {});
  // 7 and 1000 have no common factor, so 1000 successive rows run through all 1000 keys. That
  // gives each group 20 rows, spread over the whole relation.
  for (int i = 0; i < 20000; ++i) numbers.insertTuple({std::to_string(i * 7 % 1000), std::to_string(i)});
  DBEngine engine;
  Relation grouped = groupRows(numbers, {"g"}, {{F::CountRows, "", "n"}, {F::Sum, "v", "s"}}, engine);
  ASSERT_EQ(grouped.getRowCount(), 1000);
  std::int64_t total = 0;
  for (int row = 0; row < 1000; ++row) {
    EXPECT_EQ(grouped[1][row], "20");
    total += std::stoll(grouped[2][row]);
  }
  // The group sums must add up to 0 + 1 + ... + 19999 = 199990000; a row that is lost or put in
  // two groups would change the total.
  EXPECT_EQ(total, std::int64_t{20000} * 19999 / 2);
}

TEST(GroupingTest, RefusalsStoreNothingAndSayWhy) {
  Relation overflowing = makeTypedRelation("O", {{"n", "INTEGER"}}, {{"9223372036854775807"}, {"1"}});
  Relation unreadable = makeTypedRelation("U", {{"n", "INTEGER"}}, {{"1"}, {"x1"}});
  struct Case {
    Relation relation;
    Names names;
    std::vector<Aggregate> aggregates;
    const char* message;
  };
  // Names must be unique across group columns and aggregates alike. 100000000000000 has 15 digits,
  // and four decimals make 19, one more than DECIMAL(18,4) holds, though the sum itself fits. The
  // cell x1 stops min as well as sum, because min of an INTEGER column compares numbers.
  Case cases[] = {
      {sales(), {"shop", "nope"}, {}, "Failure to group: the relation has no attribute nope.\n"},
      {sales(), {}, {{F::Max, "nope", "m"}}, "Failure to group: the relation has no attribute nope.\n"},
      {sales(), {}, {{F::Sum, "item", "s"}}, "Failure to group: sum needs an INTEGER or DECIMAL attribute; item is VARCHAR(20).\n"},
      {sales(), {}, {{F::Avg, "shop", "s"}}, "Failure to group: avg needs an INTEGER or DECIMAL attribute; shop is VARCHAR(20).\n"},
      {sales(), {"shop"}, {{F::CountRows, "", "shop"}}, "Failure to group: two result attributes are named shop.\n"},
      {sales(), {}, {{F::CountRows, "", "c"}, {F::Sum, "n", "c"}}, "Failure to group: two result attributes are named c.\n"},
      {overflowing, {}, {{F::Sum, "n", "s"}}, "Failure to group: the sum of n does not fit in a 64-bit integer.\n"},
      {makeTypedRelation("B", {{"n", "INTEGER"}}, {{"100000000000000"}}), {}, {{F::Avg, "n", "a"}},
       "Failure to group: the avg of n does not fit in DECIMAL(18,4).\n"},
      {unreadable, {}, {{F::Min, "n", "m"}},
       "Failure to group: the INTEGER attribute n holds \"x1\", which is not a 64-bit integer.\n"},
      {unreadable, {}, {{F::Sum, "n", "s"}},
       "Failure to group: the INTEGER attribute n holds \"x1\", which is not a 64-bit integer.\n"},
  };
  CaptureStdout out;
  for (const Case& c : cases) {
    // Each case gets a new engine, so halted() speaks for that case alone. take() also empties the
    // capture, which lets a single one serve the loop.
    DBEngine engine;
    groupRows(c.relation, c.names, c.aggregates, engine);
    EXPECT_EQ(out.take(), c.message);
    EXPECT_TRUE(engine.halted()) << c.message;
  }
}

TEST(GroupingTest, OnlyATotalBeyondSixtyFourBitsIsRefused) {
  Relation big = makeTypedRelation("B", {{"n", "INTEGER"}},
                                   {{"9223372036854775807"}, {"9223372036854775805"}, {"-9223372036854775807"}});
  DBEngine engine;
  // The first two cells already add up to more than 64 bits can hold, and the third brings the
  // total back to 9223372036854775805. The range therefore has to be judged on the finished total,
  // not on a running one.
  EXPECT_EQ(rowsOf(groupRows(big, {}, {{F::Sum, "n", "s"}}, engine)), (Rows{{"9223372036854775805"}}));
  EXPECT_FALSE(engine.halted());
}

// Without the column of `at`, the relation's rows.
Rows rowsWithout(const Relation& relation, std::size_t at) {
  Rows rows = rowsOf(relation);
  for (std::vector<std::string>& row : rows) row.erase(row.begin() + static_cast<std::ptrdiff_t>(at));
  return rows;
}

// Large groupings by one short key with counts and sums go at once; asking
// for a min too sends the same request the general way. Both must agree,
// on one thread and several, where the quick way gives up part way too.
TEST(GroupingTest, TheQuickWayOfShortKeysAgreesWithTheGeneralOne) {
  struct Case {
    const char* what;
    // A cell depends on its row number alone, so the runs compared below see the same data. The
    // lambdas capture nothing and so convert to plain function pointers.
    std::string (*key)(int row);
    std::string (*value)(int row);
    bool quickWay;  // whether the quick way sees it through
  };
  // In the case with values of 64 bits, rows of one group are an odd number apart (3, later 11),
  // so their signs alternate and the sums stay in range. In the last case group 0 adds INT64_MAX
  // 20000 times and both ways must refuse. A case marked false must still give the general way's
  // outcome through groupRows.
  const Case cases[] = {
      {"integer keys, signed values", [](int row) { return std::to_string(row * 7919 % 499); },
       [](int row) { return std::to_string((row * 31 % 2001) - 1000); }, true},
      {"text keys of up to eight bytes, the empty one too",
       [](int row) { return std::string(static_cast<std::size_t>(row % 9), static_cast<char>('a' + row % 5)); },
       [](int row) { return std::to_string(row); }, true},
      {"one number spelt several ways, and values the whole rule reads",
       [](int row) {
         const char* spellings[] = {"7", "07", "-7", "0", "-0", "4095", "4096", "9999", "10000", "00"};
         return std::string(spellings[row % 10]);
       },
       [](int row) {
         // A plus sign, a leading blank and trailing letters still make a readable integer: the
         // cell with 12abc counts as 12.
         if (row % 5 == 0) return "+" + std::to_string(row);
         if (row % 7 == 0) return std::string(" 12abc");
         // The product needs 64 bits, as 39999 * 1000003 is about 4 * 10^10.
         return std::to_string((row % 3 == 0 ? -1LL : 1LL) * row * 1000003LL);
       },
       true},
      {"groups first met late, by another thread, and values of 64 bits",
       [](int row) { return std::to_string(row < 25000 ? row % 3 : 3 + (row * 37) % 11); },
       [](int row) { return std::to_string(row % 2 == 0 ? INT64_MAX / 8 - row : row - INT64_MAX / 8); }, true},
      {"an eight-byte key ending in a byte below 8",
       [](int row) { return row == 20000 ? std::string("abcdefg\x01", 8) : std::to_string(row % 20); },
       [](int row) { return std::to_string(row); }, false},
      {"a long key late on", [](int row) { return row == 39000 ? std::string("a key of many bytes") : std::to_string(row % 50); },
       [](int row) { return std::to_string(row); }, false},
      {"too many groups for the quick way", [](int row) { return std::to_string(row % 9000); },
       [](int row) { return std::to_string(row % 3); }, false},
      {"a cell that reads as no integer", [](int row) { return std::to_string(row % 10); },
       [](int row) { return row == 30000 ? std::string("x") : std::to_string(row); }, false},
      {"a sum beyond 64 bits", [](int row) { return std::to_string(row % 2); },
       [](int row) { return row % 2 == 0 ? std::string("9223372036854775807") : std::string("1"); }, false},
  };
  const std::vector<Aggregate> quick = {{F::CountRows, "", "n"}, {F::Sum, "v", "s"}, {F::Sum, "v", "a"}};
  std::vector<Aggregate> general = quick;
  general.push_back({F::Min, "v", "m"});
  // Keys held as text, and as numbers (those texts that are numbers' prints).
  for (const Case& c : cases) {
   for (const char* keyType : {"VARCHAR", "INTEGER"}) {
    Relation numbers = makeTypedRelation("N", {{"g", keyType}, {"v", "INTEGER"}}, {});
    for (int row = 0; row < 40000; ++row) numbers.insertTuple({c.key(row), c.value(row)});
    for (unsigned threads : {1u, 5u}) {
      SCOPED_TRACE(std::string(c.what) + ", keys " + keyType + ", threads " + std::to_string(threads));
      CaptureStdout out;
      // Two engines, so that a refusal in one run cannot halt the other and the two states can be
      // compared.
      DBEngine quickEngine, generalEngine;
      quickEngine.settings().threads = threads;
      generalEngine.settings().threads = threads;
      Relation quickly = groupRows(numbers, {"g"}, quick, quickEngine);
      // Taken before the second call, which keeps the messages of the two runs apart.
      std::string quickSaid = out.take();
      Relation generally = groupRows(numbers, {"g"}, general, generalEngine);
      EXPECT_EQ(quickSaid, out.take());
      EXPECT_EQ(quickEngine.halted(), generalEngine.halted());
      // After a refusal the message and the halted state are compared, but not the returned
      // relations.
      if (!generalEngine.halted()) {
        // Column 4 is the extra min m, after g, n, s and a; without it both results have the same
        // columns.
        EXPECT_EQ(rowsOf(quickly), rowsWithout(generally, 4));
      }
      // groupRows gives the right rows even when the quick way gives up, so the comparison above
      // cannot show which way ran. The direct call does: a value means the quick way finished.
      EXPECT_EQ(groupShortKeys(numbers, {"g"}, quick, threads).has_value(), c.quickWay);
    }
   }
  }
}

}  // namespace
