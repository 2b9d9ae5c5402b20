// Grouping: the rows are numbered by group once (a hash of the named cells),
// then each aggregate folds its column into one accumulator per group, column
// by column, so that a pass touches one column and the accumulators only.
#include "engine/Grouping.h"

#include <charconv>
#include <optional>

#include "engine/EngineMessages.h"
#include "engine/Refusal.h"
#include "engine/Gather.h"
#include "engine/IntegerCell.h"
#include "engine/RowGroups.h"

namespace {
struct Groups {
  std::vector<std::uint32_t> ofRows;     // the group of each row
  std::vector<std::uint32_t> firstRows;  // the first row of each group, with names
  std::size_t count = 0;
};

Groups groupsOf(const Relation& relation, const std::vector<std::string>& names, unsigned threads) {
  if (names.empty()) return {std::vector<std::uint32_t>(static_cast<std::size_t>(relation.getRowCount()), 0), {}, 1};
  KeyColumns columns;
  for (const std::string& name : names) columns.push_back(static_cast<std::size_t>(relation.attributeIndex(name)));
  RowGroups grouped(relation, columns, 1024, threads);
  return {grouped.ofRows(), grouped.firstRowOfGroups(), grouped.groupCount()};
}

// The first reason to refuse the request, or "".
std::string requestProblem(const Relation& relation, const std::vector<std::string>& names,
                           const std::vector<Aggregate>& aggregates) {
  std::vector<std::string> resultNames;
  for (const std::string& name : names) {
    if (!relation.isAttribute(name)) return msg::groupNoColumn(name);
    resultNames.push_back(name);
  }
  for (const Aggregate& aggregate : aggregates) {
    resultNames.push_back(aggregate.name);
    if (aggregate.function == AggregateFunction::CountRows) continue;
    int column = relation.attributeIndex(aggregate.column);
    if (column < 0) return msg::groupNoColumn(aggregate.column);
    const Attribute& attribute = relation.getAttributes()[static_cast<std::size_t>(column)];
    bool numeric = aggregate.function == AggregateFunction::Sum || aggregate.function == AggregateFunction::Avg;
    if (numeric && !isIntegerColumn(attribute)) {
      return msg::aggregateNeedsInteger(aggregateWord(aggregate.function), attribute.getName(), attribute.typeLine());
    }
  }
  for (std::size_t i = 0; i < resultNames.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (resultNames[i] == resultNames[j]) return msg::duplicateResultColumn("group", resultNames[i]);
    }
  }
  return {};
}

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
  std::vector<std::int64_t> counts(groups.count, 0);
  for (std::uint32_t group : groups.ofRows) ++counts[group];
  return counts;
}

Attribute countColumn(const std::string& name, const Groups& groups) {
  Attribute column = integerColumn(name);
  for (std::int64_t count : rowCounts(groups)) appendInteger(column.getCells(), count);
  return column;
}

// Every cell of an INTEGER column as a number; nullopt after setting `problem`.
std::optional<std::vector<std::int64_t>> readColumn(const Attribute& source, std::string& problem) {
  std::vector<std::int64_t> values(source.getCells().size());
  for (std::size_t row = 0; row < values.size(); ++row) {
    std::optional<std::int64_t> value = readIntegerCell(source.getCells()[row]);
    if (!value) {
      problem = msg::cellNotInteger("group", source.getName(), source.getCells()[row]);
      return std::nullopt;
    }
    values[row] = *value;
  }
  return values;
}

Attribute sumColumn(const std::string& name, const Attribute& source, const Groups& groups, std::string& problem) {
  Attribute column = integerColumn(name);
  std::optional<std::vector<std::int64_t>> values = readColumn(source, problem);
  if (!values) return column;
  std::vector<std::int64_t> sums(groups.count, 0);
  for (std::size_t row = 0; row < values->size(); ++row) {
    std::int64_t& sum = sums[groups.ofRows[row]];
    if (__builtin_add_overflow(sum, (*values)[row], &sum)) {
      problem = msg::sumOverflow(source.getName());
      return column;
    }
  }
  for (std::int64_t sum : sums) appendInteger(column.getCells(), sum);
  return column;
}

