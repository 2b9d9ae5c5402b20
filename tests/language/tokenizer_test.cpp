#include <gtest/gtest.h>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

using Tokens = std::vector<std::string>;

TEST(TokenizeTest, SplitsAtTheSixWhiteSpaceCharactersOnly) {
  struct Case {
    const char* what;
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"a statement", "SHOW Food ;", {"SHOW", "Food", ";"}},
      {"a semicolon written on", "SHOW Food;", {"SHOW", "Food;"}},
      {"a type with its width stays whole",
       "CREATE TABLE F ( b VARCHAR(20) ) ;",
       {"CREATE", "TABLE", "F", "(", "b", "VARCHAR(20)", ")", ";"}},
      {"leading, trailing and repeated white space of every kind",
       " \t SHOW\v\f Food \r\n;\r",
       {"SHOW", "Food", ";"}},
      {"an empty line", "", {}},
      {"white space only", " \t\r\n\v\f", {}},
      {"a blank splits a literal", "\"Turkey Sandwich\"", {"\"Turkey", "Sandwich\""}},
      {"case stays as written", "show FOOD", {"show", "FOOD"}},
      {"bytes above 127 and NUL are token characters",
       std::string("a\xa0"
                   "b\0c d",
                   7),
       {std::string("a\xa0"
                    "b\0c",
                    5),
        "d"}},
      {"a NUL that ends a token or the line", std::string("e\0 \0", 4), {std::string("e\0", 2), std::string(1, '\0')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokenize(c.text).toVector(), c.tokens) << c.what;
  }
}

TEST(TokenizeTest, DisplayListsEveryTokenOnALine) {
  CaptureStdout out;
  displayTokenList(tokenize("SHOW Food ;"));
  displayTokenList(TokenList());
  EXPECT_EQ(out.take(), "TokenList: \nSHOW\nFood\n;\nTokenList: \n");
}

}  // namespace
