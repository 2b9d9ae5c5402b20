#include "engine/RowIndex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "engine/CellHash.h"
#include "storage/WorkerThreads.h"
#include "storage/PodArray.h"
#include "storage/SameCell.h"

namespace {
using cell_hash::hashBytes;
using cell_hash::mix;

bool sameRow(const Relation& a, std::uint32_t rowA, const Relation& b, std::uint32_t rowB) {
  const auto& left = a.getAttributes();
  const auto& right = b.getAttributes();
  if (left.size() != right.size()) return false;
  for (std::size_t column = 0; column < left.size(); ++column) {
    if (!sameCell(left[column].getCells(), rowA, right[column].getCells(), rowB)) return false;
  }
  return true;
}

// The 32 bits of the hash that a slot keeps; they also pick the slot, so
// that growing can place every row again without its full hash.
std::uint64_t tagOf(std::uint64_t hash) { return (hash ^ (hash >> 32)) & 0xffffffffu; }
std::uint64_t reference(std::uint64_t slot) { return (slot & 0xffffffffu) - 1; }
}  // namespace

std::vector<std::uint64_t> hashRows(const Relation& relation) {
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(relation.getRowCount()), 0);
  for (const Attribute& column : relation.getAttributes()) {
    const CellColumn& cells = column.getCells();
    std::size_t filled = std::min(hashes.size(), cells.size());  // a short column reads as ""
    for (std::size_t row = 0; row < filled; ++row) {
      CellText cell = cells[row];
      hashes[row] = mix(hashes[row], hashBytes(cell));
    }
    for (std::size_t row = filled; row < hashes.size(); ++row) hashes[row] = mix(hashes[row], hashBytes({}));
  }
  return hashes;
}

RowIndex::RowIndex(std::size_t expectedRows) {
  std::size_t capacity = 16;
  while (capacity < expectedRows * 2) capacity *= 2;
  slots.assign(capacity, 0);
  mask = capacity - 1;
}

bool RowIndex::holdsRow(std::uint64_t slot, const Relation& relation, std::uint32_t row) const {
  std::uint64_t ref = reference(slot);
  const Relation* member = members[ref & 1];
  return sameRow(*member, static_cast<std::uint32_t>(ref >> 1), relation, row);
}

std::size_t RowIndex::find(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = slotOf(hash);
  while (slots[position] != 0) {
    std::uint64_t slot = slots[position];
    if ((slot >> 32) == tagOf(hash) && holdsRow(slot, relation, row)) break;
    position = (position + 1) & mask;
  }
  return position;
}

std::uint32_t RowIndex::relationNumber(const Relation& relation) {
  if (members[0] == nullptr || members[0] == &relation) {
    members[0] = &relation;
    return 0;
  }
  members[1] = &relation;
  return 1;
}

bool RowIndex::insert(const Relation& relation, std::uint32_t row, std::uint64_t hash) {
  std::size_t position = find(relation, row, hash);
  if (slots[position] != 0) return false;
  std::uint64_t ref = std::uint64_t{row} * 2 + relationNumber(relation);
  slots[position] = tagOf(hash) << 32 | (ref + 1);
  if (++count * 2 > slots.size()) grow();
  return true;
}

bool RowIndex::contains(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  return slots[find(relation, row, hash)] != 0;
}

void RowIndex::grow() {
  std::vector<std::uint64_t> old = std::move(slots);
  slots.assign(old.size() * 2, 0);
  mask = slots.size() - 1;
  for (std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t position = (slot >> 32) & mask;
    while (slots[position] != 0) position = (position + 1) & mask;
    slots[position] = slot;
  }
}

