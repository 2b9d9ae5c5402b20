/*
 * Evaluates a condition tree by passing lists of row positions from one node to the next. Each
 * comparison or NULL test becomes a small test of one row, which rowsPassing runs over the
 * candidate rows on the worker threads. And narrows the list from child to child, while Or tests
 * what is still left out and merges it in. Every step returns its positions in ascending order
 * without repeats; the set operations of Or depend on that, so a new kind of step must keep it.
 */
#include "plan/RowFilter.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/CellAt.h"
#include "plan/NumberCell.h"
#include "storage/NullCell.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {

// The rows a step tests: all rows of the relation, or a list of them.
struct Rows {
  // Borrowed, so the vector must outlive the step that reads it. When it is set, count is ignored,
  // which is why lists are passed with a count of 0.
  const std::vector<std::uint32_t>* list = nullptr;
  std::size_t count = 0;
  std::size_t size() const { return list != nullptr ? list->size() : count; }
  std::uint32_t operator[](std::size_t i) const {
    return list != nullptr ? (*list)[i] : static_cast<std::uint32_t>(i);
  }
};

template <typename T>
bool ordered(CompareOp op, const T& left, const T& right) {
  switch (op) {
    case CompareOp::Equal: return left == right;
    case CompareOp::NotEqual: return left != right;
    case CompareOp::Less: return left < right;
    case CompareOp::LessEqual: return left <= right;
    case CompareOp::Greater: return left > right;
    default: return left >= right;
  }
}

// The operator to use once the two sides are swapped: 5 < x becomes x > 5. Equality and inequality
// read the same both ways.
CompareOp mirrored(CompareOp op) {
  switch (op) {
    case CompareOp::Less: return CompareOp::Greater;
    case CompareOp::LessEqual: return CompareOp::GreaterEqual;
    case CompareOp::Greater: return CompareOp::Less;
    case CompareOp::GreaterEqual: return CompareOp::LessEqual;
    default: return op;
  }
}

// The test is called from several threads at once, so it must not change anything shared. Each run
// writes to its own vector, which needs no lock, and joining the vectors in run order keeps the
// rows ascending whichever run finishes first.
template <typename Test>
std::vector<std::uint32_t> rowsPassing(Rows rows, Workers workers, const Test& test) {
  RowRuns runs = RowRuns::ofPass(rows.size(), workers);
  std::vector<std::vector<std::uint32_t>> passed(runs.count());
  runTasks(workers, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
      if (test(rows[i])) passed[run].push_back(rows[i]);
    }
  });
  if (passed.size() == 1) return std::move(passed[0]);
  std::size_t total = 0;
  for (const auto& run : passed) total += run.size();
  std::vector<std::uint32_t> kept;
  kept.reserve(total);
  for (const auto& run : passed) kept.insert(kept.end(), run.begin(), run.end());
  return kept;
}

// Returns false when no number could be read from the cell; callers then drop the row without
// looking at the value.
bool readConditionAt(const CellColumn& cells, std::size_t row, bool decimal, std::int64_t& value) {
  return readNumberAt(cells, row, value,
                      [decimal](std::string_view text, std::int64_t& read) { return readConditionNumber(text, decimal, read); });
}

const CellColumn& cellsOf(const Relation& relation, std::size_t column) {
  return relation.getAttributes()[column].getCells();
}

std::vector<std::uint32_t> comparedToConstant(CompareOp op, const CellColumn& cells, const BoundOperand& column,
                                              const BoundOperand& constant, bool numeric, Rows rows,
                                              Workers workers) {
  if (numeric) {
    std::int64_t bound = constant.integer;
    // Equal scales let the stored integers be compared directly: at scale 2, 150 < 200 settles
    // 1.50 < 2.00. Otherwise 2 at scale 0 and 150 at scale 2 must go through compareScaled, as the
    // bare integers would order them wrongly.
    if (column.scale == constant.scale) {
      return rowsPassing(rows, workers, [&](std::uint32_t row) {
        std::int64_t value = 0;
        return readConditionAt(cells, row, column.decimal, value) && ordered(op, value, bound);
      });
    }
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      std::int64_t value = 0;
      return readConditionAt(cells, row, column.decimal, value) &&
             holds(op, compareScaled(value, column.scale, bound, constant.scale));
    });
  }
  std::string_view literal = constant.text;
  return rowsPassing(rows, workers, [&](std::uint32_t row) {
    CellText cell = cellAt(cells, row);
    // The NULL test comes first, so a NULL cell fails every operator, != included.
    return !isNullCell(cell) && ordered(op, cell.view(), literal);
  });
}

