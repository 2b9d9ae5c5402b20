/*
 * Checks how one column type token is read into a type text and a size, or refused. A single table
 * pairs tokens with the expected result, and the loop compares first whether there is a result,
 * then its two parts. The table fixes the rules: the text ends at the first "(", the size is the
 * signed int that starts right after it, what follows the digits is ignored, and INTEGER needs no
 * number.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/statements/TypeToken.h"

namespace {

struct TypeCase {
  const char* token;
  std::optional<ColumnType> expected;
};

ColumnType type(const char* text, int size) { return ColumnType{text, size}; }

TEST(TypeTokenTest, ReadsTypeTextAndSizeOrRefuses) {
  const TypeCase cases[] = {
      {"INTEGER", type("INTEGER", 0)},
      {"VARCHAR(20)", type("VARCHAR", 20)},
      {"VARCHAR(20", type("VARCHAR", 20)},  // the closing ")" is not needed
      {"CHAR(8)x", type("CHAR", 8)},
      {"VARCHAR(+7)", type("VARCHAR", 7)},
      {"VARCHAR(-5)", type("VARCHAR", -5)},
      {"A(1)(2)", type("A", 1)},  // the first "(" counts
      {"(5)", type("", 5)},
      {"12", type("12", 12)},  // no "(": the size is read from the start
      {"12abc", type("12abc", 12)},
      {"-3", type("-3", -3)},
      {"V(2147483647)", type("V", 2147483647)},
      {"V(-2147483648)", type("V", -2147483648)},
      {"V(2147483648)", std::nullopt},
      {"V(-2147483649)", std::nullopt},
      {"V(99999999999999999999999999)", std::nullopt},
      {"VARCHAR", std::nullopt},
      {"VARCHAR()", std::nullopt},
      {"VARCHAR( 5)", std::nullopt},
      {"V(+)", std::nullopt},
      {"V(-)", std::nullopt},
      {"V(+-1)", std::nullopt},
      {"integer", std::nullopt},  // only the exact word is the integer type
      {"TEXT", std::nullopt},
  };
  for (const TypeCase& c : cases) {
    std::optional<ColumnType> read = readTypeToken(c.token);
    // ASSERT, because the lines below read through both optionals. Once the two agree, testing
    // read alone is enough to skip the refused tokens.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.token;
    if (!read) continue;
    EXPECT_EQ(read->typeText, c.expected->typeText) << c.token;
    EXPECT_EQ(read->typeSize, c.expected->typeSize) << c.token;
  }
}

}  // namespace
