/*
 * Checks the operators that match rows between relations (joins, intersection, division) and, on
 * large data, also union, difference, grouping, distinct and sort. Small hand-written tables fix
 * the rules for row order, duplicates and NULL keys. Large generated relations then go through
 * engines that differ in their thread setting, and the results must be equal. For joins and sorts
 * an independent result comes from referenceJoin and stableSorted, so a mistake common to all
 * thread counts would show as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <numeric>

#include "engine/Distinct.h"
#include "engine/Division.h"
#include "engine/Grouping.h"
#include "engine/Intersect.h"
#include "engine/Join.h"
#include "engine/OuterJoin.h"
#include "engine/Sort.h"
#include "storage/NullCell.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;
// The NULL marker as a std::string, so that it can stand among the cells of the tables below and
// be compared with cells.
const std::string kNull(kNullCell);

// One pair of operands with the results of three operators. semi and anti have the left's columns,
// and between them they hold each left row once, duplicates included.
struct JoinCase {
  const char* what;
  Relation left;
  Relation right;
  Names columns;  // of the natural join
  Rows joined;
  Rows semi;
  Rows anti;
};

TEST(JoinTest, NaturalSemiAndAntiJoinMatchOnSharedNames) {
  // ann's two identical rows each meet rex and kit, which makes four joined rows. The shared id
  // appears once, in the left's position, and zed with id 9 finds no partner.
  Relation people = makeRelation("P", {"id", "name"}, {{"1", "ann"}, {"2", "bob"}, {"1", "ann"}, {"3", "cy"}});
  Relation pets = makeRelation("Q", {"pet", "id"}, {{"rex", "1"}, {"tom", "3"}, {"kit", "1"}, {"zed", "9"}});
  Relation empty = makeRelation("E", {"id", "pet"}, {});
  JoinCase cases[] = {
      {"duplicates on both sides, left order then right order", people, pets, {"id", "name", "pet"},
       {{"1", "ann", "rex"}, {"1", "ann", "kit"}, {"1", "ann", "rex"}, {"1", "ann", "kit"}, {"3", "cy", "tom"}},
       {{"1", "ann"}, {"1", "ann"}, {"3", "cy"}},
       {{"2", "bob"}}},
      {"empty right operand", people, empty, {"id", "name", "pet"}, {}, {}, rowsOf(people)},
      {"empty left operand", empty, people, {"id", "pet", "name"}, {}, {}, {}},
      {"two shared names must both agree",
       makeRelation("A", {"x", "y"}, {{"1", "a"}, {"1", "b"}}),
       makeRelation("B", {"y", "x", "z"}, {{"b", "1", "ok"}, {"a", "2", "no"}}),
       {"x", "y", "z"}, {{"1", "b", "ok"}}, {{"1", "b"}}, {{"1", "a"}}},
      {"cells compare as bytes", makeRelation("A", {"k"}, {{"07"}, {"7"}}),
       makeRelation("B", {"k", "v"}, {{"7", "seven"}}), {"k", "v"}, {{"7", "seven"}}, {{"7"}}, {{"07"}}},
      {"no shared name: cross product; semi keeps all, anti none",
       makeRelation("A", {"a"}, {{"1"}, {"2"}}), makeRelation("B", {"b"}, {{"x"}}),
       {"a", "b"}, {{"1", "x"}, {"2", "x"}}, {{"1"}, {"2"}}, {}},
      {"a NULL key matches nothing, not even NULL: semi drops its row, anti keeps it",
       makeRelation("A", {"k", "v"}, {{kNull, "a"}, {"1", "b"}}),
       makeRelation("B", {"k", "w"}, {{kNull, "x"}, {"1", "y"}}),
       {"k", "v", "w"}, {{"1", "b", "y"}}, {{"1", "b"}}, {{kNull, "a"}}},
      {"one NULL among two shared names is enough",
       makeRelation("A", {"x", "y"}, {{"1", kNull}, {"1", "b"}}),
       makeRelation("B", {"y", "x"}, {{kNull, "1"}, {"b", "1"}}),
       {"x", "y"}, {{"1", "b"}}, {{"1", "b"}}, {{"1", kNull}}},
      {"no shared name and an empty right: semi none, anti all",
       makeRelation("A", {"a"}, {{"1"}}), makeRelation("B", {"b"}, {}), {"a", "b"}, {}, {}, {{"1"}}},
  };
  DBEngine engine;
  CaptureStdout out;
  for (const JoinCase& c : cases) {
    Relation joined = naturalJoin(c.left, c.right, engine);
    EXPECT_EQ(joined.getTableName(), "TEMP") << c.what;
    EXPECT_EQ(joined.getAttributeNames(), c.columns) << c.what;
    EXPECT_EQ(rowsOf(joined), c.joined) << c.what;
    Relation semi = semiJoin(c.left, c.right);
    Relation anti = antiJoin(c.left, c.right);
    EXPECT_EQ(semi.getAttributeNames(), c.left.getAttributeNames()) << c.what;
    EXPECT_EQ(rowsOf(semi), c.semi) << c.what;
    EXPECT_EQ(rowsOf(anti), c.anti) << c.what;
  }
  EXPECT_EQ(out.take(), "");
  EXPECT_FALSE(engine.halted());
}

TEST(JoinTest, TheHashJoinOnEqualColumnsNeverMatchesNull) {
  Relation left = makeRelation("L", {"a", "b"}, {{kNull, "p"}, {"1", "q"}, {"2", kNull}});
  Relation right = makeRelation("R", {"c", "d"}, {{kNull, "s"}, {"1", "t"}, {"2", kNull}});
  DBEngine engine;
  // Positions and not names choose the key columns, and both sides' key columns stay in the
  // result. In the pair with key 2 the NULLs lie outside the key and pass through; with positions
  // 0 and 1 as the key, the same pair no longer matches.
  EXPECT_EQ(rowsOf(equiJoin(left, right, {0}, {0}, engine)), (Rows{{"1", "q", "1", "t"}, {"2", kNull, "2", kNull}}));
  EXPECT_EQ(rowsOf(equiJoin(left, right, {0, 1}, {0, 1}, engine)), Rows{});
  // The NULLs are the only cells that b and d have in common, and they do not count as equal.
  EXPECT_EQ(rowsOf(equiJoin(left, right, {1}, {1}, engine)), Rows{});
}

TEST(OuterJoinTest, KeptRowsWithoutAPartnerGetNullInTheOtherColumns) {
  Relation people = makeRelation("P", {"id", "name"}, {{"1", "ann"}, {"2", "bob"}, {kNull, "nil"}, {"1", "amy"}});
  Relation pets = makeRelation("Q", {"pet", "id"}, {{"rex", "1"}, {"zed", "9"}, {"kit", "1"}, {"who", kNull}});
  // ann and amy share id 1, so each meets rex and kit, in right order.
  Rows pairs = {{"1", "ann", "rex"}, {"1", "ann", "kit"}, {"1", "amy", "rex"}, {"1", "amy", "kit"}};
  Rows leftAlone = {{"2", "bob", kNull}, {kNull, "nil", kNull}};
  Rows rightAlone = {{"9", kNull, "zed"}, {kNull, kNull, "who"}};  // the shared id from the right row
  // A left row without a partner keeps its place in left order, here between ann's pairs and
  // amy's. Right rows without a partner come after all left rows, in right order.
  struct {
    OuterSide side;
    Rows rows;
  } cases[] = {
      {OuterSide::Left, {pairs[0], pairs[1], leftAlone[0], leftAlone[1], pairs[2], pairs[3]}},
      {OuterSide::Right, {pairs[0], pairs[1], pairs[2], pairs[3], rightAlone[0], rightAlone[1]}},
      {OuterSide::Full,
       {pairs[0], pairs[1], leftAlone[0], leftAlone[1], pairs[2], pairs[3], rightAlone[0], rightAlone[1]}},
  };
  DBEngine engine;
  for (const auto& c : cases) {
    Relation joined = naturalOuterJoin(people, pets, c.side, engine);
    EXPECT_EQ(joined.getAttributeNames(), (Names{"id", "name", "pet"}));
    // A scoped enum does not convert to a number by itself, so the side is cast to label a
    // failure.
    EXPECT_EQ(rowsOf(joined), c.rows) << static_cast<int>(c.side);
  }
  EXPECT_FALSE(engine.halted());
}

TEST(JoinTest, JoinKeepsColumnDescriptionsAndMatchesOnTheFirstColumnOfARepeatedName) {
  // The left has two columns named k. Matching on the first looks for 1 and finds the row first;
  // matching on the second would look for 2 and find second.
  Relation left("L", {Attribute("k", "INTEGER", true, 0), Attribute("k", "VARCHAR", false, 5)});
  left.insertTuple({"1", "2"});
  Relation right("R", {Attribute("k", "VARCHAR", false, 9), Attribute("w", "VARCHAR", false, 7)});
  right.insertTuple({"1", "first"});
  right.insertTuple({"2", "second"});
  DBEngine engine;
  Relation joined = naturalJoin(left, right, engine);
  EXPECT_EQ(rowsOf(joined), (Rows{{"1", "2", "first"}}));
  ASSERT_EQ(joined.getSize(), 3);
  // The shared column keeps the left's description, INTEGER and key, though the right declares it
  // VARCHAR. w brings its size 7 along from the right.
  EXPECT_EQ(joined[0].getType(), "INTEGER");
  EXPECT_TRUE(joined[0].isKey());
  EXPECT_EQ(joined[2].getTypeSize(), 7);
}

TEST(IntersectTest, KeepsLeftRowsFoundOnTheRightWithTheirDuplicates) {
  Relation left = makeRelation("L", {"a", "b"}, {{"1", "x"}, {"2", "y"}, {"1", "x"}, {"3", "z"}});
  Relation right = makeRelation("R", {"a", "b"}, {{"1", "x"}, {"1", "x"}, {"3", "z"}, {"9", "9"}});
  DBEngine engine;
  Relation both = intersectRows(left, right, engine);
  EXPECT_EQ(both.getTableName(), "TEMP");
  // The row (1, x) stands twice on each side and comes out twice, not four times: the right only
  // decides whether a left row stays.
  EXPECT_EQ(rowsOf(both), (Rows{{"1", "x"}, {"1", "x"}, {"3", "z"}}));
  EXPECT_EQ(rowsOf(intersectRows(left, makeRelation("E", {"a", "b"}, {}), engine)), Rows{});
  EXPECT_FALSE(engine.halted());
}

TEST(IntersectTest, RefusesOperandsThatAreNotUnionCompatible) {
  DBEngine engine;
  CaptureStdout out;
  // The same names in another order are enough for a refusal, even though the cells agree.
  intersectRows(makeRelation("L", {"a", "b"}, {{"1", "2"}}), makeRelation("R", {"b", "a"}, {{"1", "2"}}), engine);
  EXPECT_EQ(out.take(), "Failure to intersect: the relations are not union-compatible.\n");
  EXPECT_TRUE(engine.halted());
}

}  // namespace

namespace {

// Relations large enough that the operators split their rows among threads.
Relation numbered(const std::string& name, const std::vector<std::string>& columns, int rowCount, int keys,
                  int multiplier) {
  Relation relation = makeRelation(name, columns, {});
  for (int row = 0; row < rowCount; ++row) {
    // The product needs 64 bits, since 300000 * 7919 is about 2.4 * 10^9. Taking it modulo keys
    // scatters equal keys over the relation instead of placing them side by side.
    std::string key = std::to_string(static_cast<long long>(row) * multiplier % keys);
    std::string cell = "v";  // appended: g++ 12 warns falsely on "v" + to_string()
    cell += std::to_string(row);
    relation.insertTuple({key, cell});
  }
  return relation;
}

TEST(ThreadsTest, EveryThreadCountGivesTheSameRowsInTheSameOrder) {
  // 7919 and 50000 have no common factor, so each of left's 50000 keys has 300000 / 50000 = 6
  // rows. The division by key 0 below depends on this.
  Relation left = numbered("L", {"k", "a"}, 300000, 50000, 7919);
  Relation right = numbered("R", {"k", "b"}, 200000, 70000, 104729);
  Relation keys = numbered("K", {"k", "c"}, 1000, 60000, 13);
  Relation few = numbered("F", {"k", "d"}, 150000, 100, 7);  // few groups: runs grouped apart
  Relation longKeys = makeRelation("W", {"w", "k"}, {});  // few groups of keys longer than a word
  for (int row = 0; row < 150000; ++row) longKeys.insertTuple({"a long key " + std::to_string(row % 37), "1"});
  DBEngine one, many;
  many.settings().threads = 7;
  EXPECT_EQ(naturalJoin(left, right, one), naturalJoin(left, right, many));
  for (OuterSide side : {OuterSide::Left, OuterSide::Right, OuterSide::Full}) {
    EXPECT_EQ(naturalOuterJoin(left, right, side, one), naturalOuterJoin(left, right, side, many));
    EXPECT_EQ(naturalOuterJoin(keys, few, side, one), naturalOuterJoin(keys, few, side, many));
  }
  // semiJoin and antiJoin are given no engine, so the thread count is passed directly.
  EXPECT_EQ(semiJoin(left, keys, 1), semiJoin(left, keys, 7));
  EXPECT_EQ(antiJoin(left, keys, 1), antiJoin(left, keys, 7));
  std::vector<Aggregate> counts = {{AggregateFunction::CountRows, "", "n"}, {AggregateFunction::Max, "k", "m"}};
  EXPECT_EQ(groupRows(left, {"k"}, counts, one), groupRows(left, {"k"}, counts, many));
  EXPECT_EQ(groupRows(few, {"k"}, counts, one), groupRows(few, {"k"}, counts, many));
  EXPECT_EQ(groupRows(longKeys, {"w"}, counts, one), groupRows(longKeys, {"w"}, counts, many));
  EXPECT_EQ(groupRows(longKeys, {"w"}, counts, one).getRowCount(), 37);
  Relation typed = makeTypedRelation("N", {{"g", "INTEGER"}, {"v", "INTEGER"}}, {});
  for (int row = 0; row < 200000; ++row) typed.insertTuple({std::to_string(row % 1000), std::to_string(row * 31 % 20011 - 9000)});
  std::vector<Aggregate> folds = {{AggregateFunction::Sum, "v", "s"}, {AggregateFunction::Avg, "v", "a"},
                                  {AggregateFunction::Min, "v", "lo"}, {AggregateFunction::Max, "v", "hi"}};
  EXPECT_EQ(groupRows(typed, {"g"}, folds, one), groupRows(typed, {"g"}, folds, many));
  // Without names the whole relation is one group, so whatever the threads compute apart has to
  // end up in a single row.
  EXPECT_EQ(groupRows(typed, {}, folds, one), groupRows(typed, {}, folds, many));
  // A small left against many rows per key: the keys are multiples of 13, and the eight below 100
  // meet 1500 rows of few each, 12000 rows in all.
  EXPECT_EQ(naturalJoin(keys, few, one), naturalJoin(keys, few, many));
  Relation divisor = makeRelation("D", {"k"}, {{"0"}});
  // The six rows with k = 0 have six different a cells, and each of them is a quotient row.
  EXPECT_EQ(divideRows(left, divisor, one).getRowCount(), 6);
  EXPECT_EQ(divideRows(left, divisor, one), divideRows(left, divisor, many));
  // Groups of 40 rows that meet all seven divisor rows, and one that does not.
  Relation quotients = makeRelation("P", {"q", "k"}, {});
  // Rows of one q are 5000 apart, and 5000 leaves 2 when divided by 7, so any seven in succession
  // run through all seven k values. The row short has only k = 0 and must drop out.
  for (int row = 0; row < 200000; ++row) quotients.insertTuple({std::to_string(row % 5000), std::to_string(row % 7)});
  quotients.insertTuple({"short", "0"});
  // 3 stands twice, but distinct rows are what counts: a target of eight would be out of reach for
  // every q and leave the quotient empty.
  Relation seven = makeRelation("S", {"k"}, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"3"}});
  EXPECT_EQ(divideRows(quotients, seven, one).getRowCount(), 5000);
  EXPECT_EQ(divideRows(quotients, seven, one), divideRows(quotients, seven, many));
}

// The natural join of `left` and `right` on their first `keys` columns (the
// names they share), by a map of right's keys: each left row in order, its
// partners in right order.
Relation referenceJoin(const Relation& left, const Relation& right, bool keepLeft, std::size_t keys = 1) {
  auto keyOf = [&](const std::vector<std::string>& cells) {
    std::string key;
    for (std::size_t i = 0; i < keys; ++i) {
      if (cells[i] == kNull) return std::string();  // matches nothing: no right key is empty
      // The separator keeps cells apart: without it the cells 1, 12 and 11, 2 would both make 112.
      // It also gives an empty cell a non-empty key, so the empty string stands for NULL alone.
      key += cells[i] + '\x1f';
    }
    return key;
  };
  // A multimap keeps entries with equal keys in the order of insertion, so partners come out in
  // right order.
  std::multimap<std::string, int> byKey;
  for (int row = 0; row < right.getRowCount(); ++row) byKey.emplace(keyOf(right.getTuple(row)), row);
  Names names = left.getAttributeNames();
  for (std::size_t i = keys; i < right.getAttributeNames().size(); ++i) names.push_back(right.getAttributeNames()[i]);
  Relation joined = makeRelation(kTempName, names, {});
  for (int row = 0; row < left.getRowCount(); ++row) {
    std::vector<std::string> cells = left.getTuple(row);
    std::string key = keyOf(cells);
    auto [first, last] = byKey.equal_range(key);
    // Right rows with a NULL in the key are stored under the empty string too, and a left NULL
    // would find them here. Emptying the range keeps NULL from matching NULL.
    if (key.empty()) first = last;
    std::vector<std::string> joinedCells = cells;
    // The right's columns start out as NULL, which is already the finished row for a left row
    // without a partner.
    joinedCells.resize(names.size(), kNull);
    if (first == last && keepLeft) joined.insertTuple(joinedCells);
    for (; first != last; ++first) {
      std::vector<std::string> partner = right.getTuple(first->second);
      // Each partner overwrites the same tail of the row while the left cells stay in place, so
      // one buffer serves all partners.
      auto into = joinedCells.begin() + static_cast<long>(cells.size());
      std::copy(partner.begin() + static_cast<long>(keys), partner.end(), into);
      joined.insertTuple(joinedCells);
    }
  }
  return joined;
}

TEST(ThreadsTest, JoinsFindEveryPartnerInOrderWhateverTheKeys) {
  // Keys of every length around a word's eight bytes, NULLs, keys that
  // differ only in length, and many partners for some keys.
  auto keyOf = [](int number, bool longKeys) {
    if (number % 97 == 0) return kNull;
    // Up to ten zeros and then one to four digits make keys of 1 to 14 bytes. 5003 becomes ten
    // zeros and 10006 eight, so these two differ in length alone.
    std::string key(static_cast<std::size_t>(number % 11), '0');
    key += std::to_string(number % 5003);
    return longKeys && number % 3 == 0 ? key + "-a key longer than a word" : key;
  };
  for (bool longKeys : {false, true}) {
    SCOPED_TRACE(longKeys ? "long keys" : "short keys");
    Relation left = makeRelation("L", {"k", "a"}, {});
    Relation right = makeRelation("R", {"k", "b"}, {});
    for (int row = 0; row < 90000; ++row) {
      left.insertTuple({keyOf(row * 7919 % 60013, longKeys), "a" + std::to_string(row)});
    }
    for (int row = 0; row < 70000; ++row) {
      // The last 10000 rows share 40 numbers, so each of those occurs 250 times there.
      int number = row < 60000 ? row * 7937 % 90001 : row % 40;  // rows past 60000: many partners
      right.insertTuple({keyOf(number, longKeys), "b" + std::to_string(row)});
    }
    DBEngine one, many;
    many.settings().threads = 7;
    Relation expected = referenceJoin(left, right, false);
    // If the key formulas hardly matched, the comparisons below would pass on almost empty
    // results; this stops the test first.
    ASSERT_GT(expected.getRowCount(), 10000);
    EXPECT_EQ(naturalJoin(left, right, one), expected);
    EXPECT_EQ(naturalJoin(left, right, many), expected);
    Relation kept = referenceJoin(left, right, true);
    EXPECT_EQ(naturalOuterJoin(left, right, OuterSide::Left, one), kept);
    EXPECT_EQ(naturalOuterJoin(left, right, OuterSide::Left, many), kept);
    Relation firsts = makeRelation("F", {"k", "b"}, {});  // one partner at most: the single-partner path
    std::set<std::string> seen;
    for (int row = 0; row < right.getRowCount(); ++row) {
      // insert tells whether the key is new, so the first right row of each key stays, still in
      // right order.
      if (seen.insert(right.getTuple(row)[0]).second) firsts.insertTuple(right.getTuple(row));
    }
    EXPECT_EQ(naturalOuterJoin(left, firsts, OuterSide::Left, many), referenceJoin(left, firsts, true));
  }
  // Two shared names: keys of two cells.
  Relation left = makeRelation("L", {"k", "j", "a"}, {});
  Relation right = makeRelation("R", {"k", "j", "b"}, {});
  for (int row = 0; row < 80000; ++row) {
    // j is 0, 1 or 2 here but only 0 or 1 on the right, so rows with 2 stay without a partner even
    // where k agrees. Every fiftieth row has a NULL in the second key cell, which must prevent a
    // match as well.
    left.insertTuple({std::to_string(row * 7919 % 30011), row % 50 == 0 ? kNull : std::to_string(row % 3),
                      "a" + std::to_string(row)});
    // Each k twice: the two rows share j for about half of them.
    right.insertTuple({std::to_string(row * 7933 % 40009), std::to_string(row < 40009 ? row % 2 : row / 7 % 2),
                       "b" + std::to_string(row)});
  }
  DBEngine one, many;
  many.settings().threads = 7;
  Relation expected = referenceJoin(left, right, true, 2);
  // With keepLeft each of the 80000 left rows gives at least one row, so a larger count proves
  // that some of them met several partners.
  ASSERT_GT(expected.getRowCount(), 80000);
  EXPECT_EQ(naturalOuterJoin(left, right, OuterSide::Left, one), expected);
  EXPECT_EQ(naturalOuterJoin(left, right, OuterSide::Left, many), expected);
}

// The rows of `relation` ordered by `before` over row numbers, stable: what
// every thread count's sort must give.
template <typename Before>
Relation stableSorted(const Relation& relation, const Before& before) {
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(relation.getRowCount()));
  // The row numbers start in ascending order, so the stable sort leaves rows that tie in the order
  // of the relation.
  std::iota(rows.begin(), rows.end(), 0u);
  std::stable_sort(rows.begin(), rows.end(), before);
  return relation.withRows(relation.getTableName(), rows);
}

TEST(ThreadsTest, SetOperatorsSortAndDistinctGiveOneResultForEveryThreadCount) {
  // Many duplicates, rows of both sides in common, negative and repeated keys.
  Relation typed = makeTypedRelation("N", {{"g", "INTEGER"}, {"t", "TEXT"}}, {});
  Relation other = makeTypedRelation("O", {{"g", "INTEGER"}, {"t", "TEXT"}}, {});
  for (Relation* relation : {&typed, &other}) {
    // Different multipliers give the two relations different g cells for the same row number,
    // while t follows the same pattern in both.
    int multiplier = relation == &typed ? 7919 : 31;
    for (int row = 0; row < 300000; ++row) {
      std::string word = "w";  // appended: g++ 12 warns falsely on "w" + to_string()
      word += std::to_string(row % 1013);
      // g runs from -20000 to 20008, so the sort meets negative numbers and numbers of different
      // lengths.
      relation->insertTuple({std::to_string(static_cast<long long>(row) * multiplier % 40009 - 20000), word});
    }
  }
  DBEngine one, two, many;
  two.settings().threads = 2;
  many.settings().threads = 7;
  for (DBEngine* engine : {&two, &many}) {
    EXPECT_EQ(intersectRows(typed, other, one), intersectRows(typed, other, *engine));
    EXPECT_EQ(one.setUnion(typed, other), engine->setUnion(typed, other));
    EXPECT_EQ(one.setDiff(typed, other), engine->setDiff(typed, other));
    EXPECT_EQ(distinctRows(typed, 1), distinctRows(typed, engine->workers()));
  }
  // Each row of typed is either found in other or not, so the intersection and the difference
  // share out its 300000 rows without loss or overlap.
  EXPECT_EQ(intersectRows(typed, other, one).getRowCount() + one.setDiff(typed, other).getRowCount(), 300000);
  const CellColumn& g = typed.getAttributes()[0].getCells();
  const CellColumn& t = typed.getAttributes()[1].getCells();
  // g has to be ordered as a number: as text, 10 would come before 9.
  auto number = [&g](std::uint32_t row) { return std::stoll(std::string(g[row])); };
  Relation byG = stableSorted(typed, [&](std::uint32_t a, std::uint32_t b) { return number(a) < number(b); });
  // t decides first, descending by its bytes, and g breaks ties in ascending numeric order.
  Relation byTDescG = stableSorted(typed, [&](std::uint32_t a, std::uint32_t b) {
    return t[a] != t[b] ? t[a] > t[b] : number(a) < number(b);
  });
  // Descending order compares with > and is not the ascending result reversed: rows with equal g
  // keep their original order in both.
  Relation byGDesc = stableSorted(typed, [&](std::uint32_t a, std::uint32_t b) { return number(a) > number(b); });
  for (DBEngine* engine : {&one, &two, &many}) {
    SCOPED_TRACE(testing::Message() << engine->settings().threads << " threads");
    // The flag in a sort key asks for descending order, so false here means ascending.
    EXPECT_EQ(sortRows(typed, {{"g", false}}, *engine), byG);
    EXPECT_EQ(sortRows(typed, {{"t", true}, {"g", false}}, *engine), byTDescG);
    EXPECT_EQ(sortRows(typed, {{"g", true}}, *engine), byGDesc);
  }
}

}  // namespace
