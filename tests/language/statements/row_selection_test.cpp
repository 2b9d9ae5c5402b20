#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/Parser.h"
#include "language/statements/RowSelection.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

// A stored row is chosen when its values are among the rows the condition
// keeps, however the condition ordered or merged them.
TEST(RowSelectionTest, FlagsEveryRowWhoseValuesWereKept) {
  const Relation stored =
      makeRelation("T", {"a", "b"}, {{"x", "1"}, {"y", "2"}, {"x", "1"}, {"z", "3"}});
  struct Case {
    const char* condition;
    std::vector<bool> flags;
  } cases[] = {
      {"a == \"x\"", {true, false, true, false}},
      {"a == \"z\" || a == \"x\"", {true, false, true, true}},
      {"a == \"x\" || b == \"1\"", {true, false, true, false}},  // the union merges the copies
      {"a != \"x\" && b == \"3\"", {false, false, false, true}},
      {"a == \"q\"", {false, false, false, false}},
  };
  DBEngine engine;
  for (const Case& c : cases) {
    ChosenRows chosen = chosenRows(tokenize(c.condition), stored, engine, "delete");
    EXPECT_EQ(chosen.outcome, Outcome::Done) << c.condition;
    EXPECT_EQ(chosen.flags, c.flags) << c.condition;
  }
}

TEST(RowSelectionTest, AHaltedConditionChoosesNothing) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  Relation stored = makeRelation("T", {"a"}, {{"x"}});
  CaptureStdout out;
  EXPECT_EQ(chosenRows(tokenize("a > \"1\""), stored, engine, "delete").outcome, Outcome::Fatal);
  EXPECT_EQ(out.take(), "Attribute type is not an INTEGER.\n");
}

// A comparison that tests no row keeps every row: UPDATE and DELETE refuse it
// instead of changing the whole relation.
TEST(RowSelectionTest, AConditionThatTestsNothingChoosesNothing) {
  DBEngine engine;
  Relation stored = makeRelation("T", {"a"}, {{"5"}, {"6"}});
  struct Case {
    const char* condition;
    const char* output;
  } cases[] = {
      {"a == 5", "Failure to delete: the condition cannot be tested at \"5\"; nothing changed.\n"},
      {"a = \"5\"", "Failure to delete: the condition cannot be tested at \"=\"; nothing changed.\n"},
      {"b == \"5\"",
       "Failure to return: the requested attribute does not exist."
       "Failure to delete: the condition cannot be tested at \"b\"; nothing changed.\n"},
      {"a == \"5\" || a == six",
       "Failure to delete: the condition cannot be tested at \"six\"; nothing changed.\n"},
  };
  CaptureStdout out;
  for (const Case& c : cases) {
    EXPECT_EQ(chosenRows(tokenize(c.condition), stored, engine, "delete").outcome, Outcome::Refused)
        << c.condition;
    EXPECT_EQ(out.take(), c.output) << c.condition;
  }
}

}  // namespace
