// Ordering comparisons on values that are no 32-bit integers: a value that
// does not begin with a decimal integer, or whose integer lies outside the
// signed 32-bit range, satisfies no ordering comparison, on either side and
// whatever the operator; nothing is written. A value that begins with one
// compares by it ("12abc" is 12).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/language/hostile/SessionRun.h"

namespace {

struct OrderingCase {
  const char* condition;
  std::vector<std::string> kept;  // column a of the rows kept, in order
};

// W ( a INTEGER , c INTEGER ): every row has c = 1, except the last, whose c is x.
const char* const kValuesOfA[] = {"5",  "abc", "2147483647", "2147483648", "-2147483648", "-2147483649", "12abc",
                                  "+",  "-",   "+7",         "99999999999999999999", "0x10", "5"};

TEST(OrderingValuesTest, ValuesThatAreNoIntegersSatisfyNoOrdering) {
  const OrderingCase cases[] = {
      {"a > \"0\"", {"5", "2147483647", "12abc", "+7", "5"}},
      {"a <= \"0\"", {"-2147483648", "0x10"}},
      {"a >= \"-2147483648\"", {"5", "2147483647", "-2147483648", "12abc", "+7", "0x10", "5"}},
      {"a < \"2147483648\"", {}},
      {"a > \"-2147483649\"", {}},
      {"a > \"abc\"", {}},
      {"a > \"\"", {}},
      {"a < \"-\"", {}},
      {"a < \"12x\"", {"5", "-2147483648", "+7", "0x10", "5"}},
      {"a > c", {"5", "2147483647", "12abc", "+7"}},
      {"c <= a", {"5", "2147483647", "12abc", "+7"}},
  };
  for (const OrderingCase& c : cases) {
    SessionRun session;
    session.run({"CREATE TABLE W ( a INTEGER , c INTEGER ) ;"});
    for (std::size_t i = 0; i < std::size(kValuesOfA); ++i) {
      std::string c = i + 1 == std::size(kValuesOfA) ? "x" : "1";
      session.run({"INSERT INTO W VALUES FROM ( " + std::string(kValuesOfA[i]) + " , " + c + " ) ;"});
    }
    EXPECT_EQ(session.run({"X <- select ( " + std::string(c.condition) + " ) W ;"}), "") << c.condition;
    ASSERT_EQ(session.engine.catalogue().size(), 2u) << c.condition;
    EXPECT_EQ(columnOf(session.engine.catalogue().back(), 0), c.kept) << c.condition;
  }
}

}  // namespace
