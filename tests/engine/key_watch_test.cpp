// KeyWatch: the repeated keys it finds, through its ascending run, the table
// it switches to, rows added behind its back, and edits that make it start over.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyWatch.h"

namespace {

Relation keyed(std::vector<bool> keys) {
  static const char* const kNames[] = {"c0", "c1", "c2"};
  std::vector<Attribute> columns;
  for (std::size_t index = 0; index < keys.size(); ++index) columns.emplace_back(kNames[index], "VARCHAR", keys[index], 8);
  return Relation("R", columns);
}

// Offers each row to the watch and then adds it; returns what the watch said.
// With `ahead`, the watch is shown the text that follows each row first.
std::vector<int> insertAll(KeyWatch& watch, Relation& relation, const std::vector<std::vector<std::string>>& rows,
                           std::size_t edits = 0, std::string (*ahead)(const std::vector<std::vector<std::string>>&, std::size_t) = nullptr) {
  std::vector<int> repeated;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const std::vector<std::string>& row = rows[at];
    std::vector<std::string_view> values(row.begin(), row.end());
    repeated.push_back(watch.repeatedKey(relation, values, edits));
    std::string text = ahead != nullptr ? ahead(rows, at + 1) : "";
    watch.lookAhead(text);
    relation.insertTuple(row);
  }
  return repeated;
}

// The INSERT lines of the rows from `from` on, a few of them, some cut short
// or not INSERT lines at all: the look ahead is a hint whatever it is shown.
std::string linesAhead(const std::vector<std::vector<std::string>>& rows, std::size_t from) {
  static const char* const kOdd[] = {"INSERT INTO R VALUES FROM ( -", "INSERT INTO R", "SHOW R ;\nINSERT INTO R VALUES FROM ( 5 ,",
                                     "INSERT INTO R VALUES FROM ( 99999999999999999999 , \"v\" ) ;\n", ""};
  std::string text;
  for (std::size_t row = from; row < rows.size() && row < from + 5; ++row)
    text += "INSERT INTO R VALUES FROM ( " + rows[row][0] + " , \"v\" ) ;\n";
  if (from % 7 == 0) text = kOdd[from / 7 % 5] + std::string(from % 2 == 0 ? "" : text);
  if (from % 11 == 0) text.resize(text.size() / 2);
  return text;
}

TEST(KeyWatchTest, FindsTheEarlierRowOfARepeatedKey) {
  struct Case {
    const char* what;
    std::vector<bool> keys;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> repeated;
  };
  const Case cases[] = {
      {"ascending integers, then one repeated", {true, false}, {{"1", "a"}, {"2", "b"}, {"5", "c"}, {"2", "d"}}, {-1, -1, -1, 1}},
      {"a repeat after the run broke", {true, false}, {{"3", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}, {"1", "e"}}, {-1, -1, -1, 0, 1}},
      {"texts, and 7 is not 007", {true, false}, {{"x", "a"}, {"7", "b"}, {"007", "c"}, {"x", "d"}}, {-1, -1, -1, 0}},
      {"shuffled integers, then one repeated", {true, false}, {{"5", "a"}, {"3", "b"}, {"9", "c"}, {"3", "d"}}, {-1, -1, -1, 1}},
      {"shuffled, then integers written other ways", {true, false},
       {{"5", "a"}, {"3", "b"}, {"03", "c"}, {"-0", "d"}, {"0", "e"}, {"3", "f"}, {"03", "g"}}, {-1, -1, -1, -1, -1, 1, 2}},
      {"keys too far apart for bits", {true, false},
       {{"5", "a"}, {"-9000000000000000000", "b"}, {"9000000000000000000", "c"}, {"5", "d"}, {"9000000000000000000", "e"}},
       {-1, -1, -1, 0, 2}},
      {"a range grown past half the bits that a few rows allow", {true, false},
       {{"10000000", "a"}, {"0", "b"}, {"5000000", "c"}, {"-1", "d"}, {"0", "e"}}, {-1, -1, -1, -1, 1}},
      {"a range that grows both ways", {true, false},
       {{"100", "a"}, {"-5000", "b"}, {"70000", "c"}, {"-5000", "d"}, {"100", "e"}}, {-1, -1, -1, 1, 0}},
      {"two key columns", {true, true}, {{"1", "a"}, {"1", "b"}, {"2", "a"}, {"1", "b"}}, {-1, -1, -1, 1}},
      {"no key column", {false, false}, {{"1", "a"}, {"1", "a"}}, {-1, -1}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    KeyWatch watch;
    Relation relation = keyed(each.keys);
    EXPECT_EQ(insertAll(watch, relation, each.rows), each.repeated);
  }
}

TEST(KeyWatchTest, RowsAddedBehindItsBackAndEditsAreSeen) {
  KeyWatch watch;
  Relation relation = keyed({true, false});
  insertAll(watch, relation, {{"1", "a"}});
  relation.insertTuple({"2", "b"});  // as INSERT ... RELATION adds rows
  EXPECT_EQ(insertAll(watch, relation, {{"2", "c"}}), std::vector<int>{1});
  relation.getAttributeByName("c0").setValue("9", 1);  // an UPDATE: counted as an edit
  EXPECT_EQ(insertAll(watch, relation, {{"2", "d"}}, 1), std::vector<int>{2});
  EXPECT_EQ(insertAll(watch, relation, {{"9", "e"}}, 1), std::vector<int>{1});
}

// Shown the lines ahead, as the shell shows it a file's (lookAhead).
TEST(KeyWatchTest, ManyShuffledKeysWithRepeatsAsAScanFindsThem) {
  KeyWatch watch;
  Relation relation = keyed({true, false});
  std::vector<std::vector<std::string>> rows;
  for (long long row = 0; row < 60000; ++row) rows.push_back({std::to_string(row * 7919 % 50021 - 100), "v"});
  rows.push_back({"-101", "v"});  // below every key: the bits grow down
  rows.push_back({"-101", "v"});
  std::vector<int> repeated = insertAll(watch, relation, rows, 0, linesAhead);
  std::vector<int> firstOf(60000, -1);
  for (std::size_t row = 0; row + 2 < rows.size(); ++row) {
    int& first = firstOf[static_cast<std::size_t>(std::stoll(rows[row][0]) + 100)];
    ASSERT_EQ(repeated[row] >= 0, first >= 0) << "row " << row;
    if (repeated[row] >= 0) {
      EXPECT_EQ(rows[static_cast<std::size_t>(repeated[row])][0], rows[row][0]);
    }
    if (first < 0) first = static_cast<int>(row);
  }
  EXPECT_EQ(repeated[60001], 60000);
}

}  // namespace
