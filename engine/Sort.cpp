// Sorting: each row becomes an item, its first key read once into a number
// that orders it (an INTEGER cell's value, another cell's first eight bytes),
// and its row, the last key, so that no two items are equal and the sort is
// stable by construction. The items are sorted on the engine's threads
// (RunSort.h) and the rows copied in their order on the threads too.
#include "engine/Sort.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>

#include "engine/CellAt.h"
#include "engine/EngineMessages.h"
#include "engine/IntegerCell.h"
#include "engine/Refusal.h"
#include "engine/RunSort.h"
#include "storage/NullCell.h"

namespace {
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// One key made ready for comparing: a number column's cells (INTEGER, or
// DECIMAL as value * 10^scale) read once as numbers, any other column's
// cells compared where they stand. NULL comes last, descending or not.
struct ReadKey {
  const CellColumn* cells = nullptr;
  UnsetArray<std::int64_t> numbers;
  bool integer = false;
  bool descending = false;
  // A number column's NULL rows, only when it has any.
  std::vector<bool> nulls;
  bool hasNulls = false;

  bool isNull(std::uint32_t row) const {
    return integer ? hasNulls && nulls[row] : isNullAt(*cells, row);
  }
  // -1, 0 or 1 as row a's cell comes before, with or after row b's.
  int compare(std::uint32_t a, std::uint32_t b) const {
    bool nullA = isNull(a);
    bool nullB = isNull(b);
    if (nullA || nullB) return nullA == nullB ? 0 : nullA ? 1 : -1;
    int order = integer ? (numbers[a] < numbers[b] ? -1 : numbers[a] > numbers[b])
                        : cellAt(*cells, a).compare(cellAt(*cells, b));
    order = order < 0 ? -1 : order > 0;
    return descending ? -order : order;
  }
  // Whether equal leads say the cells are equal, so that the sort need not
  // compare them again.
  bool exact() const { return integer && !hasNulls; }
  // A number whose unsigned order is the key's order, where the numbers of
  // two rows differ; equal numbers say the cells are equal only when exact().
  std::uint64_t lead(std::uint32_t row) const {
    if (!exact() && isNull(row)) return UINT64_MAX;
    std::uint64_t value = 0;
    if (integer) {
      value = static_cast<std::uint64_t>(numbers[row]) ^ kSignBit;
    } else {
      CellText cell = cellAt(*cells, row);
      for (std::size_t i = 0; i < 8; ++i) {
        value = value << 8 | (i < cell.size() ? static_cast<unsigned char>(cell[i]) : 0u);
      }
    }
    value = descending ? ~value : value;
    return exact() ? value : std::min(value, UINT64_MAX - 1);
  }
};


// Marks the NULL rows of a number column that has some.
void markNulls(const Attribute& column, std::size_t rows, ReadKey& key) {
  key.hasNulls = true;
  key.nulls.assign(rows, false);
  for (std::size_t row = 0; row < rows; ++row) key.nulls[row] = isNullAt(column.getCells(), row);
}

// Reads a number column's cells on the threads; false after setting
// `problem` for the first cell, in row order, that cannot be read.
bool readNumbers(const Attribute& column, std::size_t rows, ReadKey& key, Workers threads, std::string& problem) {
  key.numbers = UnsetArray<std::int64_t>(rows);
  RowRuns runs = RowRuns::ofPass(rows, threads);
  std::vector<std::size_t> firstBad(runs.count(), SIZE_MAX);
  std::vector<char> sawNull(runs.count(), 0);
  bool decimal = column.isDecimal();
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (readNumberCellAt(column.getCells(), row, decimal, key.numbers[row])) continue;
      if (isNullAt(column.getCells(), row)) {
        key.numbers[row] = 0;
        sawNull[run] = 1;
        continue;
      }
      firstBad[run] = row;
      return;
    }
  });
  if (std::find(sawNull.begin(), sawNull.end(), 1) != sawNull.end()) markNulls(column, rows, key);
  for (std::size_t bad : firstBad) {
    if (bad == SIZE_MAX) continue;
    CellText cell = cellAt(column.getCells(), bad);
    problem = msg::cellNotInteger("sort", column.getName(), cell);
    return false;
  }
  return true;
}

// The key ready for comparing, or nullopt after setting `problem`.
std::optional<ReadKey> readKey(const Relation& relation, const SortKey& key, Workers threads, std::string& problem) {
  int position = relation.attributeIndex(key.column);
  if (position < 0) {
    problem = msg::sortNoColumn(key.column);
    return std::nullopt;
  }
  const Attribute& column = relation.getAttributes()[static_cast<std::size_t>(position)];
  ReadKey ready{&column.getCells(), {}, column.isNumeric(), key.descending, {}, false};
  if (ready.integer && !readNumbers(column, static_cast<std::size_t>(relation.getRowCount()), ready, threads, problem)) {
    return std::nullopt;
  }
  return ready;
}

