// Each thread groups its runs of rows in tables of its own (ShortGroups):
// a key that is a small number has its folds at that index, any other
// short key is hashed. Cells are read as words of eight bytes loaded at once
// (CellWords.h), a block of rows and a column at a time, in tight loops that
// leave the unusual row to the whole rule.
#include "engine/GroupShortKeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

#include "engine/CellAt.h"
#include "engine/CellWords.h"
#include "engine/Gather.h"
#include "engine/IntegerCell.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
// Fewer rows than this are left to the general path: the threads' tables would
// cost more than they save.
constexpr std::size_t kFewestRows = std::size_t{1} << 14;
// Runs of at least this many rows, about eight a thread, so that a thread
// slowed down holds the others up little. Each thread folds its runs into
// tables of its own, which hold at most a sixteenth of its rows in groups,
// and never more than kMostGroups, or merging would cost more than the
// general path.
constexpr std::size_t kFewestRowsARun = std::size_t{1} << 13;
constexpr std::size_t kRunsAThread = 8;
constexpr std::size_t kMostGroups = 4096;
// The most distinct columns summed here; a request for more goes the
// general way.
constexpr std::size_t kMostSummed = 4;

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
  if (request.summed.size() > kMostSummed) return std::nullopt;
  return request;
}

// Where the cell of row `row` of `cells` begins among the column's bytes.
std::uint64_t beginOf(const CellColumn& cells, std::size_t row) { return row == 0 ? 0 : cells.ends()[row - 1]; }

// How many of the first `rows` cells of `cells` can each be read by
// loadWord without reading past the column's bytes: none of a column of
// numbers, whose numbers are read as they are held (addHeldNumberKeys,
// addHeldSums).
std::size_t wordRows(const CellColumn& cells, std::size_t rows) {
  if (cells.holdsNumbers()) return 0;
  std::size_t count = std::min(rows, cells.size());
  while (count > 0 && beginOf(cells, count - 1) + 8 > cells.byteCount()) --count;
  return count;
}

// A group's count and sums. A thread's sums are 64 bits and cannot
// overflow: the usual cell (digits only, below 10^8) and the low 32 bits of
// any other add to `sums`, the high halves of the others to their highs
// (ShortGroups::highsAt, apart, as the usual row never reads them), fewer
// than 2^31 of each. The merged ones are 128 bits.
template <std::size_t kSummed, typename Sum>
struct Folds {
  std::int64_t rows = 0;
  std::array<Sum, kSummed> sums{};
};

// Where a group was first met: its key (a small number, or a keyWord word)
// and its first row.
struct GroupStart {
  std::uint64_t key;
  std::uint32_t firstRow;
  bool numbered;  // the key is a small number
};

// Groups of short keys, in the order they were first added, and their folds.
// A key that is a small number in its one spelling ("0", "17", never "017"
// or "-0") has its folds at that index, with no hashing or probing; any
// other short key goes by its keyWord word through an open-addressed table,
// a quarter full at most, to folds after those.
template <std::size_t kSummed, typename Sum>
class ShortGroups {
 public:
  using GroupFolds = Folds<kSummed, Sum>;
  // Every small number (smallNumberOfWord) has folds of its own.
  static constexpr std::size_t kNumberedKeys = 10000;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit ShortGroups(std::size_t mostGroups)
      : mostGroups(mostGroups), folds(kNumberedKeys), highs(kNumberedKeys), spellings(kNumberedKeys, kEmpty) {
    emptySlots(kFewestSlots);
    starts.reserve(std::min<std::size_t>(mostGroups, 1024));
  }

  // The index of the folds of the small number `number`, a new group's,
  // first met at row `row`, when it has none; kNone when a new group would
  // pass mostGroups. A group's rows must be counted once it is added.
  [[gnu::always_inline]] std::uint32_t addNumber(std::uint32_t number, std::uint32_t row) {
    if (folds[number].rows == 0) [[unlikely]] return newGroup(GroupStart{number, row, true}, number);
    return number;
  }
  // The same for any other key, by its word.
  [[gnu::always_inline]] std::uint32_t addWord(std::uint64_t key, std::uint32_t row) {
    std::size_t at = placeOf(key);
    while (slotKeys[at] != key) {
      if (slotKeys[at] == kEmpty) [[unlikely]] return newSlot(key, row);
      at = (at + 1) & mask;
    }
    return slotFolds[at];
  }
  // The same for a group of another ShortGroups.
  std::uint32_t add(const GroupStart& start) {
    return start.numbered ? addNumber(static_cast<std::uint32_t>(start.key), start.firstRow) : addWord(start.key, start.firstRow);
  }

