/*
 * Tests one comparison against a list of row numbers and returns those that pass, in the order
 * given. filterRows finds the left column and settles the cases where no row can be tested, either
 * keeping every row or halting the run. Otherwise rowsHolding picks a test suited to the operator
 * and the right operand, and rowsPassing spreads it over the worker threads. Equality compares
 * bytes, so 07 and 7 differ, while orderings compare the numbers that leadingInteger reads.
 */
#include "language/Comparison.h"

#include <algorithm>
#include <iostream>

#include "engine/CellAt.h"
#include "engine/ShortWord.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

#include "language/ConditionDiagnostics.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"
#include "language/LanguageMessages.h"

namespace {
enum class Operator { Equal, NotEqual, GreaterEqual, LessEqual, Greater, Less, Unknown };

Operator operatorOf(std::string_view token) {
  if (token == "==") return Operator::Equal;
  if (token == "!=") return Operator::NotEqual;
  if (token == ">=") return Operator::GreaterEqual;
  if (token == "<=") return Operator::LessEqual;
  if (token == ">") return Operator::Greater;
  if (token == "<") return Operator::Less;
  return Operator::Unknown;
}

// Unknown would count as an ordering too; filterRows returns before it asks this of an unknown
// operator.
bool isOrdering(Operator op) { return op != Operator::Equal && op != Operator::NotEqual; }

// A missing column (negative index) counts as not INTEGER, so an ordering on it halts the run
// instead of keeping all rows.
bool isIntegerColumn(const Relation& relation, int index) {
  return index >= 0 &&
         relation.getAttributes()[static_cast<std::size_t>(index)].isInteger();
}

bool ordered(Operator op, std::int32_t left, std::int32_t right) {
  switch (op) {
    case Operator::GreaterEqual:
      return left >= right;
    case Operator::LessEqual:
      return left <= right;
    case Operator::Greater:
      return left > right;
    // Stands for Less alone: the callers send equality and unknown operators elsewhere.
    default:
      return left < right;
  }
}

// Values that are not integers satisfy no ordering comparison.
bool holds(Operator op, std::string_view left, std::string_view right) {
  if (op == Operator::Equal) return left == right;
  if (op == Operator::NotEqual) return left != right;
  std::optional<std::int32_t> l = leadingInteger(left);
  std::optional<std::int32_t> r = leadingInteger(right);
  return l && r && ordered(op, *l, *r);
}

// The rows of `rows` that pass `test`, in order: runs of them tested on up to
// `workers` threads, each into a list of its own, joined in run order.
template <typename Test>
std::vector<std::uint32_t> rowsPassing(TestedRows rows, Workers workers, const Test& test) {
  RowRuns runs = RowRuns::ofPass(rows.size(), workers);
  // Each run appends only to its own list, so the threads need no lock, and joining the lists in
  // run order keeps the order of the rows.
  std::vector<std::vector<std::uint32_t>> passed(runs.count());
  runTasks(workers, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t index = runs.begin(run); index < runs.end(run); ++index) {
      if (test(rows[index])) passed[run].push_back(rows[index]);
    }
  });
  // A single run's list is handed over whole; the explicit move is needed because an element of a
  // local vector would otherwise be copied.
  if (passed.size() == 1) return std::move(passed[0]);
  std::size_t total = 0;
  for (const std::vector<std::uint32_t>& run : passed) total += run.size();
  std::vector<std::uint32_t> kept;
  kept.reserve(total);
  for (const std::vector<std::uint32_t>& run : passed) kept.insert(kept.end(), run.begin(), run.end());
  return kept;
}