// Row numbers in the order of one number key without NULLs whose values
// span less than 2^32: each row becomes one 64-bit item, its key's distance
// from the first value in order above its row number, half the bytes of a
// SortItem to move. Nullopt for a wider span.
std::optional<UnsetArray<std::uint32_t>> sortedByNarrowKey(const ReadKey& key, std::size_t rowCount, Workers threads) {
  if (rowCount == 0 || rowCount > UINT32_MAX) return std::nullopt;
  RowRuns pass = RowRuns::ofPass(rowCount, threads);
  std::vector<std::int64_t> lows(pass.count()), highs(pass.count());
  runTasks(threads, pass.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = pass.bounds(run);
    auto [low, high] = std::minmax_element(key.numbers.data() + begin, key.numbers.data() + end);
    lows[run] = *low;
    highs[run] = *high;
  });
  std::int64_t low = *std::min_element(lows.begin(), lows.end());
  std::int64_t high = *std::max_element(highs.begin(), highs.end());
  auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (span > UINT32_MAX) return std::nullopt;
  // Descending: the distance from the last value, so that ties keep row order.
  std::uint64_t origin = static_cast<std::uint64_t>(key.descending ? high : low);
  UnsetArray<std::uint64_t> items(rowCount);
  runTasks(threads, pass.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = pass.begin(run); row < pass.end(run); ++row) {
      std::uint64_t value = static_cast<std::uint64_t>(key.numbers[row]);
      std::uint64_t distance = key.descending ? origin - value : value - origin;
      items[row] = distance << 32 | row;
    }
  });
  sortByUpperHalf(items, static_cast<unsigned>(std::bit_width(span)), threads);
  UnsetArray<std::uint32_t> rows(rowCount);
  runTasks(threads, pass.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t i = pass.begin(run); i < pass.end(run); ++i) rows[i] = static_cast<std::uint32_t>(items[i]);
  });
  return rows;
}

// Row numbers in sorted order.
UnsetArray<std::uint32_t> sortedRows(const std::vector<ReadKey>& keys, std::size_t rowCount, Workers threads) {
  if (keys.size() == 1 && keys.front().exact()) {
    if (std::optional<UnsetArray<std::uint32_t>> rows = sortedByNarrowKey(keys.front(), rowCount, threads)) {
      return std::move(*rows);
    }
  }
  UnsetArray<SortItem> items(rowCount);
  RowRuns pass = RowRuns::ofPass(rowCount, threads);
  runTasks(threads, pass.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = pass.begin(run); row < pass.end(run); ++row) {
      auto number = static_cast<std::uint32_t>(row);
      items[row] = {keys.front().lead(number), number};
    }
  });
  UnsetArray<std::uint32_t> rows(rowCount);
  auto emit = [&rows](std::size_t position, const SortItem& item) { rows[position] = item.row; };
  // Keys after the lead: all of them when the lead may leave cells unequal.
  std::size_t rest = keys.front().exact() ? 1 : 0;
  if (rest == keys.size()) {
    auto before = [](const SortItem& a, const SortItem& b) { return a.lead != b.lead ? a.lead < b.lead : a.row < b.row; };
    sortItems(items, true, threads, before, emit);
    return rows;
  }
  auto before = [&keys, rest](const SortItem& a, const SortItem& b) {
    if (a.lead != b.lead) return a.lead < b.lead;
    for (std::size_t key = rest; key < keys.size(); ++key) {
      if (int order = keys[key].compare(a.row, b.row); order != 0) return order < 0;
    }
    return a.row < b.row;
  };
  sortItems(items, false, threads, before, emit);
  return rows;
}
}  // namespace

Relation sortRows(const Relation& relation, const std::vector<SortKey>& keys, DBEngine& engine) {
  std::vector<ReadKey> ready;
  std::string problem;
  for (const SortKey& key : keys) {
    std::optional<ReadKey> readied = readKey(relation, key, engine.workers(), problem);
    if (!readied) return refuseOperands(problem, engine);
    ready.push_back(std::move(*readied));
  }
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  if (ready.empty()) {
    UnsetArray<std::uint32_t> all(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row) all[row] = static_cast<std::uint32_t>(row);
    return relation.withRows(relation.getTableName(), all.view(), engine.workers());
  }
  UnsetArray<std::uint32_t> rows = sortedRows(ready, rowCount, engine.workers());
  return relation.withRows(relation.getTableName(), rows.view(), engine.workers());
}