  GroupFolds& foldsAt(std::uint32_t index) { return folds[index]; }
  const GroupFolds& foldsAt(std::uint32_t index) const { return folds[index]; }
  // The high halves summed, by folds, each counting 2^32.
  std::array<Sum, kSummed>& highsAt(std::uint32_t index) { return highs[index]; }
  const std::array<Sum, kSummed>& highsAt(std::uint32_t index) const { return highs[index]; }
  // The index of the folds of a group added.
  std::uint32_t indexOf(const GroupStart& start) const {
    if (start.numbered) return static_cast<std::uint32_t>(start.key);
    std::size_t at = placeOf(start.key);
    while (slotKeys[at] != start.key) at = (at + 1) & mask;
    return slotFolds[at];
  }
  std::size_t foldsCount() const { return folds.size(); }
  // By small number, the keyWord word of its one spelling once it has a
  // group here and spell() was told it, else a word no key has.
  const std::uint64_t* numberSpellings() const { return spellings.data(); }
  void spell(std::uint32_t number, std::uint64_t word) { spellings[number] = word; }
  const std::vector<GroupStart>& groupStarts() const { return starts; }

 private:
  // No key word is this: a length of 0 leaves no bytes set below it, and an
  // eight-byte key must end in a byte above 7.
  static constexpr std::uint64_t kEmpty = 0xFF;
  static constexpr std::size_t kFewestSlots = 64;
  std::size_t placeOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);
  }
  void emptySlots(std::size_t count) {
    slotKeys.assign(count, kEmpty);
    slotFolds.assign(count, kNone);
    mask = count - 1;
    shift = static_cast<unsigned>(64 - std::countr_zero(count));
  }
  [[gnu::noinline]] std::uint32_t newGroup(GroupStart start, std::size_t index) {
    if (starts.size() == mostGroups) return kNone;
    starts.push_back(start);
    return static_cast<std::uint32_t>(index);
  }
  [[gnu::noinline]] std::uint32_t newSlot(std::uint64_t key, std::uint32_t row) {
    if (starts.size() == mostGroups) return kNone;
    if ((folds.size() - kNumberedKeys + 1) * 4 > slotKeys.size()) grow();
    std::size_t at = placeOf(key);
    while (slotKeys[at] != kEmpty) at = (at + 1) & mask;
    slotKeys[at] = key;
    slotFolds[at] = static_cast<std::uint32_t>(folds.size());
    folds.emplace_back();
    highs.emplace_back();
    starts.push_back(GroupStart{key, row, false});
    return slotFolds[at];
  }
  void grow() {
    std::vector<std::uint64_t> oldKeys(std::move(slotKeys));
    std::vector<std::uint32_t> oldFolds(std::move(slotFolds));
    emptySlots(oldKeys.size() * 2);
    for (std::size_t from = 0; from < oldKeys.size(); ++from) {
      if (oldKeys[from] == kEmpty) continue;
      std::size_t at = placeOf(oldKeys[from]);
      while (slotKeys[at] != kEmpty) at = (at + 1) & mask;
      slotKeys[at] = oldKeys[from];
      slotFolds[at] = oldFolds[from];
    }
  }

  std::size_t mostGroups;
  std::vector<GroupFolds> folds;  // the small numbers', then the others' in order
  std::vector<std::array<Sum, kSummed>> highs;  // by folds
  std::vector<std::uint64_t> spellings;
  std::vector<std::uint64_t> slotKeys;
  std::vector<std::uint32_t> slotFolds;  // by slot, the index of its folds
  std::size_t mask = 0;
  unsigned shift = 0;  // 64 minus the bits of the slots' count
  std::vector<GroupStart> starts;  // by group
};

template <std::size_t kSummed>
using RunGroups = ShortGroups<kSummed, std::int64_t>;
template <std::size_t kSummed>
using MergedGroups = ShortGroups<kSummed, __int128>;

// Rows are grouped a block at a time, a column at a time: first the keys,
// each row's folds noted, then each summed column into them. The usual row
// goes through a tight loop that reads one column in order and calls
// nothing, so that what it reads of the column and the groups stays in
// registers; a row it does not take (a new group, a key that is no small
// number, a cell that is no plain integer, the last few cells of a column)
// goes by itself through the whole rule.
constexpr std::size_t kBlockRows = 1024;

