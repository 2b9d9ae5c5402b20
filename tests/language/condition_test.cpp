/*
 * Checks condition(), which filters a relation by a tokenized condition, and leadingInteger(),
 * which turns the start of a cell into a number for the ordering operators. Most tests are tables
 * of cases: a condition goes through tokenize into condition(), and the result is compared by
 * name, columns and kept cells, with whatever was printed captured beside it. One engine serves a
 * whole table, so a halt left over from one case would show up in the next. Refusals are tested
 * under the policy that ends only the statement, and once under the default policy, where the
 * process exits. The last test compares a run on seven threads with a run under default settings.
 */
#include <gtest/gtest.h>

#include "language/Comparison.h"
#include "language/Parser.h"
#include "storage/Messages.h"
#include "language/LanguageMessages.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Column = std::vector<std::string>;

// n and m are INTEGER columns whose cells are not all clean integers; s is text.
Relation numbers() {
  // The cells are chosen for what conversion makes of them: a leading zero, trailing letters, a
  // leading blank with a sign, a value beyond 32 bits, no digits at all, and a plain 5.
  Relation relation("T", {Attribute("n", "INTEGER", false, 0), Attribute("s", "VARCHAR", false, 10),
                          Attribute("m", "INTEGER", false, 0)});
  for (const Column& row : std::vector<Column>{{"07", "x", "8"},
                                               {"12abc", "y", "12"},
                                               {" -3", "x", "-4"},
                                               {"99999999999", "z", "1"},
                                               {"abc", "y", "0"},
                                               {"5", "x", "9"}}) {
    relation.insertTuple(row);
  }
  return relation;
}

// Returns the raw text of the cells, so a kept row is recognised by its exact spelling, such as
// "07" or " -3".
Column columnOf(const Relation& relation, int index) { return relation[index].getValues(); }

// In n < m the rows compare as 7 < 8, 12 < 12, -3 < -4 and 5 < 9, so only 07 and 5 stay; <= adds
// 12abc. A result that went through || is named TEMP, while a chain of && alone keeps the name T.
// In s == x the bare word x is neither an attribute nor a literal, so nothing is removed.
TEST(ConditionTest, KeepsTheRowsThatSatisfyIt) {
  struct Case {
    const char* condition;
    Column keptN;
    const char* name;
    const char* output;
  } cases[] = {
      {"s == \"x\"", {"07", " -3", "5"}, "T", ""},
      {"s != \"x\"", {"12abc", "99999999999", "abc"}, "T", ""},
      {"n == \"7\"", {}, "T", ""},  // == compares text: 07 is not 7
      // Ordering converts: 07 is 7, "12abc" is 12; values out of range or
      // without digits satisfy nothing.
      {"n >= \"7\"", {"07", "12abc"}, "T", ""},
      {"n < \"+6\"", {" -3", "5"}, "T", ""},
      {"n < m", {"07", "5"}, "T", ""},
      {"n <= m", {"07", "12abc", "5"}, "T", ""},
      {"s == x", {"07", "12abc", " -3", "99999999999", "abc", "5"}, "T", ""},
      {"s == \"x\"y", {"07", " -3", "5"}, "T", ""},
      {"s == \"x && n > \"0\"", {"07", "5"}, "T", ""},
      {"s == \"x\" || s == \"y\"", {"07", " -3", "5", "12abc", "abc"}, "TEMP", ""},
      // Right grouping: s == "x" && ( n > "0" || s == "y" ).
      {"s == \"x\" && n > \"0\" || s == \"y\"", {"07", "5"}, "TEMP", ""},
      {"s == \"y\" || s == \"x\" && n > \"0\"", {"12abc", "abc", "07", "5"}, "TEMP", ""},
      // An unknown operator removes nothing; the chain goes on.
      {"s ~ \"x\" && s == \"y\"", {"12abc", "abc"}, "T", ""},
      // A right operand that is neither attribute nor literal ends the chain.
      {"s == \"x\" && n > 0 && s == \"y\"", {"07", " -3", "5"}, "T", ""},
      {"nope == \"x\" && s == \"z\"",
       {"99999999999"},
       "T",
       "Failure to return: the requested attribute does not exist."},
  };
  Relation relation = numbers();
  // A copy to compare with at the end: condition() must return a new relation and leave its
  // argument as it was.
  const Relation before = relation;
  DBEngine engine;
  CaptureStdout out;
  for (const Case& c : cases) {
    Relation result = condition(tokenize(c.condition), relation, engine);
    EXPECT_EQ(out.take(), c.output) << c.condition;
    EXPECT_FALSE(engine.halted()) << c.condition;
    EXPECT_EQ(result.getTableName(), c.name) << c.condition;
    EXPECT_EQ(result.getAttributeNames(), relation.getAttributeNames()) << c.condition;
    EXPECT_EQ(columnOf(result, 0), c.keptN) << c.condition;
  }
  EXPECT_EQ(relation, before);
}

TEST(ConditionTest, UnionKeepsOneRowPerValueFromTheRightSide) {
  // The repeated values lie interleaved, so the expected 1, 1, 2 also shows the order: first the
  // rows kept by the left side, then the new ones from the right.
  Relation relation = makeRelation("R", {"a"}, {{"1"}, {"2"}, {"1"}, {"2"}});
  DBEngine engine;
  // The left side keeps both 1s; the right side's 2s are appended once.
  Relation result = condition(tokenize("a == \"1\" || a == \"2\""), relation, engine);
  EXPECT_EQ(columnOf(result, 0), (Column{"1", "1", "2"}));
}