// Cells are read from the columns directly, as Attribute::cell reads them
// ("" past a column's end); a literal is read as an integer once.
std::vector<std::uint32_t> rowsHolding(Operator op, const Comparison& comparison, const Attribute& left,
                                       const Relation& relation, TestedRows rows, Workers workers) {
  const CellColumn& leftCells = left.getCells();
  if (comparison.rightKind == RightOperand::Attribute) {
    const CellColumn& rightCells = relation.getAttributes()[static_cast<std::size_t>(comparison.rightIndex)].getCells();
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      CellText a = cellAt(leftCells, row);
      CellText b = cellAt(rightCells, row);
      return holds(op, a, b);
    });
  }
  std::string_view literal = comparison.literal;
  if (!isOrdering(op)) {
    bool equal = op == Operator::Equal;
    if (literal.size() > kShortWordBytes) {
      return rowsPassing(rows, workers, [&](std::uint32_t row) { return (cellAt(leftCells, row) == literal) == equal; });
    }
    // A short literal is compared as a word, without a call a row.
    std::uint64_t word = shortWord(literal);
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      CellText cell = cellAt(leftCells, row);
      // The sizes must be compared as well, since words of different lengths can coincide: "a" and
      // "aaa" both give 0x616161.
      return (cell.size() == literal.size() && shortWord(cell) == word) == equal;
    });
  }
  std::optional<std::int32_t> bound = leadingInteger(literal);
  // No cell can be ordered against a literal that is not an integer, so no row passes.
  if (!bound) return {};
  return rowsPassing(rows, workers, [&](std::uint32_t row) {
    CellText cell = cellAt(leftCells, row);
    std::optional<std::int32_t> value = leadingInteger(cell);
    // A cell without a readable integer, an empty one for instance, fails every ordering.
    return value && ordered(op, *value, *bound);
  });
}
}  // namespace

std::optional<std::vector<std::uint32_t>> filterRows(const Comparison& comparison,
                                                     const Relation& relation,
                                                     TestedRows rows, DBEngine& engine) {
  int leftIndex = relation.attributeIndex(comparison.left);
  // Only a message: the run goes on, and a missing left column then keeps all rows, unless an
  // ordering operator halts below.
  if (leftIndex < 0) std::cout << msg::kAttributeMissing;
  auto all = [rows] {
    std::vector<std::uint32_t> every(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) every[index] = rows[index];
    return every;
  };
  Operator op = operatorOf(comparison.op);
  if (engine.diagnosing()) diagnoseComparison(comparison, relation, op == Operator::Unknown, engine);
  // Comes before the type check, so a comparison with no right operand or an unknown operator
  // keeps all rows and never halts.
  if (comparison.rightKind == RightOperand::None || op == Operator::Unknown) return all();
  bool rightIsColumn = comparison.rightKind == RightOperand::Attribute;
  if (isOrdering(op) && (!isIntegerColumn(relation, leftIndex) ||
                         (rightIsColumn && !isIntegerColumn(relation, comparison.rightIndex)))) {
    if (engine.diagnosing()) diagnoseOrdering(comparison, relation, engine);
    std::cout << msg::kNotInteger;
    engine.haltRun(1);
    // Nullopt tells the caller that the run was halted, which an empty list, meaning that no row
    // passed, would not.
    return std::nullopt;
  }
  if (leftIndex < 0) return all();
  const Attribute& left = relation.getAttributes()[static_cast<std::size_t>(leftIndex)];
  return rowsHolding(op, comparison, left, relation, rows, engine.workers());
}

// Looks at the left name, the operator and the right side in that order and returns the first that
// keeps rows from being tested; an empty view means the comparison can be tested.
std::string_view untestedPart(const Comparison& comparison, const Relation& relation) {
  if (!relation.isAttribute(comparison.left)) return comparison.left;
  if (operatorOf(comparison.op) == Operator::Unknown) return comparison.op;
  if (comparison.rightKind == RightOperand::None) return comparison.right;
  return {};
}

// Reads white space, one optional sign and then digits, ignoring what follows: " -42x" gives -42,
// while "+" and "x1" give nullopt.
std::optional<std::int32_t> leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::int64_t magnitude = 0;
  std::size_t firstDigit = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked at each digit, so a long run of digits cannot overflow the 64-bit magnitude. Exactly
    // 2^31 is let through because -2147483648 is a valid result.
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  if (i == firstDigit) return std::nullopt;
  std::int64_t value = negative ? -magnitude : magnitude;
  // Turns away the one value the loop let through for the minus sign's sake: 2147483648 without a
  // minus.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}
