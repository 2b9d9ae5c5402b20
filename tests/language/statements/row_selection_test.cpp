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
    EXPECT_EQ(chosenRows(tokenize(c.condition), stored, engine), c.flags) << c.condition;
  }
}

TEST(RowSelectionTest, AHaltedConditionChoosesNothing) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  Relation stored = makeRelation("T", {"a"}, {{"x"}});
  CaptureStdout out;
  EXPECT_EQ(chosenRows(tokenize("a > \"1\""), stored, engine), std::nullopt);
  EXPECT_EQ(out.take(), "Attribute type is not an INTEGER.\n");
}

}  // namespace
