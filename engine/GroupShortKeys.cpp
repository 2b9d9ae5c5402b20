#include "engine/GroupShortKeys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/CellAt.h"
#include "engine/Gather.h"
#include "engine/IntegerCell.h"
#include "engine/ShortWord.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
// Fewer rows than this are left to the general path: the runs' tables would
// cost more than they save.
constexpr std::size_t kFewestRows = std::size_t{1} << 14;
// Runs of at least this many rows; each holds at most a sixteenth of its
// rows in groups, and never more than kMostGroups, or merging would cost
// more than the general path.
constexpr std::size_t kFewestRowsARun = std::size_t{1} << 13;
constexpr std::size_t kMostGroups = 4096;

// What the request asks of each row: the key's cells, the INTEGER columns
// that sum reads (each once, whatever reads it), and per aggregate
// the index of its column there (-1 for count *).
struct Request {
  const CellColumn* keys = nullptr;
  std::vector<const CellColumn*> summed;
  std::vector<int> summedOf;
};

std::optional<Request> requestOf(const Relation& relation, const std::vector<std::string>& names,
                                 const std::vector<Aggregate>& aggregates) {
  if (names.size() != 1 || relation.getRowCount() < static_cast<int>(kFewestRows)) return std::nullopt;
  Request request;
  request.keys = &relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(names[0]))].getCells();
  for (const Aggregate& aggregate : aggregates) {
    if (aggregate.function == AggregateFunction::CountRows) {
      request.summedOf.push_back(-1);
      continue;
    }
    // avg, a DECIMAL rounded half away from zero, is the general path's.
    if (aggregate.function != AggregateFunction::Sum) return std::nullopt;
    const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(aggregate.column))];
    if (!source.isInteger()) return std::nullopt;
    auto known = std::find(request.summed.begin(), request.summed.end(), &source.getCells());
    request.summedOf.push_back(static_cast<int>(known - request.summed.begin()));
    if (known == request.summed.end()) request.summed.push_back(&source.getCells());
  }
  return request;
}

// Groups of short keys, numbered in the order they were first added, each
// with its first row, its row count and a sum per summed column.
class ShortGroups {
 public:
  ShortGroups(std::size_t summedColumns, std::size_t mostGroups)
      : summedColumns(summedColumns), mostGroups(mostGroups), slots(kFewestSlots) {}

  // The group of the key (its word and length), a new one of row `row` when
  // none has it; -1 when a new one would pass mostGroups.
  [[gnu::always_inline]] std::int64_t add(std::uint64_t word, std::uint32_t length, std::uint32_t row) {
    std::size_t at = placeOf(word, length);
    if (slots[at].group != 0) return slots[at].group - 1;
    if (firstRows.size() == mostGroups) return -1;
    if ((firstRows.size() + 1) * 4 > slots.size()) {
      grow();
      at = placeOf(word, length);
    }
    slots[at] = Slot{word, length, static_cast<std::uint32_t>(firstRows.size() + 1)};
    firstRows.push_back(row);
    counts.push_back(0);
    sums.resize(sums.size() + summedColumns, 0);
    return static_cast<std::int64_t>(firstRows.size() - 1);
  }
  void count(std::size_t group, std::int64_t rows) { counts[group] += rows; }
  void sum(std::size_t group, std::size_t column, __int128 value) { sums[group * summedColumns + column] += value; }

  std::size_t groupCount() const { return firstRows.size(); }
  std::uint32_t firstRow(std::size_t group) const { return firstRows[group]; }
  std::int64_t rowsOf(std::size_t group) const { return counts[group]; }
  __int128 sumOf(std::size_t group, std::size_t column) const { return sums[group * summedColumns + column]; }
  std::uint64_t wordOf(std::size_t group) const { return slots[slotOfGroup(group)].word; }
  std::uint32_t lengthOf(std::size_t group) const { return slots[slotOfGroup(group)].length; }
  const std::vector<std::uint32_t>& firstRowsOfGroups() const { return firstRows; }

  // Each group's slot, for reading the groups in order.
  void indexSlots() {
    slotOf.assign(firstRows.size(), 0);
    for (std::size_t at = 0; at < slots.size(); ++at) {
      if (slots[at].group != 0) slotOf[slots[at].group - 1] = at;
    }
  }

 private:
  struct Slot {
    std::uint64_t word = 0;
    std::uint32_t length = 0;
    std::uint32_t group = 0;  // group + 1; 0 for an empty slot
  };
  // A quarter full at most, the slot from the top bits of a product: few
  // keys probe past their first slot, and the loop seldom goes astray.
  static constexpr std::size_t kFewestSlots = 64;
  std::size_t placeOf(std::uint64_t word, std::uint32_t length) const {
    std::size_t mask = slots.size() - 1;
    std::size_t at = static_cast<std::size_t>(((word ^ (std::uint64_t{length} << 59)) * 0x9E3779B97F4A7C15ULL) >> shift);
    while (slots[at].group != 0 && (slots[at].word != word || slots[at].length != length)) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<Slot> old(slots.size() * 2);
    std::swap(old, slots);
    --shift;
    for (const Slot& slot : old) {
      if (slot.group != 0) slots[placeOf(slot.word, slot.length)] = slot;
    }
  }
  std::size_t slotOfGroup(std::size_t group) const { return slotOf[group]; }