// ---------------------------------------------------------------- batches
//
// A batch numbers its items: the first sequence's rows, then the second's.
// It hashes every item (one task per run of rows), counts each task's items
// per partition (the hash's top bits), turns the counts into each task's
// first slot in every partition, and scatters the items there; so each
// partition lists its items in item order, the first sequence's first. Then
// each partition is one task: a table the size of the cache is filled with the
// first sequence's rows and probed, in order, with the second's.
namespace {

// The cells of one relation by column, for reading rows cell by cell.
class ColumnCells {
 public:
  explicit ColumnCells(const Relation& relation) {
    for (const Attribute& column : relation.getAttributes()) columns.push_back(&column.getCells());
  }
  std::size_t width() const { return columns.size(); }
  const CellColumn& cells(std::size_t column) const { return *columns[column]; }
  // A short column reads as "" below the relation's row count, as Attribute::cell does.
  CellText cell(std::size_t column, std::uint32_t row) const {
    const CellColumn& cells = *columns[column];
    return row < cells.size() ? cells[row] : CellText{};
  }
  // See CellColumn::prefetchEnds and prefetchBytes.
  void prefetchEnds(std::uint32_t row) const {
    for (const CellColumn* cells : columns) {
      if (row < cells->size()) cells->prefetchEnds(row);
    }
  }
  void prefetchBytes(std::uint32_t row) const {
    for (const CellColumn* cells : columns) {
      if (row < cells->size()) cells->prefetchBytes(row);
    }
  }

 private:
  std::vector<const CellColumn*> columns;
};

class BatchItems {
 public:
  BatchItems(const RowSequence& first, const RowSequence& second)
      : sequences{&first, &second}, cells{ColumnCells(first.relation()), ColumnCells(second.relation())} {
    // A column is hashed by its numbers where both sides hold them alike,
    // so that equal rows hash alike on both sides.
    for (std::size_t column = 0; column < std::min(cells[0].width(), cells[1].width()); ++column) {
      const CellColumn& one = cells[0].cells(column);
      const CellColumn& other = cells[1].cells(column);
      bool texts = !one.holdsNumbers() && !other.holdsNumbers();
      kinds.push_back(texts ? Kind::kTexts : numbersAlike(one, other) ? Kind::kNumbers : Kind::kMixed);
    }
  }
  std::size_t size() const { return firstCount() + sequences[1]->size(); }
  std::size_t firstCount() const { return sequences[0]->size(); }

