// SQL names for relsh names: plain unreserved identifiers stay, everything
// else is spelled in plain characters, and names that SQL would take for one
// (case, reserved words, the translator's own names) are kept apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/SqlNames.h"

TEST(SqlNames, EveryNameOfASetIsAPlainIdentifierOfItsOwn) {
  struct Case {
    const char* wanted;
    const char* given;
  };
  const std::vector<Case> cases = {
      {"Food", "Food"},     {"food", "food_2"},  // relsh tells them apart, SQL does not
      {"select", "select_"}, {"ORDER", "ORDER_"}, {"ord", "ord_"},  {"w3", "w3_"},
      {"a-b", "a_b"},       {"7up", "x7up"},     {"", "x"},        {"Food_2", "Food_2_2"},
  };
  SqlNameSet names;
  for (const Case& c : cases) EXPECT_EQ(names.claim(c.wanted), c.given) << c.wanted;
}

TEST(SqlNames, AReleasedNameCanBeGivenAgain) {
  SqlNameSet names;
  EXPECT_EQ(names.claim("T"), "T");
  EXPECT_EQ(names.claim("T"), "T_2");
  names.release("T");
  EXPECT_EQ(names.claim("t"), "t");
}