TEST(ConditionTest, TestsTheFirstOfTwoAttributesOfOneName) {
  DBEngine engine;
  Relation food = makeRelation("F", {"a"}, {{"p"}, {"q"}});
  // The product holds pp, pq, qp and qq under two columns that are both named a. Testing the first
  // column keeps pp and pq; testing the second would keep pp and qp.
  Relation crossed = engine.crossProduct(food, food);
  Relation result = condition(tokenize("a == \"p\""), crossed, engine);
  EXPECT_EQ(rowsOf(result), (std::vector<Column>{{"p", "p"}, {"p", "q"}}));
}

// A type error halts with status 1, a malformed condition with kAbandonStatement. An unknown
// attribute under < prints two messages and halts, whereas under == it only prints one and the
// chain goes on, as in the first table.
TEST(ConditionTest, RefusedConditionsHaltTheRun) {
  struct Case {
    const char* condition;
    std::string output;
    int status;
  } cases[] = {
      {"s > \"3\"", std::string(msg::kNotInteger), 1},
      {"n > s", std::string(msg::kNotInteger), 1},
      {"s == \"x\" && s >= \"3\"", std::string(msg::kNotInteger), 1},
      {"nope < \"3\"", std::string(msg::kAttributeMissing) + std::string(msg::kNotInteger), 1},
      {"", std::string(msg::kSyntaxError), DBEngine::kAbandonStatement},
      {"s ==", std::string(msg::kSyntaxError), DBEngine::kAbandonStatement},
      {"s == \"x\" ||", std::string(msg::kSyntaxError), DBEngine::kAbandonStatement},
  };
  Relation relation = numbers();
  Relation empty("E", numbers().emptyAttributes());
  DBEngine engine;
  // Under the default policy the first type error would end the test process, so the halt is kept
  // in the engine and read back through endHalt().
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  CaptureStdout out;
  for (const Case& c : cases) {
    // The relation without rows must be refused in the same way, so the checks cannot depend on a
    // row being tested.
    for (Relation* r : {&relation, &empty}) {
      condition(tokenize(c.condition), *r, engine);
      EXPECT_EQ(out.take(), c.output) << c.condition;
      EXPECT_EQ(engine.endHalt(), c.status) << c.condition;
    }
  }
}

TEST(ConditionDeathTest, TypeErrorEndsTheProcessUnderTheDefaultPolicy) {
  Relation relation = numbers();
  // EXPECT_EXIT matches its pattern against stderr only, so the child sends std::cout there before
  // it runs the condition.
  EXPECT_EXIT(
      {
        DBEngine engine;
        std::cout.rdbuf(std::cerr.rdbuf());
        condition(tokenize("s > \"3\""), relation, engine);
      },
      testing::ExitedWithCode(1), "Attribute type is not an INTEGER.");
}

TEST(ConditionTest, LongChainsNeedNoNesting) {
  Relation relation = numbers();
  DBEngine engine;
  std::string orChain = "s == \"none\"";
  std::string andChain = "n > \"-100\"";
  // With 100000 operators in each chain, an evaluation that recursed once per operator would risk
  // running out of stack.
  for (int i = 0; i < 100000; ++i) {
    orChain += " || s == \"none\"";
    andChain += " && n > \"-100\"";
  }
  // Only this last operand matches a row, so the result is right only if the chain is followed to
  // its end.
  orChain += " || s == \"z\"";
  EXPECT_EQ(columnOf(condition(tokenize(orChain), relation, engine), 0), (Column{"99999999999"}));
  EXPECT_EQ(columnOf(condition(tokenize(andChain), relation, engine), 0),
            (Column{"07", "12abc", " -3", "5"}));
  EXPECT_FALSE(engine.halted());
}

// Blanks, one sign and then digits are read, and the rest is ignored. Both ends of the 32-bit
// range are accepted and the next value beyond each gives nullopt. The byte A0 does not count as a
// blank; its literal is split in two because the 5 would otherwise be read as part of the hex
// escape.
TEST(LeadingIntegerTest, ReadsTheIntegerAtTheStart) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"12abc", 12},
      {" \t-3", -3},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"abc", std::nullopt},
      {"\xa0"
       "5",
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(leadingInteger(c.text), c.value) << c.text;
}

}  // namespace

namespace {

// Enough rows that a condition tests runs of them on several threads.
TEST(ConditionThreadsTest, EveryThreadCountKeepsTheSameRowsInOrder) {
  Relation relation("T", {Attribute("n", "INTEGER", false, 0), Attribute("s", "VARCHAR", false, 10),
                          Attribute("m", "INTEGER", false, 0)});
  for (int row = 0; row < 300000; ++row) {
    // The LL is needed: the last row gives 299999 * 7919 = 2375692081, more than a 32-bit int
    // holds. The remainder scatters n over the rows, so kept rows are not in order of value and a
    // misplaced block would show.
    std::string n = std::to_string(row * 7919LL % 100003), m = std::to_string(row % 977);
    std::string s = row % 3 == 0 ? "x" : "y";
    relation.insertTuple({n, s, m});
  }
  const char* conditions[] = {
      "s == \"x\"",
      "n >= \"50000\" && s != \"x\"",
      "n < m || s == \"x\" && m >= \"900\"",
      "n > \"12abc\"",
  };
  for (const char* text : conditions) {
    DBEngine one, many;
    many.settings().threads = 7;
    Relation expected = condition(tokenize(text), relation, one);
    // Guards against a comparison of two empty results, which would prove nothing about order.
    EXPECT_GT(expected.getRowCount(), 0) << text;
    EXPECT_EQ(condition(tokenize(text), relation, many), expected) << text;
  }
}

}  // namespace