  // Spread over all 64 bits: the top ones pick the partition, the low ones the slot.
  std::uint64_t hash(std::size_t item) const {
    auto [side, row] = locate(item);
    std::uint64_t hash = 0;
    for (std::size_t column = 0; column < cells[side].width(); ++column) {
      const CellColumn& columnCells = cells[side].cells(column);
      Kind kind = column < kinds.size() ? kinds[column] : Kind::kMixed;
      if (kind == Kind::kTexts) {
        hash = mix(hash, hashBytes(row < columnCells.size() ? columnCells.textAt(row) : std::string_view()));
        continue;
      }
      std::int64_t number = kind == Kind::kNumbers ? numberKey(columnCells, row) : NumberCells::kOther;
      if (number != NumberCells::kOther) {
        hash = mix(hash, numberHash(number));
        continue;
      }
      CellText cell = cells[side].cell(column, row);
      hash = mix(hash, hashBytes(cell));
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    return hash ^ (hash >> 33);
  }
  // Fetching an item's cells ahead of same(): its ends first, its bytes
  // (which the ends locate) later.
  void prefetchEnds(std::size_t item) const {
    auto [side, row] = locate(item);
    cells[side].prefetchEnds(row);
  }
  void prefetchBytes(std::size_t item) const {
    auto [side, row] = locate(item);
    cells[side].prefetchBytes(row);
  }
  bool same(std::size_t one, std::size_t other) const {
    auto [sideA, rowA] = locate(one);
    auto [sideB, rowB] = locate(other);
    const ColumnCells& a = cells[sideA];
    const ColumnCells& b = cells[sideB];
    if (a.width() != b.width()) return false;
    for (std::size_t column = 0; column < a.width(); ++column) {
      const CellColumn& cellsA = a.cells(column);
      const CellColumn& cellsB = b.cells(column);
      if (kinds[column] == Kind::kTexts) {
        std::string_view textA = rowA < cellsA.size() ? cellsA.textAt(rowA) : std::string_view();
        std::string_view textB = rowB < cellsB.size() ? cellsB.textAt(rowB) : std::string_view();
        if (textA != textB) return false;
        continue;
      }
      if (kinds[column] == Kind::kNumbers && rowA < cellsA.size() && rowB < cellsB.size()) {
        std::int64_t x = cellsA.numbers().value(rowA);
        if (x != cellsB.numbers().value(rowB)) return false;
        if (x != NumberCells::kOther) continue;
      }
      if (!sameCell(cellsA, rowA, cellsB, rowB)) {
        return false;
      }
    }
    return true;
  }

 private:
  std::pair<std::size_t, std::uint32_t> locate(std::size_t item) const {
    if (item < firstCount()) return {0, sequences[0]->row(item)};
    return {1, sequences[1]->row(item - firstCount())};
  }

  // How the two sides hold each column: texts both, numbers alike, or else.
  enum class Kind : unsigned char { kTexts, kNumbers, kMixed };

  const RowSequence* sequences[2];
  ColumnCells cells[2];
  std::vector<Kind> kinds;
};

std::size_t tableSizeFor(std::size_t items) {
  std::size_t capacity = 16;
  while (capacity < items * 2) capacity *= 2;
  return capacity;
}

// A partition is an item list; an entry is the item's 32 low hash bits over its number + 1.
class Partitioned {
 public:
  Partitioned(const BatchItems& items, Workers threads, BatchLayout layout)
      : items(items), threads(threads), layout(layout) {
    tagMask = (std::uint64_t{1} << layout.tagBits) - 1;
    while (partitionBits < 16 && (items.size() >> partitionBits) > layout.rowsPerPartition) ++partitionBits;
    // Each task keeps a count per partition: at most kMaxTasks of them, so
    // that the counts stay small beside the rows however many rows there are.
    rowsPerTask = std::max(layout.rowsPerTask, (items.size() + kMaxTasks - 1) / kMaxTasks);
    taskCount = std::max<std::size_t>(1, (items.size() + rowsPerTask - 1) / rowsPerTask);
    hashes.reserve(items.size());
    hashes.extendMeasured(items.size());
    entries.reserve(items.size());
    entries.extendMeasured(items.size());
    firstSlots.assign(taskCount * partitionCount(), 0);
    hashAndCount();
    placeTasks();
    scatter();
  }
  std::size_t partitionCount() const { return std::size_t{1} << partitionBits; }
  std::size_t partitionOfItem(std::size_t item) const { return partitionOf(hashes[item]); }
  std::span<const std::uint64_t> partition(std::size_t index) const {
    return std::span<const std::uint64_t>(entries.data() + starts[index], starts[index + 1] - starts[index]);
  }

 private:
  std::size_t partitionOf(std::uint64_t hash) const {
    return partitionBits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - partitionBits));
  }
  std::pair<std::size_t, std::size_t> taskItems(std::size_t task) const {
    return {task * rowsPerTask, std::min(items.size(), (task + 1) * rowsPerTask)};
  }
  void hashAndCount() {
    runTasks(threads, taskCount, [this](std::size_t task, std::size_t) {
      std::uint32_t* counts = &firstSlots[task * partitionCount()];
      auto [begin, end] = taskItems(task);
      for (std::size_t item = begin; item < end; ++item) {
        hashes[item] = items.hash(item);
        ++counts[partitionOf(hashes[item])];
      }
    });
  }
  // Partition by partition, each task's items follow the earlier tasks' ones.
  void placeTasks() {
    starts.assign(partitionCount() + 1, 0);
    std::uint32_t next = 0;
    for (std::size_t part = 0; part < partitionCount(); ++part) {
      starts[part] = next;
      for (std::size_t task = 0; task < taskCount; ++task) {
        std::uint32_t count = firstSlots[task * partitionCount() + part];
        firstSlots[task * partitionCount() + part] = next;
        next += count;
      }
    }
    starts[partitionCount()] = next;
  }
  void scatter() {
    runTasks(threads, taskCount, [this](std::size_t task, std::size_t) {
      std::uint32_t* slots = &firstSlots[task * partitionCount()];
      auto [begin, end] = taskItems(task);
      for (std::size_t item = begin; item < end; ++item) {
        std::uint64_t hash = hashes[item];
        entries[slots[partitionOf(hash)]++] = (hash & tagMask) << 32 | (item + 1);
      }
    });
  }

