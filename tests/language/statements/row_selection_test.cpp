#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/statements/RowSelection.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct SelectionCase {
  const char* what;
  const char* storedName;
  const char* chosenName;
  Rows chosen;
  std::vector<bool> flags;
};

// A stored row is chosen when its values are among the chosen rows, however
// the condition ordered or merged them.
TEST(RowSelectionTest, FlagsEveryRowWhoseValuesWereChosen) {
  const Rows stored = {{"x", "1"}, {"y", "2"}, {"x", "1"}, {"z", "3"}};
  const SelectionCase cases[] = {
      {"selection in stored order", "T", "T", {{"x", "1"}, {"x", "1"}}, {true, false, true, false}},
      {"union, reordered", "T", "TEMP", {{"z", "3"}, {"x", "1"}}, {true, false, true, true}},
      // in stored order, but equal rows merged into one: both copies are chosen
      {"union, merged", "T", "TEMP", {{"x", "1"}, {"z", "3"}}, {true, false, true, true}},
      {"a stored relation named TEMP", "TEMP", "TEMP", {{"x", "1"}}, {true, false, true, false}},
      {"values found nowhere", "T", "T", {{"q", "9"}}, {false, false, false, false}},
      {"nothing chosen", "T", "T", {}, {false, false, false, false}},
  };
  for (const SelectionCase& c : cases) {
    Relation storedRelation = makeRelation(c.storedName, {"a", "b"}, stored);
    Relation chosen = makeRelation(c.chosenName, {"a", "b"}, c.chosen);
    EXPECT_EQ(rowsAmong(storedRelation, chosen), c.flags) << c.what;
  }
}

TEST(RowSelectionTest, ChosenRowsOfAnotherWidthMatchNothing) {
  Relation stored = makeRelation("T", {"a", "b"}, {{"x", "1"}});
  Relation chosen = makeRelation("T", {"a"}, {{"x"}});
  EXPECT_EQ(rowsAmong(stored, chosen), std::vector<bool>{false});
}

}  // namespace
