/*
 * Evaluates expressions through expression(), which takes a token list and an engine and returns a
 * pair whose second part is the resulting relation. The tests cover the value of each form, forms
 * that break off, and the limits on nesting. The stored relations matter as much as the value: a
 * rename applied directly to a stored name changes the catalogue, and the other forms leave it
 * alone. A malformed or too deeply nested expression halts with kAbandonStatement, which the tests
 * read and clear with endHalt() before the engine is used again.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Sample.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "engine/EngineMessages.h"
#include "language/LanguageMessages.h"
#include "tests/support/CaptureStdout.h"

namespace {

using Names = std::vector<std::string>;
const Names kFood{"Breakfast", "Lunch", "Dinner"};

// In Food + Food - Food only the first operator counts, hence 3 rows; grouping from the left would
// give 0. An unknown name gives an empty TEMP without a message in some places, but after "(" it
// prints one and the sample relation stands in, so ( Nope + Food has 3 rows.
TEST(ExpressionTest, EvaluatesEveryForm) {
  struct Case {
    const char* tokens;
    const char* name;
    Names attributes;
    int rows;
    std::string output;
  } cases[] = {
      {"Food ;", "Food", kFood, 3, ""},
      {"( Food ;", "Food", kFood, 3, ""},
      {"Food + Food ;", "TEMP", kFood, 3, ""},
      {"Food - Food ;", "TEMP", kFood, 0, ""},
      {"Food + Food - Food ;", "TEMP", kFood, 3, ""},
      {"Food * ( Food - Food ) ;",
       "TEMP",
       {"Breakfast", "Lunch", "Dinner", "Breakfast", "Lunch", "Dinner"},
       0,
       ""},
      // After "(" a word is taken as a relation name.
      {"Food - ( Food + ( select ( Lunch == \"Pizza\" ) Food ) ) ;", "TEMP", kFood, 0,
       std::string(msg::kRelationMissing)},
      {"select ( Breakfast == \"Waffles\" ) Food ;", "Food", kFood, 1, ""},
      {"select ( Breakfast == \"Waffles\" ) ( Food * Food ) ;",
       "TEMP",
       {"Breakfast", "Lunch", "Dinner", "Breakfast", "Lunch", "Dinner"},
       3,
       ""},
      {"select Food ;", "TEMP", {}, 0, ""},
      {"project ( Dinner , Lunch ) Food ;", "Food Projection", {"Dinner", "Lunch"}, 3, ""},
      {"project ( Breakfast ) ( Food + Food ) ;", "TEMP Projection", {"Breakfast"}, 3, ""},
      {"rename ( a b c ) ( select ( Breakfast == \"Waffles\" ) Food ) ;",
       "Food",
       {"a", "b", "c"},
       1,
       ""},
      {"rename ( a , b , c ) ( Food ) ;", "Food", {"a", "b", "c"}, 3, ""},
      {"Nope ;", "TEMP", {}, 0, ""},
      {"Food + Nope ;", "TEMP", {}, 0, ""},
      {"( Nope + Food ;", "TEMP", kFood, 3, std::string(msg::kRelationMissing)},
      {"Food + project ( Lunch ) Food ;", "TEMP", {}, 0, ""},
      {"( Food + project ( Lunch ) Food ;", "TEMP", {}, 0, ""},
      {"Food + ( project ( Lunch ) Food ) ;", "TEMP", kFood, 3, std::string(msg::kRelationMissing)},
  };
  DBEngine engine;
  addSampleRelation(engine);
  const std::vector<Relation> catalogue = engine.getRelations();
  CaptureStdout out;
  for (const Case& c : cases) {
    TokenList tokens = tokenize(c.tokens);
    // The copy shows that expression() consumes no tokens of the caller's list.
    const TokenList before = tokens;
    Relation value = expression(tokens, engine).second;
    EXPECT_EQ(out.take(), c.output) << c.tokens;
    EXPECT_EQ(value.getTableName(), c.name) << c.tokens;
    EXPECT_EQ(value.getAttributeNames(), c.attributes) << c.tokens;
    EXPECT_EQ(value.getRowCount(), c.rows) << c.tokens;
    EXPECT_EQ(tokens, before) << c.tokens;
    EXPECT_FALSE(engine.halted()) << c.tokens;
  }
  EXPECT_EQ(engine.getRelations(), catalogue);  // only a rename of a stored name changes it
}

// The operand decides: rename of a bare Food changes the stored relation, while rename ( a , b , c
// ) ( Food ) in the table above changes only the value.
TEST(ExpressionTest, RenameOfAStoredNameRenamesTheStoredRelation) {
  DBEngine engine;
  addSampleRelation(engine);
  Relation value = expression(tokenize("rename ( a , b , c ) Food ;"), engine).second;
  EXPECT_EQ(value.getAttributeNames(), (Names{"a", "b", "c"}));
  EXPECT_EQ(engine.getTableFromName("Food").getAttributeNames(), (Names{"a", "b", "c"}));
}

TEST(ExpressionTest, AnEmptyCatalogueGivesTheEmptyFallback) {
  DBEngine engine;
  CaptureStdout out;
  // Both operands are unknown, yet only one message is expected. With no stored relation to stand
  // in, the value is an empty TEMP.
  Relation value = expression(tokenize("( Nope + Nope ;"), engine).second;
  EXPECT_EQ(out.take(), msg::kRelationMissing);
  EXPECT_EQ(value.getTableName(), "TEMP");
  EXPECT_EQ(value.getSize(), 0);
}

// Each text ends where a bracket, an operand or a list is still open. The reader must notice the
// end of the tokens at each of these places instead of reading past it.
TEST(ExpressionTest, FormsCutOffAtTheEndAreAbandoned) {
  const char* cases[] = {
      "select ( Breakfast == \"Waffles\" ;",
      "select ( Breakfast == \"Waffles\" )",
      "select ( Breakfast == ) Food ;",
      "project ( Breakfast ;",
      "rename ( a b c ;",
      "rename ( a , b ,",
      "rename ( a b c )",
      "select",
      "project",
      "(",
      "Food +",
      "Food + ( Food +",
  };
  DBEngine engine;
  addSampleRelation(engine);
  // Lets endHalt() return the status of each case, which also readies the engine for the next one.
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  const std::vector<Relation> catalogue = engine.getRelations();
  CaptureStdout out;
  for (const char* c : cases) {
    expression(tokenize(c), engine);
    EXPECT_EQ(out.take(), msg::kSyntaxError) << c;
    EXPECT_EQ(engine.endHalt(), DBEngine::kAbandonStatement) << c;
  }
  EXPECT_EQ(engine.getRelations(), catalogue);
}

// Repeats only the opening part and closes nothing: two levels of "( Food + " give "( Food + (
// Food + Food ;". That is enough because a missing ")" after an operand is accepted.
std::string nested(const std::string& open, int levels, const std::string& innermost) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  return text + innermost;
}

// Both recursive forms: operands in parentheses, and rename operands. Each
// "(" opens one level; a rename's operand is one level more than its rename.
TEST(ExpressionTest, NestingIsBoundedAtAThousandLevels) {
  struct Case {
    std::string open;
    std::string innermost;
    int deepestAllowed;
  } cases[] = {{"( Food + ", "Food ;", 1000}, {"rename ( x y z ) ( ", "Food ;", 999}};
  DBEngine engine;
  addSampleRelation(engine);
  CaptureStdout out;
  for (const Case& c : cases) {
    Relation value =
        expression(tokenize(nested(c.open, c.deepestAllowed, c.innermost)), engine).second;
    EXPECT_EQ(out.take(), "") << c.open;
    EXPECT_FALSE(engine.halted()) << c.open;
    // The count stays at 3 however many unions are nested, as a union adds no row that is already
    // there.
    EXPECT_EQ(value.getRowCount(), 3) << c.open;
    expression(tokenize(nested(c.open, c.deepestAllowed + 1, c.innermost)), engine);
    EXPECT_EQ(out.take(), msg::kNestingTooDeep) << c.open;
    EXPECT_EQ(engine.endHalt(), DBEngine::kAbandonStatement) << c.open;
    // The depth must be back at 0 after a refusal too, or the next case would start with fewer
    // levels left.
    EXPECT_EQ(interpreterState(engine).expressionDepth, 0);
  }
}

// Under a small stack limit nesting stops before the stack runs out, however
// few levels that allows: the statement is abandoned, the process lives.
TEST(ExpressionTest, NestingStopsBeforeTheStackRunsOut) {
  // The lowered stack limit must not reach the other tests, so it is set in a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    // Sets 1 MiB. Only the soft limit changes, which a process may lower without special rights.
    limit.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_STACK, &limit);
    DBEngine engine;
    addSampleRelation(engine);
    CaptureStdout out;
    // The test above accepts 1000 levels of this form, so a refusal here can only come from the
    // check on the stack, not from the count.
    expression(tokenize(nested("( Food + ", 1000, "Food ;")), engine);
    // _exit leaves at once, without running the test program's exit handlers a second time in the
    // child. The status carries the verdict to the parent.
    _exit(out.take() == msg::kNestingTooDeep && engine.halted() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a stack overflow ends by a signal, so WIFEXITED is false and the test fails
  // without taking the test program down.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
