#include "engine/Aggregates.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "engine/CellAt.h"
#include "engine/EngineMessages.h"
#include "engine/FoldByGroup.h"
#include "engine/IntegerCell.h"

namespace {
Attribute integerColumn(const std::string& name) { return Attribute(name, "INTEGER", false, 0); }

void appendInteger(CellColumn& cells, __int128 value) {
  char text[48];
  char* end = text + sizeof text;
  char* at = end;
  bool negative = value < 0;
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  do {
    *--at = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--at = '-';
  cells.append(std::string_view(at, static_cast<std::size_t>(end - at)));
}

std::vector<std::int64_t> rowCounts(const Groups& groups) {
  if (!groups.sizes.empty()) return std::vector<std::int64_t>(groups.sizes.begin(), groups.sizes.end());
  return foldByGroup<std::int64_t>(
      groups.ofRows.view(), groups.count, groups.threads, 0, [](std::int64_t& count, std::size_t) { ++count; },
      [](std::int64_t& into, std::int64_t from) { into += from; });
}

Attribute countColumn(const std::string& name, const Groups& groups) {
  Attribute column = integerColumn(name);
  for (std::int64_t count : rowCounts(groups)) appendInteger(column.getCells(), count);
  return column;
}

// Sums and counts in 128 bits: no sum of fewer than 2^64 values of 64 bits
// overflows them, so a sum is refused only when its total does not fit, in
// whatever order its values come.
struct Total {
  __int128 sum = 0;
  std::int64_t count = 0;
};

// Sums and counts by group: of the numbers read once when other aggregates
// read the column too, else of each cell read as it is folded, in one pass
// (the first cell that cannot be read, in row order whatever the threads,
// is the one reported).
std::optional<std::vector<Total>> groupTotals(const Attribute& source, const Groups& groups, ReadIntegers& integers,
                                              std::string& problem) {
  auto combine = [](Total& into, const Total& from) {
    into.sum += from.sum;
    into.count += from.count;
  };
  if (integers.shared(source)) {
    const UnsetArray<std::int64_t>* values = integers.of(source, groups, problem);
    if (values == nullptr) return std::nullopt;
    return foldByGroup<Total>(
        groups.ofRows.view(), groups.count, groups.threads, Total{},
        [values](Total& total, std::size_t row) {
          total.sum += (*values)[row];
          ++total.count;
        },
        combine);
  }
  const CellColumn& cells = source.getCells();
  std::atomic<std::size_t> firstBad{SIZE_MAX};
  std::vector<Total> totals = foldByGroup<Total>(
      groups.ofRows.view(), groups.count, groups.threads, Total{},
      [&](Total& total, std::size_t row) {
        std::int64_t value = 0;
        if (!readIntegerCellInto(cellAt(cells, row), value)) {
          std::size_t seen = firstBad.load(std::memory_order_relaxed);
          while (row < seen && !firstBad.compare_exchange_weak(seen, row, std::memory_order_relaxed)) {
          }
          return;
        }
        total.sum += value;
        ++total.count;
      },
      combine);
  if (firstBad == SIZE_MAX) return totals;
  problem = msg::cellNotInteger("group", source.getName(), cellAt(cells, firstBad));
  return std::nullopt;
}

Attribute sumColumn(const std::string& name, const Attribute& source, const Groups& groups, ReadIntegers& integers,
                    std::string& problem) {
  Attribute column = integerColumn(name);
  std::optional<std::vector<Total>> totals = groupTotals(source, groups, integers, problem);
  if (!totals) return column;
  for (const Total& total : *totals) {
    if (total.sum > INT64_MAX || total.sum < INT64_MIN) {
      problem = msg::sumOverflow(source.getName());
      return column;
    }
    appendInteger(column.getCells(), total.sum);
  }
  return column;
}

Attribute avgColumn(const std::string& name, const Attribute& source, const Groups& groups, ReadIntegers& integers,
                    std::string& problem) {
  Attribute column = integerColumn(name);
  std::optional<std::vector<Total>> totals = groupTotals(source, groups, integers, problem);
  if (!totals) return column;
  for (const Total& total : *totals) {
    if (total.count == 0) {
      column.getCells().append("");
    } else {
      appendInteger(column.getCells(), total.sum / total.count);
    }
  }
  return column;
}

// The row of each group's least (or greatest) cell, the first of equals;
// `before(a, b)` says whether row a's cell comes before row b's.
template <typename Before>
std::vector<std::int64_t> extremeRows(const Groups& groups, const Before& before) {
  auto better = [&](std::int64_t candidate, std::int64_t current) {
    return candidate >= 0 && (current < 0 || before(static_cast<std::size_t>(candidate), static_cast<std::size_t>(current)));
  };
  return foldByGroup<std::int64_t>(
      groups.ofRows.view(), groups.count, groups.threads, -1,
      [&](std::int64_t& best, std::size_t row) {
        if (better(static_cast<std::int64_t>(row), best)) best = static_cast<std::int64_t>(row);
      },
      [&](std::int64_t& into, std::int64_t from) {
        if (better(from, into)) into = from;
      });
}

Attribute extremeColumn(const Aggregate& aggregate, const Attribute& source, const Groups& groups,
                        ReadIntegers& integers, std::string& problem) {
  Attribute column(aggregate.name, source.getType(), false, source.getTypeSize());
  bool least = aggregate.function == AggregateFunction::Min;
  std::vector<std::int64_t> best;
  if (source.isInteger()) {
    const UnsetArray<std::int64_t>* values = integers.of(source, groups, problem);
    if (values == nullptr) return column;
    const UnsetArray<std::int64_t>& v = *values;
    best = extremeRows(groups, [&](std::size_t a, std::size_t b) { return least ? v[a] < v[b] : v[a] > v[b]; });
  } else {
    const CellColumn& cells = source.getCells();
    best = extremeRows(groups, [&](std::size_t a, std::size_t b) { return least ? cells[a] < cells[b] : cells[a] > cells[b]; });
  }
  for (std::int64_t row : best) column.getCells().append(row < 0 ? std::string_view() : source.getCells()[static_cast<std::size_t>(row)]);
  return column;
}

}  // namespace

ReadIntegers::ReadIntegers(const Relation& relation, const std::vector<Aggregate>& aggregates) {
  std::vector<const Attribute*> readers;
  for (const Aggregate& aggregate : aggregates) {
    if (aggregate.function == AggregateFunction::CountRows || aggregate.function == AggregateFunction::Count) continue;
    int column = relation.attributeIndex(aggregate.column);
    if (column < 0) continue;
    const Attribute* source = &relation.getAttributes()[static_cast<std::size_t>(column)];
    if (std::find(readers.begin(), readers.end(), source) != readers.end()) sharedColumns.push_back(source);
    readers.push_back(source);
  }
}

bool ReadIntegers::shared(const Attribute& source) const {
  return std::find(sharedColumns.begin(), sharedColumns.end(), &source) != sharedColumns.end();
}

const UnsetArray<std::int64_t>* ReadIntegers::of(const Attribute& source, const Groups& groups, std::string& problem) {
  for (const auto& [column, values] : read) {
    if (column == &source) return &values;
  }
  const CellColumn& cells = source.getCells();
  std::size_t rows = groups.ofRows.size();
  UnsetArray<std::int64_t> values(rows);
  RowRuns runs = RowRuns::ofPass(rows, groups.threads);
  std::vector<std::size_t> firstBad(runs.count(), SIZE_MAX);
  runTasks(groups.threads, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (readIntegerCellInto(cellAt(cells, row), values[row])) continue;
      firstBad[run] = row;
      return;
    }
  });
  for (std::size_t bad : firstBad) {
    if (bad == SIZE_MAX) continue;
    problem = msg::cellNotInteger("group", source.getName(), cellAt(cells, bad));
    return nullptr;
  }
  read.emplace_back(&source, std::move(values));
  return &read.back().second;
}

Attribute aggregateColumn(const Aggregate& aggregate, const Relation& relation, const Groups& groups,
                          ReadIntegers& integers, std::string& problem) {
  if (aggregate.function == AggregateFunction::CountRows) return countColumn(aggregate.name, groups);
  const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(aggregate.column))];
  switch (aggregate.function) {
    case AggregateFunction::Sum:
      return sumColumn(aggregate.name, source, groups, integers, problem);
    case AggregateFunction::Avg:
      return avgColumn(aggregate.name, source, groups, integers, problem);
    case AggregateFunction::Min:
    case AggregateFunction::Max:
      return extremeColumn(aggregate, source, groups, integers, problem);
    default:
      return countColumn(aggregate.name, groups);
  }
}

