#include "engine/Sort.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/EngineMessages.h"
#include "engine/IntegerCell.h"
#include "engine/Refusal.h"

namespace {
// One key made ready for comparing: an INTEGER column's cells read once as
// numbers, any other column's cells compared where they stand.
struct ReadKey {
  const CellColumn* cells = nullptr;
  std::vector<std::int64_t> numbers;
  bool integer = false;
  bool descending = false;

  // -1, 0 or 1 as row a's cell comes before, with or after row b's.
  int compare(std::uint32_t a, std::uint32_t b) const {
    int order = integer ? (numbers[a] < numbers[b] ? -1 : numbers[a] > numbers[b])
                        : (*cells)[a].compare((*cells)[b]);
    order = order < 0 ? -1 : order > 0;
    return descending ? -order : order;
  }
};


// The key ready for comparing, or nullopt after setting `problem`.
std::optional<ReadKey> readKey(const Relation& relation, const SortKey& key, std::string& problem) {
  int position = relation.attributeIndex(key.column);
  if (position < 0) {
    problem = msg::sortNoColumn(key.column);
    return std::nullopt;
  }
  const Attribute& column = relation.getAttributes()[static_cast<std::size_t>(position)];
  ReadKey ready{&column.getCells(), {}, column.isInteger(), key.descending};
  if (!ready.integer) return ready;
  ready.numbers.reserve(column.getCells().size());
  for (std::size_t row = 0; row < column.getCells().size(); ++row) {
    std::optional<std::int64_t> value = readIntegerCell(column.getCells()[row]);
    if (!value) {
      problem = msg::cellNotInteger("sort", column.getName(), column.getCells()[row]);
      return std::nullopt;
    }
    ready.numbers.push_back(*value);
  }
  return ready;
}
}  // namespace

Relation sortRows(const Relation& relation, const std::vector<SortKey>& keys, DBEngine& engine) {
  std::vector<ReadKey> ready;
  std::string problem;
  for (const SortKey& key : keys) {
    std::optional<ReadKey> readied = readKey(relation, key, problem);
    if (!readied) return refuseOperands(problem, engine);
    ready.push_back(std::move(*readied));
  }
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(relation.getRowCount()));
  std::iota(rows.begin(), rows.end(), 0u);
  std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
    for (const ReadKey& key : ready) {
      if (int order = key.compare(a, b); order != 0) return order < 0;
    }
    return false;
  });
  return relation.withRows(relation.getTableName(), rows);
}