// A cell of rows [from, to) of `cells`, and its first bytes as a word: by
// loadWord when `kWords` (the column holds those rows, and each of their
// cells may be read so), else by cellAt and copiedWord.
template <bool kWords>
struct CellWord {
  CellText text;  // the cell, when not read by loadWord
  std::string_view cell;
  std::uint64_t word;
  CellWord(const CellColumn& cells, std::size_t row)
      : text(kWords ? CellText() : cellAt(cells, row)),
        cell(kWords ? cells.textAt(row) : text.view()),
        word(kWords ? loadWord(cell.data()) : copiedWord(cell)) {}
  CellWord(const CellWord&) = delete;  // `cell` may view `text`
};

// Counts the rows of [row, to) whose keys are small numbers of groups met
// before, noting their folds in where[r - first]; returns the first row
// not so taken. The cells must each be readable by loadWord.
template <std::size_t kSummed>
std::size_t addNumberKeys(const CellColumn& keys, std::size_t row, std::size_t to, std::size_t first,
                          RunGroups<kSummed>& groups, std::uint32_t* where) {
  const CellEnds& ends = keys.ends();
  std::uint64_t begin = beginOf(keys, row);
  const char* at = keys.textAt(row).data();
  auto* folds = &groups.foldsAt(0);
  const std::uint64_t* spellings = groups.numberSpellings();
  for (; row < to; ++row) {
    std::uint64_t end = ends[row];
    std::size_t length = end - begin;
    if (length - 1 >= 4) break;
    // A key's number read without looking at its bytes, then its word
    // compared with the word of that number's one spelling, which holds
    // only once the number has a group: a cell that is no such spelling
    // fails the comparison, whatever number it read as.
    std::uint64_t word = loadWord(at);
    std::uint32_t number = numberOfDigitBytes(word, length);
    std::uint64_t key = (word & cell_words::kLowBytes[length]) | std::uint64_t{length} << 56;
    if (number >= RunGroups<kSummed>::kNumberedKeys || spellings[number] != key) break;
    at += length;
    begin = end;
    where[row - first] = number;
    folds[number].rows += 1;
  }
  return row;
}

// addNumberKeys for a column of numbers: counts the rows of [row, to)
// (each below keys.size()) whose keys are numbers below kNumberedKeys,
// whose texts are their one spellings.
template <std::size_t kSummed>
std::size_t addHeldNumberKeys(const CellColumn& keys, std::size_t row, std::size_t to, std::size_t first,
                              RunGroups<kSummed>& groups, std::uint32_t* where) {
  const NumberCells& numbers = keys.numbers();
  if (numbers.scale() != 0) return row;
  for (; row < to; ++row) {
    std::int64_t value = numbers.value(row);
    if (value < 0 || value >= static_cast<std::int64_t>(RunGroups<kSummed>::kNumberedKeys)) break;
    auto number = static_cast<std::uint32_t>(value);
    std::uint32_t index = groups.addNumber(number, static_cast<std::uint32_t>(row));
    if (index == RunGroups<kSummed>::kNone) break;
    where[row - first] = index;
    groups.foldsAt(index).rows += 1;
  }
  return row;
}

// addDigitSums for a column of numbers: the numbers of [row, to) (each
// below cells.size()) from 0 to 2^32 - 1, as the digits' loop takes them.
template <std::size_t kSummed>
std::size_t addHeldSums(const CellColumn& cells, std::size_t column, std::size_t row, std::size_t to,
                        std::size_t first, RunGroups<kSummed>& groups, const std::uint32_t* where) {
  const NumberCells& numbers = cells.numbers();
  if (numbers.scale() != 0) return row;
  auto* folds = &groups.foldsAt(0);
  for (; row < to; ++row) {
    std::int64_t value = numbers.value(row);
    if (value < 0 || value > INT64_C(0xFFFFFFFF)) break;
    folds[where[row - first]].sums[column] += value;
  }
  return row;
}

// Adds the key of row `row`, counting the row, as addNumberKeys does for
// any key; false when the key is not handled.
template <bool kWords, std::size_t kSummed>
bool addKey(const CellColumn& keys, std::size_t row, std::size_t first, RunGroups<kSummed>& groups,
            std::uint32_t* where) {
  CellWord<kWords> key(keys, row);
  std::uint32_t number = 0;
  std::uint32_t index = 0;
  if (smallNumberOfWord(key.word, key.cell.size(), number)) {
    index = groups.addNumber(number, static_cast<std::uint32_t>(row));
    std::uint64_t word = 0;
    keyWord(key.word, key.cell.size(), word);
    if (index != RunGroups<kSummed>::kNone) groups.spell(number, word);
  } else {
    std::uint64_t word = 0;
    if (!keyWord(key.word, key.cell.size(), word)) return false;
    index = groups.addWord(word, static_cast<std::uint32_t>(row));
  }
  if (index == RunGroups<kSummed>::kNone) return false;
  where[row - first] = index;
  groups.foldsAt(index).rows += 1;
  return true;
}

