// Text from the data shown on a terminal: control characters escaped, all
// else byte for byte.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "storage/PodArray.h"
#include "storage/Printable.h"
#include "storage/Relation.h"
#include "tests/support/CaptureStdout.h"

namespace {

std::string shown(const std::string& text) {
  CaptureStdout out;
  {
    EscapedControls escaped;
    std::cout << text;
  }
  return out.take();
}

TEST(PrintableTest, EscapesControlCharactersOnly) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain\n", "plain\n"},
      {"", ""},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"tab\there\r\n", "tab\there\\x0d\n"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // é and a no-break space are text
      {"c1\xc2\x9b" "2J", "c1\\xc2\\x9b2J"},           // U+009B, a control
      {"cut\xc2", "cut\xc2"},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.shown) << c.text;
}

TEST(PrintableTest, ADisplayShowsNamesAndCellsEscapedOnlyWhileItLives) {
  Relation relation("R\x1b", {Attribute("c\x07", "INTEGER", false)});
  relation.insertTuple({"a\x1b[2Jb"});
  CaptureStdout out;
  {
    EscapedControls escaped;
    relation.display();
  }
  EXPECT_EQ(out.take(), "--------------------------\nR\\x1b\n-------------\nc\\x07\nINTEGER\n\na\\x1b[2Jb\n"
                        "-------------\n--------------------------\n");
  relation.display();
  EXPECT_NE(out.take().find('\x1b'), std::string::npos);  // raw without it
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
