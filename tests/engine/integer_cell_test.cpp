// How INTEGER cells read as numbers: short cells of digits are read a word
// at a time, every other cell by the whole rule; both must agree with it.
#include "engine/IntegerCell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
  std::string cell;
  std::optional<std::int64_t> value;
};

TEST(IntegerCellTest, ReadsAsTheRuleSays) {
  const Case cases[] = {
      {"0", 0},
      {"7", 7},
      {"42", 42},
      {"-12", -12},
      {"00000001", 1},
      {"12345678", 12345678},
      {"-99999999", -99999999},
      {"123456789", 123456789},
      {"999999999999999999", 999999999999999999},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"12a", 12},       // whatever follows the digits is ignored
      {"1234567:", 1234567},  // ':' and '/' stand beside the digits in ASCII
      {"/1", std::nullopt},
      {" 5", 5},
      {"+5", 5},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"\xb5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(readIntegerCell(c.cell), c.value);
  }
}

}  // namespace