// Adds the cells of the rows of [row, to) that are digits only (eight at
// most) to the sums `column` of their folds (where[r - first]); returns the
// first row not so taken. The cells must each be readable by loadWord.
template <std::size_t kSummed>
std::size_t addDigitSums(const CellColumn& cells, std::size_t column, std::size_t row, std::size_t to,
                         std::size_t first, RunGroups<kSummed>& groups, const std::uint32_t* where) {
  const CellEnds& ends = cells.ends();
  std::uint64_t begin = beginOf(cells, row);
  const char* at = cells.textAt(row).data();
  auto* folds = &groups.foldsAt(0);
  for (; row < to; ++row) {
    std::uint64_t end = ends[row];
    std::int64_t value = 0;
    if (!digitsOfWord(loadWord(at), end - begin, value)) break;
    at += end - begin;
    begin = end;
    folds[where[row - first]].sums[column] += value;
  }
  return row;
}

// Adds the cell of row `row` as addDigitSums does for any cell; false when
// it reads as no integer.
template <std::size_t kSummed>
bool addSum(const CellColumn& cells, std::size_t column, std::size_t row, std::size_t first,
            RunGroups<kSummed>& groups, const std::uint32_t* where) {
  std::int64_t value = 0;
  auto readInteger = [](std::string_view text, std::int64_t& read) { return readIntegerCellInto(text, read); };
  if (!readNumberAt(cells, row, value, readInteger)) return false;
  std::uint32_t index = where[row - first];
  groups.foldsAt(index).sums[column] += static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFU);
  groups.highsAt(index)[column] += value >> 32;
  return true;
}

// Groups the rows [from, to), whose cells may each be read by loadWord
// when `kWords`; false when a row is not handled.
template <bool kWords, std::size_t kSummed>
bool groupBlock(const Request& request, std::size_t from, std::size_t to, RunGroups<kSummed>& groups,
                std::uint32_t* where) {
  const CellColumn& keys = *request.keys;
  std::size_t heldKeys = keys.holdsNumbers() ? std::min(to, keys.size()) : from;
  for (std::size_t row = from; row < to; ++row) {
    if constexpr (kWords) row = addNumberKeys(keys, row, to, from, groups, where);
    if (row < heldKeys) row = addHeldNumberKeys(keys, row, heldKeys, from, groups, where);
    if (row < to && !addKey<kWords>(keys, row, from, groups, where)) return false;
  }
  for (std::size_t column = 0; column < kSummed; ++column) {
    const CellColumn& cells = *request.summed[column];
    std::size_t heldRows = cells.holdsNumbers() ? std::min(to, cells.size()) : from;
    for (std::size_t row = from; row < to; ++row) {
      if constexpr (kWords) row = addDigitSums(cells, column, row, to, from, groups, where);
      if (row < heldRows) row = addHeldSums(cells, column, row, heldRows, from, groups, where);
      if (row < to && !addSum(cells, column, row, from, groups, where)) return false;
    }
  }
  return true;
}

// Groups and folds the rows [begin, end) of `request`, whose cells before
// `wordEnd` may be read by loadWord; false when it meets what it does not
// handle.
template <std::size_t kSummed>
bool groupRun(const Request& request, std::size_t begin, std::size_t end, std::size_t wordEnd,
              RunGroups<kSummed>& groups) {
  std::array<std::uint32_t, kBlockRows> where;
  for (std::size_t from = begin; from < end; from += kBlockRows) {
    std::size_t to = std::min(end, from + kBlockRows);
    std::size_t split = std::clamp(wordEnd, from, to);
    if (!groupBlock<true>(request, from, split, groups, where.data())) return false;
    if (!groupBlock<false>(request, split, to, groups, where.data())) return false;
  }
  return true;
}

