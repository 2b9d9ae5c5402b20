// Grouping: the request is checked, the rows are numbered by group once (a
// hash of the named cells, RowGroups.h), then each aggregate is computed
// column by column (Aggregates.h).
#include "engine/Grouping.h"

#include <algorithm>
#include <optional>

#include "engine/Aggregates.h"
#include "engine/EngineMessages.h"
#include "engine/Gather.h"
#include "engine/MemoryLimit.h"
#include "engine/Refusal.h"
#include "engine/RowGroups.h"

namespace {
constexpr std::size_t kGroupingBytesByRow = sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t);

// The groups of the rows, or none when memory for them ran out or the
// statement was asked to stop (`threads` are the engine's operatorWorkers).
std::optional<Groups> groupsOf(const Relation& relation, const std::vector<std::string>& names, Workers threads) {
  if (names.empty()) {
    auto rows = static_cast<std::size_t>(relation.getRowCount());
    UnsetArray<std::uint32_t> oneGroup(rows);
    oneGroup.fill(0);
    return Groups{std::move(oneGroup), {}, 1, threads.uncancellable(), {rows}};
  }
  KeyColumns columns;
  for (const std::string& name : names) columns.push_back(static_cast<std::size_t>(relation.attributeIndex(name)));
  RowGroups grouped(relation, columns, 1024, threads);
  if (grouped.failed()) return std::nullopt;
  return Groups{grouped.releaseOfRows(), grouped.firstRowOfGroups(), grouped.groupCount(), threads.uncancellable(),
                grouped.groupSizes()};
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
    if (numeric && !attribute.isNumeric()) {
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
  // Each row's hash, group and place among its partition's rows, beside the
  // tables, which measure their own growth.
  auto rows = static_cast<std::size_t>(relation.getRowCount());
  if (refuseBeyondMemory(rows * kGroupingBytesByRow, engine)) return Relation(kTempName);
  std::optional<Groups> found = groupsOf(relation, names, engine.operatorWorkers());
  if (!found) {
    if (!engine.halted()) refuseOutOfMemory(engine);  // else stopped: the statement halts as cancelled
    return Relation(kTempName);
  }
  Groups& groups = *found;
  Relation grouped(kTempName);
  for (const std::string& name : names) {
    const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(name))];
    grouped.mutableAttributes().push_back(gatherColumn(source, groups.firstRows, engine.workers()));
  }
  ReadIntegers integers(relation, aggregates);
  for (const Aggregate& aggregate : aggregates) {
    grouped.mutableAttributes().push_back(aggregateColumn(aggregate, relation, groups, integers, problem));
    if (!problem.empty()) return refuseOperands(problem, engine);
  }
  return grouped;
}