  std::size_t summedColumns;
  std::size_t mostGroups;
  std::vector<Slot> slots;
  unsigned shift = 64 - 6;  // 64 minus the bits of the slots' count
  std::vector<std::uint32_t> firstRows;
  std::vector<std::int64_t> counts;
  std::vector<__int128> sums;  // group-major
  std::vector<std::size_t> slotOf;
};

// A key as a word and a length: a number as itself, with a length no text
// has (a column holds a number's one print as the number, never as text); a
// text of at most eight bytes as its bytes. False for a longer text.
constexpr std::uint32_t kNumberLength = UINT32_MAX;
bool keyOf(const CellColumn& keys, std::size_t row, std::uint64_t& word, std::uint32_t& length) {
  if (keys.holdsNumbers() && row < keys.size()) {
    std::int64_t value = keys.numbers().value(row);
    if (value != NumberCells::kOther) {
      word = static_cast<std::uint64_t>(value);
      length = kNumberLength;
      return true;
    }
  }
  CellText key = cellAt(keys, row);
  if (key.size() > kShortWordBytes) return false;
  word = shortWord(key);
  length = static_cast<std::uint32_t>(key.size());
  return true;
}

// Groups and folds the rows [begin, end); false when it meets what it does
// not handle.
bool groupRun(const Request& request, std::size_t begin, std::size_t end, ShortGroups& groups) {
  std::size_t columns = request.summed.size();
  auto readInteger = [](std::string_view text, std::int64_t& value) { return readIntegerCellInto(text, value); };
  for (std::size_t row = begin; row < end; ++row) {
    std::uint64_t word = 0;
    std::uint32_t length = 0;
    if (!keyOf(*request.keys, row, word, length)) return false;
    std::int64_t group = groups.add(word, length, static_cast<std::uint32_t>(row));
    if (group < 0) return false;
    groups.count(static_cast<std::size_t>(group), 1);
    for (std::size_t column = 0; column < columns; ++column) {
      std::int64_t value = 0;
      if (!readNumberAt(*request.summed[column], row, value, readInteger)) return false;
      groups.sum(static_cast<std::size_t>(group), column, value);
    }
  }
  return true;
}

void appendNumber(CellColumn& cells, std::int64_t value) {
  char text[24];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  cells.append(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The result, or nullopt when a sum does not fit in 64 bits.
std::optional<Relation> resultOf(const Relation& relation, const std::string& name, const std::vector<Aggregate>& aggregates,
                                 const Request& request, const ShortGroups& merged, Workers threads) {
  Relation grouped(kTempName);
  const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(name))];
  grouped.mutableAttributes().push_back(gatherColumn(source, merged.firstRowsOfGroups(), threads));
  for (std::size_t which = 0; which < aggregates.size(); ++which) {
    Attribute column(aggregates[which].name, "INTEGER", false, 0);
    int summed = request.summedOf[which];
    for (std::size_t group = 0; group < merged.groupCount(); ++group) {
      if (summed < 0) {
        appendNumber(column.getCells(), merged.rowsOf(group));
        continue;
      }
      __int128 sum = merged.sumOf(group, static_cast<std::size_t>(summed));
      if (sum > INT64_MAX || sum < INT64_MIN) return std::nullopt;
      appendNumber(column.getCells(), static_cast<std::int64_t>(sum));
    }
    grouped.mutableAttributes().push_back(std::move(column));
  }
  return grouped;
}
}  // namespace

std::optional<Relation> groupShortKeys(const Relation& relation, const std::vector<std::string>& names,
                                       const std::vector<Aggregate>& aggregates, Workers threads) {
  std::optional<Request> request = requestOf(relation, names, aggregates);
  if (!request) return std::nullopt;
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  RowRuns runs(rowCount, threads, kFewestRowsARun, rowCount);
  std::size_t mostGroups = std::min(kMostGroups, rowCount / runs.count() / 16);
  std::vector<ShortGroups> runGroups(runs.count(), ShortGroups(request->summed.size(), mostGroups));
  std::vector<std::uint8_t> handled(runs.count(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    handled[run] = groupRun(*request, begin, end, runGroups[run]);
  });
  if (threads.stopNow() || std::find(handled.begin(), handled.end(), 0) != handled.end()) return std::nullopt;
  // In run order, each run's groups in theirs: the merged groups come in
  // order of first appearance.
  ShortGroups merged(request->summed.size(), SIZE_MAX);
  for (ShortGroups& run : runGroups) {
    run.indexSlots();
    for (std::size_t group = 0; group < run.groupCount(); ++group) {
      auto into = static_cast<std::size_t>(merged.add(run.wordOf(group), run.lengthOf(group), run.firstRow(group)));
      merged.count(into, run.rowsOf(group));
      for (std::size_t column = 0; column < request->summed.size(); ++column) merged.sum(into, column, run.sumOf(group, column));
    }
  }
  return resultOf(relation, names[0], aggregates, *request, merged, threads);
}
