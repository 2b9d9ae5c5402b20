/*
 * Checks divideRows, which keeps the left columns that the right operand lacks, with one row for
 * each distinct combination that the left holds together with every right row. Small relations go
 * in, and the quotient's names and rows are compared in order. A refusal shows in the printed
 * message and in engine.halted().
 */
#include <gtest/gtest.h>

#include "engine/Division.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(DivisionTest, KeepsValuesCombinedWithEveryRightRow) {
  // Who took every course of the right operand.
  Relation took = makeRelation("T", {"who", "course"},
                               {{"ann", "db"}, {"bob", "db"}, {"ann", "os"}, {"cy", "os"}, {"ann", "db"},
                                {"cy", "db"}, {"bob", "ai"}});
  struct Case {
    const char* what;
    Relation right;
    Rows quotient;
  };
  Case cases[] = {
      {"two courses, first appearance order", makeRelation("C", {"course"}, {{"db"}, {"os"}}), {{"ann"}, {"cy"}}},
      {"duplicates in the right count once", makeRelation("C", {"course"}, {{"os"}, {"db"}, {"os"}}), {{"ann"}, {"cy"}}},
      {"a course nobody took", makeRelation("C", {"course"}, {{"db"}, {"art"}}), {}},
      {"empty right keeps every distinct value", makeRelation("C", {"course"}, {}), {{"ann"}, {"bob"}, {"cy"}}},
  };
  DBEngine engine;
  // ann and cy both have db and os. bob lacks os, so he appears only when the right operand is
  // empty.
  for (const Case& c : cases) {
    Relation quotient = divideRows(took, c.right, engine);
    EXPECT_EQ(quotient.getTableName(), "TEMP") << c.what;
    EXPECT_EQ(quotient.getAttributeNames(), std::vector<std::string>{"who"}) << c.what;
    EXPECT_EQ(rowsOf(quotient), c.quotient) << c.what;
  }
  EXPECT_FALSE(engine.halted());
}

TEST(DivisionTest, QuotientOverSeveralColumnsInLeftOrder) {
  Relation left = makeRelation("L", {"x", "k", "y"}, {{"1", "a", "p"}, {"1", "b", "p"}, {"2", "a", "p"}, {"1", "a", "q"}});
  DBEngine engine;
  Relation quotient = divideRows(left, makeRelation("R", {"k"}, {{"a"}, {"b"}}), engine);
  EXPECT_EQ(quotient.getAttributeNames(), (std::vector<std::string>{"x", "y"}));
  // (1, p) occurs with both a and b; (2, p) and (1, q) occur with a alone and drop out.
  EXPECT_EQ(rowsOf(quotient), (Rows{{"1", "p"}}));
  // Dividing a relation by itself uses up its three columns; getSize counts columns, so the
  // quotient has size 0.
  EXPECT_EQ(divideRows(left, left, engine).getSize(), 0);
}

TEST(DivisionTest, RefusesARightColumnTheLeftLacks) {
  DBEngine engine;
  CaptureStdout out;
  divideRows(makeRelation("L", {"a", "b"}, {}), makeRelation("R", {"b", "c"}, {}), engine);
  EXPECT_EQ(out.take(), "Failure to divide: the right relation has the attribute c, which the left relation lacks.\n");
  EXPECT_TRUE(engine.halted());
}

}  // namespace
