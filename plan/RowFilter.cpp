#include "plan/RowFilter.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/CellAt.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {

// The rows a step tests: all rows of the relation, or a list of them.
struct Rows {
  const std::vector<std::uint32_t>* list = nullptr;
  std::size_t count = 0;
  std::size_t size() const { return list != nullptr ? list->size() : count; }
  std::uint32_t operator[](std::size_t i) const {
    return list != nullptr ? (*list)[i] : static_cast<std::uint32_t>(i);
  }
};

std::optional<std::int64_t> integerOf(std::string_view cell) {
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = cell.data() + cell.size();
  auto [stop, error] = std::from_chars(cell.data(), end, value);
  if (error != std::errc() || stop != end || cell.empty()) return std::nullopt;
  return value;
}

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

CompareOp mirrored(CompareOp op) {
  switch (op) {
    case CompareOp::Less: return CompareOp::Greater;
    case CompareOp::LessEqual: return CompareOp::GreaterEqual;
    case CompareOp::Greater: return CompareOp::Less;
    case CompareOp::GreaterEqual: return CompareOp::LessEqual;
    default: return op;
  }
}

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

const CellColumn& cellsOf(const Relation& relation, std::size_t column) {
  return relation.getAttributes()[column].getCells();
}

std::vector<std::uint32_t> comparedToConstant(CompareOp op, const CellColumn& cells,
                                              const BoundOperand& constant, bool numeric, Rows rows,
                                              Workers workers) {
  if (numeric) {
    std::int64_t bound = constant.integer;
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      std::optional<std::int64_t> value = integerOf(cellAt(cells, row));
      return value && ordered(op, *value, bound);
    });
  }
  std::string_view literal = constant.text;
  return rowsPassing(rows, workers,
                     [&](std::uint32_t row) { return ordered(op, cellAt(cells, row), literal); });
}

std::vector<std::uint32_t> comparisonRows(const BoundCondition& comparison, const Relation& relation,
                                          Rows rows, Workers workers) {
  using Kind = BoundOperand::Kind;
  const BoundOperand& left = comparison.left;
  const BoundOperand& right = comparison.right;
  if (left.kind == Kind::Column && right.kind == Kind::Column) {
    const CellColumn& l = cellsOf(relation, left.column);
    const CellColumn& r = cellsOf(relation, right.column);
    if (comparison.numeric) {
      return rowsPassing(rows, workers, [&](std::uint32_t row) {
        std::optional<std::int64_t> a = integerOf(cellAt(l, row));
        std::optional<std::int64_t> b = integerOf(cellAt(r, row));
        return a && b && ordered(comparison.op, *a, *b);
      });
    }
    return rowsPassing(rows, workers, [&](std::uint32_t row) {
      return ordered(comparison.op, cellAt(l, row), cellAt(r, row));
    });
  }
  if (left.kind == Kind::Column) {
    return comparedToConstant(comparison.op, cellsOf(relation, left.column), right, comparison.numeric, rows,
                              workers);
  }
  return comparedToConstant(mirrored(comparison.op), cellsOf(relation, right.column), left,
                            comparison.numeric, rows, workers);
}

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
    case BoundCondition::Kind::And: {
      std::vector<std::uint32_t> kept = evaluate(condition.children[0], relation, rows, workers);
      for (std::size_t i = 1; i < condition.children.size(); ++i) {
        kept = evaluate(condition.children[i], relation, Rows{&kept, 0}, workers);
      }
      return kept;
    }
    default: {  // Or
      std::vector<std::uint32_t> kept = evaluate(condition.children[0], relation, rows, workers);
      for (std::size_t i = 1; i < condition.children.size(); ++i) {
        std::vector<std::uint32_t> untested;
        std::vector<std::uint32_t> every = allOf(rows);
        std::set_difference(every.begin(), every.end(), kept.begin(), kept.end(), std::back_inserter(untested));
        std::vector<std::uint32_t> more = evaluate(condition.children[i], relation, Rows{&untested, 0}, workers);
        std::vector<std::uint32_t> merged;
        merged.reserve(kept.size() + more.size());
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
  Rows all{nullptr, static_cast<std::size_t>(relation.getRowCount())};
  return evaluate(condition, relation, all, workers);
}
