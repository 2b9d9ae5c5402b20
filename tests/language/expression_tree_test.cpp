/*
 * Checks the step before evaluation: readExpression() turns tokens into a tree of nodes and also
 * returns the tokens it left over. Each tree is written as one line of text, so a whole structure
 * can be compared with a string. The tests also hold that reading has no effect on stored
 * relations, and that the operator table offers only what the settings allow.
 */
#include "language/ExpressionTree.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Sample.h"
#include "language/ExpressionOperators.h"
#include "language/ExpressionReader.h"
#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::ostringstream text;
  for (std::size_t i = 0; i < words.size(); ++i) text << (i == 0 ? "" : " ") << words[i];
  return text.str();
}

// The tree as one line: (kind [arguments] children...); a leaf is its name,
// followed by "!@" and the relation it stands for when the look-up failed.
void writeShape(const ExpressionNode& node, std::ostream& out) {
  // Relation and Empty are leaves and return at once. The other kinds write an opening bracket and
  // break, so that the loop below adds their children and the closing bracket.
  switch (node.kind) {
    case NodeKind::Relation:
      out << node.word;
      if (node.lookupFailed) out << "!@" << node.relation->getTableName();
      return;
    case NodeKind::Empty:
      out << "empty";
      return;
    case NodeKind::Select:
      out << "(select [" << joined(node.condition.toVector()) << "]";
      break;
    case NodeKind::Project:
      out << "(project [" << joined(node.names) << "]";
      break;
    case NodeKind::Rename:
      // An in-place rename is one whose operand is a stored name, and it gets its own word because
      // evaluating it changes the catalogue.
      out << (node.inPlace ? "(rename-in-place [" : "(rename [") << joined(node.names) << "]";
      break;
    case NodeKind::Infix:
      out << "(" << node.infix->name;
      break;
  }
  for (const ExpressionNode& child : node.children) {
    out << " ";
    writeShape(child, out);
  }
  out << ")";
}

std::string shape(const ExpressionNode& node) {
  std::ostringstream out;
  writeShape(node, out);
  return out.str();
}

// What a walker sees of each form, and the tokens each form leaves over.
TEST(ExpressionTreeTest, EveryFormReadsIntoItsNode) {
  // The rest does not always start after the form. Food + Food - Food leaves "Food - Food ;", so
  // the second operand is in the tree and still among the tokens, and a caller must not take the
  // rest as unread input.
  struct Case {
    const char* tokens;
    const char* shape;
    const char* rest;
  } cases[] = {
      {"Food ;", "Food", ";"},
      {"( Food ;", "Food", ";"},
      {"Food + Food - Food ;", "(union Food Food)", "Food - Food ;"},
      {"( Nope * ( Food - Food ) ;", "(product Nope!@Food (difference Food Food))",
       "( Food - Food ) ;"},
      {"select ( Lunch == \"Pizza\" && Dinner != Lunch ) Food ;",
       "(select [Lunch == \"Pizza\" && Dinner != Lunch] Food)", ";"},
      {"select ( a ) ( Food + Food ) ;", "(select [a] (union Food Food))", "Food + Food ) ;"},
      {"project ( Dinner , Lunch ) Food ;", "(project [Dinner , Lunch] Food)", ";"},
      {"project ( Dinner ) ( Food ) x ;", "(project [Dinner] Food)", ") x ;"},
      {"rename ( a , b , c ) Food ;", "(rename-in-place [a b c] Food)", ";"},
      {"rename ( a b c ) ( rename ( d e f ) Food ) ;",
       "(rename [a b c] (rename-in-place [d e f] Food))", "( d e f ) Food ) ;"},
      {"select Food ;", "empty", "Food ;"},
      {"Food + Nope ;", "empty", "Nope ;"},
      {"Nope + Food ;", "empty", "Nope + Food ;"},
  };
  DBEngine engine;
  addSampleRelation(engine);
  CaptureStdout out;
  for (const Case& c : cases) {
    ReadExpression read = readExpression(tokenize(c.tokens), engine);
    EXPECT_EQ(read.outcome, Outcome::Done) << c.tokens;
    EXPECT_EQ(shape(read.tree), c.shape) << c.tokens;
    // Compares token lists, so the spacing of the expected text plays no part.
    EXPECT_EQ(read.rest, tokenize(c.rest)) << c.tokens;
  }
  // Discards what the failed look-ups printed, as this test is not about messages.
  out.take();
  // Reading applies nothing: the rename in place waits for the evaluation.
  EXPECT_EQ(engine.getTableFromName("Food").getAttributeNames(),
            (std::vector<std::string>{"Breakfast", "Lunch", "Dinner"}));
}

TEST(ExpressionTreeTest, OnlyTheOperatorsOfTheSettingsAreInTheTable) {
  EngineSettings plain;
  for (const char* token : {"+", "-", "*"}) {
    const InfixOperator* row = findInfixOperator(token, plain);
    // ASSERT stops the test here, because the next line reads through the pointer.
    ASSERT_NE(row, nullptr) << token;
    EXPECT_EQ(row->token, token);
  }
  // A token that is not in the table gives a null pointer. That goes for "/" under default
  // settings and for select, which is a form of its own and not an infix operator.
  EXPECT_EQ(findInfixOperator("/", plain), nullptr);
  EXPECT_EQ(findInfixOperator("select", plain), nullptr);
}

}  // namespace