// The mean's sum is kept in 128 bits: the mean of 64-bit values always fits
// even where their sum does not.
Attribute avgColumn(const std::string& name, const Attribute& source, const Groups& groups, std::string& problem) {
  Attribute column = integerColumn(name);
  std::optional<std::vector<std::int64_t>> values = readColumn(source, problem);
  if (!values) return column;
  std::vector<__int128> sums(groups.count, 0);
  for (std::size_t row = 0; row < values->size(); ++row) sums[groups.ofRows[row]] += (*values)[row];
  std::vector<std::int64_t> counts = rowCounts(groups);
  for (std::size_t group = 0; group < groups.count; ++group) {
    if (counts[group] == 0) {
      column.getCells().append("");
    } else {
      appendInteger(column.getCells(), sums[group] / counts[group]);
    }
  }
  return column;
}

// The row of each group's least (or greatest) cell, the first of equals;
// `before(a, b)` says whether row a's cell comes before row b's.
template <typename Before>
std::vector<std::int64_t> extremeRows(const Groups& groups, Before before) {
  std::vector<std::int64_t> best(groups.count, -1);
  for (std::size_t row = 0; row < groups.ofRows.size(); ++row) {
    std::int64_t& current = best[groups.ofRows[row]];
    if (current < 0 || before(row, static_cast<std::size_t>(current))) current = static_cast<std::int64_t>(row);
  }
  return best;
}

Attribute extremeColumn(const Aggregate& aggregate, const Attribute& source, const Groups& groups,
                        std::string& problem) {
  Attribute column(aggregate.name, source.getType(), false, source.getTypeSize());
  bool least = aggregate.function == AggregateFunction::Min;
  std::vector<std::int64_t> best;
  if (isIntegerColumn(source)) {
    std::optional<std::vector<std::int64_t>> values = readColumn(source, problem);
    if (!values) return column;
    const std::vector<std::int64_t>& v = *values;
    best = extremeRows(groups, [&](std::size_t a, std::size_t b) { return least ? v[a] < v[b] : v[a] > v[b]; });
  } else {
    const CellColumn& cells = source.getCells();
    best = extremeRows(groups, [&](std::size_t a, std::size_t b) { return least ? cells[a] < cells[b] : cells[a] > cells[b]; });
  }
  for (std::int64_t row : best) column.getCells().append(row < 0 ? std::string_view() : source.getCells()[static_cast<std::size_t>(row)]);
  return column;
}

Attribute aggregateColumn(const Aggregate& aggregate, const Relation& relation, const Groups& groups,
                          std::string& problem) {
  if (aggregate.function == AggregateFunction::CountRows) return countColumn(aggregate.name, groups);
  const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(aggregate.column))];
  switch (aggregate.function) {
    case AggregateFunction::Sum:
      return sumColumn(aggregate.name, source, groups, problem);
    case AggregateFunction::Avg:
      return avgColumn(aggregate.name, source, groups, problem);
    case AggregateFunction::Min:
    case AggregateFunction::Max:
      return extremeColumn(aggregate, source, groups, problem);
    default:
      return countColumn(aggregate.name, groups);
  }
}

}  // namespace

std::string_view aggregateWord(AggregateFunction function) {
  switch (function) {
    case AggregateFunction::CountRows:
    case AggregateFunction::Count:
      return "count";
    case AggregateFunction::Sum:
      return "sum";
    case AggregateFunction::Min:
      return "min";
    case AggregateFunction::Max:
      return "max";
    case AggregateFunction::Avg:
      return "avg";
  }
  return "";
}

Relation groupRows(const Relation& relation, const std::vector<std::string>& names,
                   const std::vector<Aggregate>& aggregates, DBEngine& engine) {
  std::string problem = requestProblem(relation, names, aggregates);
  if (!problem.empty()) return refuseOperands(problem, engine);
  Groups groups = groupsOf(relation, names, engine.settings().threads);
  Relation grouped("TEMP");
  for (const std::string& name : names) {
    const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(name))];
    grouped.mutableAttributes().push_back(gatherColumn(source, groups.firstRows));
  }
  for (const Aggregate& aggregate : aggregates) {
    grouped.mutableAttributes().push_back(aggregateColumn(aggregate, relation, groups, problem));
    if (!problem.empty()) return refuseOperands(problem, engine);
  }
  return grouped;
}
