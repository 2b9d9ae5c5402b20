// The optimiser changes no result: random programs of selects over products,
// joins, outer joins, unions, differences, intersections and the prefix forms, with
// conditions of && || and parentheses over duplicates and empty relations,
// run with the optimiser on and off, must print the same bytes, report the
// same diagnostics and leave the same catalogue and log.
// RELSH_OPTIMISER_RUNS=N runs N programs (a long run); the suite runs a few
// thousand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

class Lines : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override {
    // The column is part of the text, so a diagnostic that moves to another column counts as a
    // difference even when its words are the same.
    text += std::to_string(diagnostic.column) + ": " + diagnostic.text + "\n";
  }
  std::string text;
};

// The shapes an expression can have: R's columns (a INTEGER, b VARCHAR),
// S's (c INTEGER, d VARCHAR), and both side by side.
enum class Shape { R, S, RS };

// Writes random programs that are well formed by construction: an expression is built for a wanted
// shape, and the conditions around it name just the columns of that shape. One random sequence
// runs through successive calls of program, so a program depends on the draws made for those
// before it.
class Programs {
 public:
  explicit Programs(unsigned seed) : random(seed) {}

  std::string program() {
    std::string text;
    text += "CREATE TABLE R (a INTEGER, b VARCHAR(3));CREATE TABLE T (a INTEGER, b VARCHAR(3));";
    text += "CREATE TABLE S (c INTEGER, d VARCHAR(3));\n";
    for (std::string_view name : {"R", "T", "S"}) {
      // A table is empty in about a third of the programs: one fifth from the first draw, and a
      // sixth of the rest from the second. Otherwise it gets 1 to 5 rows.
      std::size_t rows = pick(5) == 0 ? 0 : pick(6);
      for (std::size_t i = 0; i < rows; ++i) {
        text += "INSERT INTO " + std::string(name) + " VALUES FROM (" + integer() + ", " + word() + ");\n";
      }
    }
    for (int i = 0; i < 4; ++i) text += "SHOW " + expression(shapes[pick(3)], 3) + ";\n";
    // X and the rows inserted into R use shape R, since R takes an integer and a word. Both
    // statements change the catalogue, which the test compares as well as the output.
    text += "X <- " + expression(Shape::R, 3) + ";\nSHOW X;\n";
    text += "INSERT INTO R VALUES FROM RELATION " + expression(Shape::R, 2) + ";\nSHOW R;\n";
    return text;
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1: for 0 the upper bound would wrap round. The
  // standard leaves the mapping to the library, so the same seed can give other programs with
  // another standard library.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }
  // Gives -1 to 3. With so few integers and the four words w to z, duplicate rows and matching
  // join values are common.
  std::string integer() { return std::to_string(static_cast<int>(pick(5)) - 1); }
  std::string word() { return "\"" + std::string(1, static_cast<char>('w' + pick(4))) + "\""; }

  std::string column(Shape shape, bool integerColumn) {
    if (shape == Shape::R) return integerColumn ? "a" : "b";
    if (shape == Shape::S) return integerColumn ? "c" : "d";
    return integerColumn ? (pick(2) ? "a" : "c") : (pick(2) ? "b" : "d");
  }

  std::string comparison(Shape shape) {
    static const char* const ops[] = {"==", "!=", "<", "<=", ">", ">="};
    // Decides the kind of both sides at once, so an integer column is compared with an integer and
    // a word column with a word.
    bool integerSide = pick(2) == 0;
    std::string left = column(shape, integerSide);
    std::string right = pick(2) ? column(shape, integerSide) : (integerSide ? integer() : word());
    return left + ops[pick(6)] + right;
  }

  // Each level either stops at one comparison or joins two conditions of the next lower depth, so
  // depth 2 gives at most four comparisons. Half of the joined ones stay without parentheses,
  // which leaves a mix such as x || y && z to the parser's precedence.
  std::string condition(Shape shape, int depth) {
    if (depth == 0 || pick(3) == 0) return comparison(shape);
    std::string joiner = pick(2) ? " && " : " || ";
    std::string text = condition(shape, depth - 1) + joiner + condition(shape, depth - 1);
    return pick(2) ? "(" + text + ")" : text;
  }

  std::string outerJoin() {
    static const char* const words[] = {"leftjoin", "rightjoin", "fulljoin", "⟕", "⟖", "⟗"};
    return words[pick(6)];
  }

  // T has the same columns as R and can stand wherever shape R is wanted, so a union or a
  // difference can meet two different tables.
  std::string leaf(Shape shape) {
    if (shape == Shape::S) return "S";
    if (shape == Shape::R) return pick(2) ? "R" : "T";
    return "(" + leaf(Shape::R) + " * S)";
  }

  // An expression of `shape`, nested at most `depth` forms deep.
  std::string expression(Shape shape, int depth) {
    if (depth == 0) return leaf(shape);
    if (shape == Shape::RS) {
      // A joined shape is made from one side of shape R and one of shape S, so the column names a,
      // b, c and d stay distinct in the result.
      std::string left = expression(Shape::R, depth - 1);
      std::string right = expression(Shape::S, depth - 1);
      // The draw 3 has no case of its own and falls to the default, the bare product.
      switch (pick(6)) {
        case 0: return "select(" + condition(Shape::RS, 2) + ")(" + left + " * " + right + ")";
        case 4: return "select(" + condition(Shape::RS, 2) + ")(" + left + " " + outerJoin() + " (" + condition(Shape::RS, 1) + ") " + right + ")";
        case 5: return "(" + left + " " + outerJoin() + " (" + condition(Shape::RS, 1) + ") " + right + ")";
        case 1: return "(" + left + " join (" + condition(Shape::RS, 1) + ") " + right + ")";
        case 2: return "select(" + condition(Shape::RS, 2) + ") select(" + comparison(Shape::RS) + ")(" + left + "*" + right + ")";
        default: return "(" + left + " * " + right + ")";
      }
    }
    std::string operand = expression(shape, depth - 1);
    // S stops at case 4. Cases 8 to 10 name a and b, which S lacks, and the set operations of 5 to
    // 7 are also kept for R, where T gives a second table.
    switch (pick(shape == Shape::R ? 11 : 5)) {
      case 0: return "select(" + condition(shape, 2) + ") " + operand;
      case 1: return "distinct " + operand;
      case 2: return "sort(" + column(shape, pick(2) == 0) + (pick(2) ? " desc" : "") + ") " + operand;
      case 3: return "select(" + condition(shape, 1) + ")(" + operand + ")";
      case 4: return "(" + operand + " semijoin " + expression(shape, depth - 1) + ")";
      case 5: return "(" + operand + " + " + expression(shape, depth - 1) + ")";
      case 6: return "(" + operand + " - " + expression(shape, depth - 1) + ")";
      case 7: return "(" + operand + " intersect " + expression(shape, depth - 1) + ")";
      case 8: return "rename(a, b) project(a, b) " + operand;
      case 9: {  // a natural outer join on a, with a select over a, b and the NULL-filled d
        std::string test = condition(shape, 1) + (pick(2) ? " || d == " + word() : "");
        // S's columns c and d become a and d, so a is the one name that both sides share for the
        // natural join. The outer project drops d again and gives back shape R.
        std::string other = expression(Shape::S, depth - 1);
        return "project(a, b) select(" + test + ")(" + operand + " " + outerJoin() + " rename(a, d) " + other + ")";
      }
      // The condition may test c and d, which exist below the project and not above it, so a
      // select here cannot simply be moved outside.
      default: return "project(a, b) select(" + condition(Shape::RS, 1) + ")(" + operand + " * S)";
    }
  }

  std::mt19937 random;
  const Shape shapes[3] = {Shape::R, Shape::S, Shape::RS};
};

struct ProgramRun {
  std::string output;
  std::string diagnostics;
  std::vector<Relation> catalogue;
  std::vector<std::string> log;
};

// Runs one program on a fresh engine and gathers what the test compares. The two calls for a
// program differ in the optimise setting alone.
ProgramRun runProgram(const std::string& program, bool optimise) {
  Lines lines;
  DBEngine engine;
  engine.settings().extensions = true;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  engine.settings().displayForm = DisplayForm::Grid;
  // The engine keeps a pointer to lines, which is declared first and so outlives it.
  engine.settings().diagnostics = &lines;
  engine.settings().optimise = optimise;
  CaptureStdout out;
  parse(program, engine);
  return {out.take(), lines.text, engine.getRelations(), engine.getCommands()};
}

std::size_t runCount() {
  const char* runs = std::getenv("RELSH_OPTIMISER_RUNS");
  // Text that does not start with a number reads as 0, and then no program runs.
  return runs != nullptr ? std::strtoul(runs, nullptr, 10) : 2500;
}

// Stops at the first program that differs and prints its whole text. That text is the way to
// repeat a failure, because the seed gives the sequence from its start and not a single program.
TEST(OptimiserDifferential, ProgramsGiveTheSameBytesOptimisedOrNot) {
  Programs programs(20261224);
  std::size_t runs = runCount();
  for (std::size_t i = 0; i < runs; ++i) {
    std::string program = programs.program();
    ProgramRun plain = runProgram(program, false);
    ProgramRun optimised = runProgram(program, true);
    ASSERT_EQ(optimised.output, plain.output) << program;
    ASSERT_EQ(optimised.diagnostics, plain.diagnostics) << program;
    ASSERT_EQ(optimised.catalogue, plain.catalogue) << program;
    ASSERT_EQ(optimised.log, plain.log) << program;
  }
}

}  // namespace