  const BatchItems& items;
  Workers threads;
  BatchLayout layout;
  static constexpr std::size_t kMaxTasks = 256;
  unsigned partitionBits = 0;
  std::uint64_t tagMask = 0;
  std::size_t rowsPerTask = 1;
  std::size_t taskCount = 1;
  // Written whole before they are read, so they start uninitialised.
  PodArray<std::uint64_t> hashes;
  PodArray<std::uint64_t> entries;
  std::vector<std::uint32_t> firstSlots;  // per task and partition
  std::vector<std::uint32_t> starts;      // per partition, and the end
};

std::size_t itemOf(std::uint64_t entry) { return (entry & 0xffffffffu) - 1; }

// Where the slot of `entry` is in `table`, or the empty slot it would take:
// the first slot of the same tag when `sameItems` is null, else the first
// slot whose item equals the entry's.
std::size_t slotFor(std::uint64_t entry, std::span<const std::uint64_t> table, const BatchItems* sameItems) {
  std::size_t mask = table.size() - 1;
  std::size_t position = (entry >> 32) & mask;
  for (; table[position] != 0; position = (position + 1) & mask) {
    if ((table[position] >> 32) != (entry >> 32)) continue;
    if (sameItems == nullptr || sameItems->same(itemOf(table[position]), itemOf(entry))) break;
  }
  return position;
}

// Runs one partition through `table` (zeroed, a power of two at least twice
// the partition) and leaves it zeroed again. The first sequence's items join
// the table, the second's only when `secondJoins`. For each item of the
// second sequence, claims[its position] is 1 + the item the table held under
// its tag, or 0: rows of equal tags are taken as equal here, and the claims
// are checked afterwards, so that this pass reads no cells.
void claimPartition(std::span<const std::uint64_t> part, std::size_t firstCount, bool secondJoins,
                    std::span<std::uint64_t> table, std::uint32_t* claims) {
  for (std::uint64_t entry : part) {
    std::size_t item = itemOf(entry);
    std::size_t position = slotFor(entry, table, nullptr);
    if (item >= firstCount) claims[item - firstCount] = static_cast<std::uint32_t>(table[position]);
    if (table[position] == 0 && (item < firstCount || secondJoins)) table[position] = entry;
  }
  std::fill(table.begin(), table.end(), 0);
}

// As claimPartition, comparing cells: for each item of the second sequence,
// found[its position] is whether the table held an equal row.
void probePartition(std::span<const std::uint64_t> part, const BatchItems& items, bool secondJoins,
                    std::span<std::uint64_t> table, std::uint8_t* found) {
  for (std::uint64_t entry : part) {
    std::size_t item = itemOf(entry);
    std::size_t position = slotFor(entry, table, &items);
    bool first = item < items.firstCount();
    if (!first) found[item - items.firstCount()] = table[position] != 0;
    if (table[position] == 0 && (first || secondJoins)) table[position] = entry;
  }
  std::fill(table.begin(), table.end(), 0);
}

// Partitions larger than this many times the aimed-at size (many equal rows)
// run afterwards on the calling thread, so that each worker's table stays small.
constexpr std::size_t kLargePartition = 4;

// Every item of the second sequence is in one partition, so every claim is
// written and the array starts uninitialised.
PodArray<std::uint32_t> claimAll(const Partitioned& partitioned, const BatchItems& items, bool secondJoins,
                                 Workers threads, BatchLayout layout) {
  PodArray<std::uint32_t> claims;
  claims.reserve(items.size() - items.firstCount());
  claims.extendMeasured(items.size() - items.firstCount());
  std::size_t largest = kLargePartition * layout.rowsPerPartition;
  std::size_t workers = workerCount(threads, partitioned.partitionCount());
  std::size_t tableSize = 16;
  for (std::size_t part = 0; part < partitioned.partitionCount(); ++part) {
    std::size_t size = partitioned.partition(part).size();
    if (size <= largest) tableSize = std::max(tableSize, tableSizeFor(size));
  }
  std::vector<std::vector<std::uint64_t>> tables(workers, std::vector<std::uint64_t>(tableSize, 0));
  runTasks(threads, partitioned.partitionCount(), [&](std::size_t part, std::size_t worker) {
    std::span<const std::uint64_t> entries = partitioned.partition(part);
    if (entries.size() > largest) return;
    std::span<std::uint64_t> table(tables[worker].data(), tableSizeFor(entries.size()));
    claimPartition(entries, items.firstCount(), secondJoins, table, claims.data());
  });
  for (std::size_t part = 0; part < partitioned.partitionCount(); ++part) {
    if (partitioned.partition(part).size() <= largest) continue;
    std::vector<std::uint64_t> table(tableSizeFor(partitioned.partition(part).size()), 0);
    claimPartition(partitioned.partition(part), items.firstCount(), secondJoins, table, claims.data());
  }
  return claims;
}