void appendNumber(CellColumn& cells, std::int64_t value) {
  char text[24];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  cells.append(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The result, the groups in the order of their first rows (`starts`), or
// nullopt when a sum does not fit in 64 bits.
template <std::size_t kSummed>
std::optional<Relation> resultOf(const Relation& relation, const std::string& name, const std::vector<Aggregate>& aggregates,
                                 const Request& request, const MergedGroups<kSummed>& merged,
                                 const std::vector<GroupStart>& starts, Workers threads) {
  std::vector<std::uint32_t> firstRows;
  for (const GroupStart& start : starts) firstRows.push_back(start.firstRow);
  Relation grouped(kTempName);
  const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(name))];
  grouped.mutableAttributes().push_back(gatherColumn(source, firstRows, threads));
  for (std::size_t which = 0; which < aggregates.size(); ++which) {
    Attribute column(aggregates[which].name, "INTEGER", false, 0);
    int summed = request.summedOf[which];
    for (const GroupStart& start : starts) {
      std::uint32_t index = merged.indexOf(start);
      const auto& group = merged.foldsAt(index);
      if (summed < 0) {
        appendNumber(column.getCells(), group.rows);
        continue;
      }
      auto at = static_cast<std::size_t>(summed);
      __int128 sum = group.sums[at] + merged.highsAt(index)[at] * (__int128{1} << 32);
      if (sum > INT64_MAX || sum < INT64_MIN) return std::nullopt;
      appendNumber(column.getCells(), static_cast<std::int64_t>(sum));
    }
    grouped.mutableAttributes().push_back(std::move(column));
  }
  return grouped;
}

template <std::size_t kSummed>
std::optional<Relation> groupSummed(const Relation& relation, const std::string& name,
                                    const std::vector<Aggregate>& aggregates, const Request& request, Workers threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  std::size_t wordEnd = wordRows(*request.keys, rowCount);
  for (const CellColumn* cells : request.summed) wordEnd = std::min(wordEnd, wordRows(*cells, rowCount));
  std::size_t wanted = kRunsAThread * std::max<std::size_t>(1, threads.count());
  RowRuns runs(rowCount, threads, kFewestRowsARun, std::max(kFewestRowsARun, rowCount / wanted));
  std::size_t workers = workerCount(threads, runs.count());
  std::size_t mostGroups = std::min(kMostGroups, rowCount / workers / 16);
  // Each thread's tables made on that thread, not copied one by one here.
  std::vector<std::optional<RunGroups<kSummed>>> workerGroups(workers);
  std::vector<std::uint8_t> handled(runs.count(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t worker) {
    auto [begin, end] = runs.bounds(run);
    if (!workerGroups[worker]) workerGroups[worker].emplace(mostGroups);
    handled[run] = groupRun<kSummed>(request, begin, end, wordEnd, *workerGroups[worker]);
  });
  if (threads.stopNow() || std::find(handled.begin(), handled.end(), 0) != handled.end()) return std::nullopt;
  // A thread takes its runs in row order, so a group's first row among its
  // rows is the first it met; the merged groups come in order of the least.
  MergedGroups<kSummed> merged(SIZE_MAX);
  std::vector<std::uint32_t> firstRowOf;  // by merged folds
  for (const std::optional<RunGroups<kSummed>>& worker : workerGroups) {
    if (!worker) continue;
    for (const GroupStart& start : worker->groupStarts()) {
      std::uint32_t fromIndex = worker->indexOf(start);
      const auto& from = worker->foldsAt(fromIndex);
      std::uint32_t index = merged.add(start);
      auto& into = merged.foldsAt(index);
      into.rows += from.rows;
      for (std::size_t column = 0; column < kSummed; ++column) {
        into.sums[column] += from.sums[column];
        merged.highsAt(index)[column] += worker->highsAt(fromIndex)[column];
      }
      if (index >= firstRowOf.size()) firstRowOf.resize(merged.foldsCount(), UINT32_MAX);
      firstRowOf[index] = std::min(firstRowOf[index], start.firstRow);
    }
  }
  std::vector<GroupStart> starts = merged.groupStarts();
  for (GroupStart& start : starts) start.firstRow = firstRowOf[merged.indexOf(start)];
  std::sort(starts.begin(), starts.end(), [](const GroupStart& a, const GroupStart& b) { return a.firstRow < b.firstRow; });
  return resultOf<kSummed>(relation, name, aggregates, request, merged, starts, threads);
}
}  // namespace

std::optional<Relation> groupShortKeys(const Relation& relation, const std::vector<std::string>& names,
                                       const std::vector<Aggregate>& aggregates, Workers threads) {
  std::optional<Request> request = requestOf(relation, names, aggregates);
  if (!request) return std::nullopt;
  switch (request->summed.size()) {
    case 0:
      return groupSummed<0>(relation, names[0], aggregates, *request, threads);
    case 1:
      return groupSummed<1>(relation, names[0], aggregates, *request, threads);
    case 2:
      return groupSummed<2>(relation, names[0], aggregates, *request, threads);
    case 3:
      return groupSummed<3>(relation, names[0], aggregates, *request, threads);
    default:
      return groupSummed<4>(relation, names[0], aggregates, *request, threads);
  }
}
