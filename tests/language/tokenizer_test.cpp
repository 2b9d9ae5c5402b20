/*
 * Checks the two ways a line becomes tokens, and how a token list is printed. tokenize splits at
 * white space and nothing else, while tokenizeQuoted also keeps a closed literal together and
 * turns its doubled quotes into single ones. Tables of lines and expected tokens drive most
 * checks; the others look at token offsets and at a line with many literals.
 */
#include <gtest/gtest.h>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

using Tokens = std::vector<std::string>;

TEST(TokenizeTest, SplitsAtTheSixWhiteSpaceCharactersOnly) {
  struct Case {
    const char* what;
    // A std::string, not a char pointer, so that a case can hold NUL bytes with an explicit
    // length, such as the 7 bytes a, 0xa0, b, NUL, c, blank, d. That literal is written in two
    // pieces because the hex escape would otherwise take the b as a further digit.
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

// A quote opens a literal only at the start of a token, and nothing is rewritten until the closing
// quote is found. In "a"" b the two quotes count as a doubled one, no closing quote follows, and
// so the line splits at the blank with both quotes kept.
TEST(TokenizeQuotedTest, LiteralsRunOnToTheirClosingQuote) {
  struct Case {
    const char* what;
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"blanks inside a literal", "( \"Turkey Sandwich\" , 5 ) ;", {"(", "\"Turkey Sandwich\"", ",", "5", ")", ";"}},
      {"every white space inside a literal", "\" a\tb\r \" ;", {"\" a\tb\r \"", ";"}},
      {"a doubled quote is one quote", "\"say \"\"hi\"\"\" x", {"\"say \"hi\"\"", "x"}},
      {"the empty literal", "\"\" ;", {"\"\"", ";"}},
      {"a literal of one quote", "\"\"\"\" ;", {"\"\"\"", ";"}},
      {"after the closing quote the token runs to white space", "\"a b\"c d", {"\"a b\"c", "d"}},
      {"a doubled quote after the closing quote stays", "\"a\"\"\"b\"\" x", {"\"a\"\"b\"\"", "x"}},
      {"a quote never closed ends at white space", "\"Turkey Sandwich ;", {"\"Turkey", "Sandwich", ";"}},
      {"a doubled quote never closed stays", "\"a\"\" b", {"\"a\"\"", "b"}},
      {"a quote inside a word does not open a literal", "x\"a b\"", {"x\"a", "b\""}},
      {"two literals on a line, one rewritten", "\"a \"\"\" \"b c\"", {"\"a \"\"", "\"b c\""}},
      {"plain lines as tokenize splits them", " \t SHOW\v\f Food \r\n;\r", {"SHOW", "Food", ";"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokenizeQuoted(c.text).toVector(), c.tokens) << c.what;
  }
}

// Diagnostics place a token by its offset in the list's text: a literal
// whose "" became one quote must leave every token at its column.
TEST(TokenizeQuotedTest, EveryTokenKeepsItsColumn) {
  // The first literal takes 9 characters in the line and 7 as a token. "c" stands at column 19,
  // and would slip to 17 if the later text moved up by the two dropped quotes.
  std::string line = "( \"a \"\"b\"\"\" , x\"\"y \"c\" ) ;";
  TokenList tokens = tokenizeQuoted(line);
  ASSERT_EQ(tokens.size(), 7u);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Tokens point into the list's own text, so the difference of the two pointers is the token's
    // column.
    std::size_t column = static_cast<std::size_t>(tokens[i].data() - tokens.text().data());
    // This compares just the first character of a token, so the two checks after the loop pin the
    // rewritten text and one exact column.
    EXPECT_EQ(line.compare(column, 1, tokens[i].substr(0, 1)), 0) << i;
  }
  EXPECT_EQ(tokens[1], "\"a \"b\"\"");
  EXPECT_EQ(tokens[4].data() - tokens.text().data(), static_cast<std::ptrdiff_t>(line.find("\"c\"")));
}

TEST(TokenizeQuotedTest, LongLinesKeepEveryToken) {
  std::string line;
  Tokens expected;
  for (int i = 0; i < 100; ++i) {
    // Each literal holds a blank and a doubled quote, so the line is rewritten a hundred times.
    // For 7 the line gets "v ""7" and the token expected is "v "7".
    line += "\"v \"\"" + std::to_string(i) + "\" ";
    expected.push_back("\"v \"" + std::to_string(i) + "\"");
  }
  EXPECT_EQ(tokenizeQuoted(line).toVector(), expected);
}

TEST(TokenizeTest, DisplayListsEveryTokenOnALine) {
  CaptureStdout out;
  displayTokenList(tokenize("SHOW Food ;"));
  // An empty list still prints the heading.
  displayTokenList(TokenList());
  EXPECT_EQ(out.take(), "TokenList: \nSHOW\nFood\n;\nTokenList: \n");
}

}  // namespace