// Checks every claim by comparing cells, in runs of positions. A claim that
// fails (two rows of one tag) sends its whole partition through
// probePartition, so that the answer is exact whatever the hashes.
std::vector<std::uint8_t> checkClaims(const PodArray<std::uint32_t>& claims, const Partitioned& partitioned,
                                      const BatchItems& items, bool secondJoins, Workers threads,
                                      BatchLayout layout) {
  std::vector<std::uint8_t> found(claims.size(), 0);
  std::vector<std::atomic<std::uint8_t>> failed(partitioned.partitionCount());
  std::size_t tasks = (claims.size() + layout.rowsPerTask - 1) / layout.rowsPerTask;
  runTasks(threads, tasks, [&](std::size_t task, std::size_t) {
    std::size_t end = std::min(claims.size(), (task + 1) * layout.rowsPerTask);
    // The claimed rows lie anywhere before: their cells are fetched ahead,
    // the ends kEndsAhead positions on, the bytes kBytesAhead on.
    constexpr std::size_t kEndsAhead = 32, kBytesAhead = 16;
    for (std::size_t position = task * layout.rowsPerTask; position < end; ++position) {
      if (position + kEndsAhead < end && claims[position + kEndsAhead] != 0) {
        items.prefetchEnds(claims[position + kEndsAhead] - 1);
      }
      if (position + kBytesAhead < end && claims[position + kBytesAhead] != 0) {
        items.prefetchBytes(claims[position + kBytesAhead] - 1);
      }
      if (claims[position] == 0) continue;
      std::size_t item = items.firstCount() + position;
      found[position] = items.same(claims[position] - 1, item);
      if (!found[position]) failed[partitioned.partitionOfItem(item)].store(1, std::memory_order_relaxed);
    }
  });
  for (std::size_t part = 0; part < failed.size(); ++part) {
    if (failed[part].load(std::memory_order_relaxed) == 0) continue;
    std::vector<std::uint64_t> table(tableSizeFor(partitioned.partition(part).size()), 0);
    probePartition(partitioned.partition(part), items, secondJoins, table, found.data());
  }
  return found;
}

// For each row of `second`, whether an equal row is among `first`'s rows (and,
// when `secondJoins`, among the second's earlier rows).
std::vector<std::uint8_t> probeAll(const RowSequence& first, const RowSequence& second, bool secondJoins,
                                   Workers threads, BatchLayout layout) {
  if (second.size() == 0) return {};
  BatchItems items(first, second);
  if (items.size() < layout.rowsForThreads) threads = 1;
  Partitioned partitioned(items, threads, layout);
  PodArray<std::uint32_t> claims = claimAll(partitioned, items, secondJoins, threads, layout);
  return checkClaims(claims, partitioned, items, secondJoins, threads, layout);
}

}  // namespace

std::vector<std::uint32_t> positionsOfNewRows(const RowSequence& base, const RowSequence& added,
                                              Workers threads, BatchLayout layout) {
  std::vector<std::uint8_t> found = probeAll(base, added, true, threads, layout);
  std::vector<std::uint32_t> positions;
  positions.reserve(found.size());
  for (std::size_t position = 0; position < found.size(); ++position) {
    if (found[position] == 0) positions.push_back(static_cast<std::uint32_t>(position));
  }
  return positions;
}

std::vector<std::uint8_t> flagsOfRowsIn(const RowSequence& set, const RowSequence& probe, Workers threads,
                                        BatchLayout layout) {
  return probeAll(set, probe, false, threads, layout);
}