std::vector<std::uint32_t> columnsCompared(const BoundCondition& comparison, const Relation& relation, Rows rows,
                                           Workers workers) {
  const BoundOperand& left = comparison.left;
  const BoundOperand& right = comparison.right;
  const CellColumn& l = cellsOf(relation, left.column);
  const CellColumn& r = cellsOf(relation, right.column);
  if (comparison.numeric) {
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      std::int64_t a = 0;
      std::int64_t b = 0;
      // If either cell gives no number the row is dropped, whatever the operator.
      return readConditionAt(l, row, left.decimal, a) && readConditionAt(r, row, right.decimal, b) &&
             holds(comparison.op, compareScaled(a, left.scale, b, right.scale));
    });
  }
  return rowsPassing(rows, workers, [&](std::uint32_t row) {
    CellText a = cellAt(l, row);
    CellText b = cellAt(r, row);
    return !isNullCell(a) && !isNullCell(b) && ordered(comparison.op, a, b);
  });
}

std::vector<std::uint32_t> comparisonRows(const BoundCondition& comparison, const Relation& relation,
                                          Rows rows, Workers workers) {
  using Kind = BoundOperand::Kind;
  const BoundOperand& left = comparison.left;
  const BoundOperand& right = comparison.right;
  if (left.kind == Kind::Column && right.kind == Kind::Column) return columnsCompared(comparison, relation, rows, workers);
  if (left.kind == Kind::Column) {
    return comparedToConstant(comparison.op, cellsOf(relation, left.column), left, right, comparison.numeric, rows,
                              workers);
  }
  // Reached with the constant on the left. The right side is taken to be a column here, so a
  // comparison of two constants must not get this far.
  return comparedToConstant(mirrored(comparison.op), cellsOf(relation, right.column), right, left,
                            comparison.numeric, rows, workers);
}

std::vector<std::uint32_t> nullTestRows(const BoundCondition& test, const Relation& relation, Rows rows,
                                        Workers workers) {
  const CellColumn& cells = cellsOf(relation, test.left.column);
  // With negated false this keeps the NULL rows, with negated true the others.
  return rowsPassing(rows, workers,
                     [&](std::uint32_t row) { return isNullAt(cells, row) != test.negated; });
}

// Writes the candidates out as a list, needed where a real vector of positions is called for.
std::vector<std::uint32_t> allOf(Rows rows) {
  std::vector<std::uint32_t> every(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) every[i] = rows[i];
  return every;
}

std::vector<std::uint32_t> evaluate(const BoundCondition& condition, const Relation& relation, Rows rows,
                                    Workers workers) {
  switch (condition.kind) {
    case BoundCondition::Kind::Constant:
      return condition.constant ? allOf(rows) : std::vector<std::uint32_t>();
    case BoundCondition::Kind::Compare:
      return comparisonRows(condition, relation, rows, workers);
    case BoundCondition::Kind::IsNull:
      return nullTestRows(condition, relation, rows, workers);
    case BoundCondition::Kind::And: {
      // An And or Or must have at least one child, as the first is read unchecked.
      std::vector<std::uint32_t> kept = evaluate(condition.children[0], relation, rows, workers);
      for (std::size_t i = 1; i < condition.children.size(); ++i) {
        // The new list is complete before it replaces the one it was read from, so the borrowed
        // pointer stays valid during the call.
        kept = evaluate(condition.children[i], relation, Rows{&kept, 0}, workers);
      }
      return kept;
    }
    default: {  // Or
      std::vector<std::uint32_t> kept = evaluate(condition.children[0], relation, rows, workers);
      for (std::size_t i = 1; i < condition.children.size(); ++i) {
        std::vector<std::uint32_t> untested;
        std::vector<std::uint32_t> every = allOf(rows);
        // Takes the candidates not yet kept; both inputs must be sorted. With rows 0 to 4 and 1, 3
        // kept, 0, 2, 4 are left to test. If the next child keeps 4, the merge gives 1, 3, 4.
        std::set_difference(every.begin(), every.end(), kept.begin(), kept.end(), std::back_inserter(untested));
        std::vector<std::uint32_t> more = evaluate(condition.children[i], relation, Rows{&untested, 0}, workers);
        std::vector<std::uint32_t> merged;
        merged.reserve(kept.size() + more.size());
        // The two lists share no row, so the merge cannot produce a duplicate.
        std::merge(kept.begin(), kept.end(), more.begin(), more.end(), std::back_inserter(merged));
        kept = std::move(merged);
      }
      return kept;
    }
  }
}

}  // namespace

std::vector<std::uint32_t> rowsWhere(const BoundCondition& condition, const Relation& relation,
                                     Workers workers) {
  // Starts with no list, which stands for all rows from 0 up to the row count and saves writing
  // them out.
  Rows all{nullptr, static_cast<std::size_t>(relation.getRowCount())};
  return evaluate(condition, relation, all, workers);
}
