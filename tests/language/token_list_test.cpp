/*
 * Checks that a token list behaves as a value although slices share storage, and that reading past
 * its end is harmless. Lists are changed through copies, slices and pops, then compared by the
 * tokens they still show.
 */
#include <gtest/gtest.h>

#include "language/TokenList.h"
#include "language/Tokens.h"

namespace {

using Tokens = std::vector<std::string>;

TEST(TokenListTest, CopiesAreIndependentValues) {
  TokenList original{"a", "b", "c"};
  TokenList copy = original;
  copy.pop_front();
  copy.push_back("d");
  EXPECT_EQ(original.toVector(), (Tokens{"a", "b", "c"}));
  EXPECT_EQ(copy.toVector(), (Tokens{"b", "c", "d"}));

  // A slice shares storage with its source; growing it must not reach the
  // source's tokens behind the slice.
  TokenList head = original.slice(0, 1);
  head.push_back("x");
  EXPECT_EQ(head.toVector(), (Tokens{"a", "x"}));
  EXPECT_EQ(original.toVector(), (Tokens{"a", "b", "c"}));
}

TEST(TokenListTest, SlicePopAndTakeStayInsideTheList) {
  TokenList list{"a", "b", "c", "d"};
  EXPECT_EQ(list.slice(1, 3).toVector(), (Tokens{"b", "c"}));
  EXPECT_EQ(list.slice(2, 99).toVector(), (Tokens{"c", "d"}));
  EXPECT_TRUE(list.slice(3, 1).empty());
  // Bounds count from the slice, not from the source: slice(1, 4) shows b, c, d, and (1, 2) of
  // that is c.
  EXPECT_EQ(list.slice(1, 4).slice(1, 2).toVector(), (Tokens{"c"}));

  TokenList one{"x"};
  EXPECT_EQ(take(one), "x");
  EXPECT_EQ(take(one), "");
  one.pop_front();
  EXPECT_TRUE(one.empty());
  // take gives "" at the end of the list, but nextIs does not match "" there, so an ended list is
  // not mistaken for an empty token.
  EXPECT_FALSE(nextIs(one, ""));
  one.push_back("y");
  EXPECT_EQ(one.toVector(), (Tokens{"y"}));
}

TEST(TokenListTest, EqualityComparesTheTokensSeen) {
  TokenList list{"x", "a", "b"};
  list.pop_front();
  EXPECT_EQ(list, (TokenList{"a", "b"}));
  // Both sides show a, b from different storage with hidden tokens around them, and still compare
  // equal.
  EXPECT_EQ((TokenList{"q", "a", "b", "z"}.slice(1, 3)), list);
  EXPECT_FALSE(list == (TokenList{"a"}));
  EXPECT_EQ(TokenList(), TokenList(Tokens{}));
}

}  // namespace
