// Text from the data shown on a terminal: control characters escaped, all
// else byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "storage/Grid.h"
#include "storage/PodArray.h"
#include "storage/Printable.h"
#include "storage/Relation.h"
#include "tests/support/CaptureStdout.h"

namespace {

TEST(PrintableTest, EscapesControlCharactersOnly) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"tab\there\r", "tab\\x09here\\x0d"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // é and a no-break space are text
      {"c1\xc2\x9b" "2J", "c1\\xc2\\x9b2J"},           // U+009B, a control
      {"cut\xc2", "cut\xc2"},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) {
    std::string scratch;
    EXPECT_EQ(printable(c.text, true, scratch), c.shown) << c.text;
    EXPECT_EQ(printable(c.text, false, scratch), c.text);
  }
}

TEST(PrintableTest, BothDisplaysEscapeNamesAndCellsWhenAsked) {
  Relation relation("R\x1b", {Attribute("c\x07", "INTEGER", false)});
  relation.insertTuple({"a\x1b[2Jb"});
  CaptureStdout out;
  relation.display(true);
  EXPECT_EQ(out.take(), "--------------------------\nR\\x1b\n-------------\nc\\x07\nINTEGER\n\na\\x1b[2Jb\n"
                        "-------------\n--------------------------\n");
  displayGrid(relation, true);
  EXPECT_EQ(out.take(), "R\\x1b\nc\\x07\n---------\na\\x1b[2Jb\n1 row\n");
  relation.display();
  EXPECT_NE(out.take().find('\x1b'), std::string::npos);  // raw without the setting
}

// Growth that cannot get its memory is refused as a value: the array keeps
// what it held and says so.
TEST(PodArrayTest, GrowthThatCannotBeHadKeepsTheContents) {
  PodArray<std::uint64_t> values;
  ASSERT_TRUE(values.push_back(7));
  EXPECT_FALSE(values.reserve(SIZE_MAX / 4));
  EXPECT_EQ(values.extend(SIZE_MAX / 2), nullptr);
  EXPECT_TRUE(values.failed());
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 7u);
  values.clearFailure();
  EXPECT_TRUE(values.push_back(8));
  EXPECT_FALSE(values.failed());
}

}  // namespace
