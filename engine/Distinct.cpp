// Distinct: every row is hashed, then copied, packed (each cell's size and
// bytes), into the partition its hash picks, so that equal rows share a
// partition and a partition keeps its rows in order. Each partition then runs
// through a table that fits in the cache, comparing packed rows that stand
// in the partition's own bytes: after the first, sequential read no row's
// cells are fetched again from wherever the relation keeps them. A row is
// repeated when an earlier row of its partition packed to the same bytes.
#include "engine/Distinct.h"

#include <algorithm>
#include <cstring>

#include "engine/CellHash.h"
#include "engine/UnsetArray.h"
#include "storage/SameCell.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kRowsPerTask = std::size_t{1} << 16;
constexpr std::size_t kRowsPerPartition = std::size_t{1} << 15;
constexpr unsigned kMostPartitionBits = 14;

// A row in its partition: the low half of its hash and the row. Its packed
// cells follow the partition's earlier rows' in the partitions' bytes.
struct PackedRow {
  std::uint32_t tag;
  std::uint32_t row;
};

// A packed cell's size word: its bytes' count, with this bit set for a
// number packed as its eight bytes (a column of numbers holds a number's
// one print as the number, so a number never equals a text packed beside).
constexpr std::uint32_t kPackedNumber = 0x80000000u;
constexpr std::uint32_t kPackedLength = ~kPackedNumber;

class RowCells {
 public:
  explicit RowCells(const Relation& relation) {
    for (const Attribute& column : relation.getAttributes()) columns.push_back(&column.getCells());
  }
  // A short column reads as "" below the relation's row count, as Attribute::cell does.
  CellText cell(std::size_t column, std::size_t row) const {
    const CellColumn& cells = *columns[column];
    return row < cells.size() ? cells[row] : CellText{};
  }
  // The number of a cell of a column of numbers, else NumberCells::kOther:
  // the cell is then packed and hashed as its text.
  std::int64_t number(std::size_t column, std::size_t row) const {
    const CellColumn& cells = *columns[column];
    if (!cells.holdsNumbers() || row >= cells.size()) return NumberCells::kOther;
    std::int64_t value = cells.numbers().value(row);
    return value == NumberCells::kNull ? NumberCells::kOther : value;
  }
  // Spread over all 64 bits: the top ones pick the partition, the low ones the slot.
  std::uint64_t hash(std::size_t row) const {
    std::uint64_t hash = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
      std::int64_t value = number(column, row);
      if (value != NumberCells::kOther) {
        hash = cell_hash::mix(hash, numberHash(value));
        continue;
      }
      CellText text = cell(column, row);
      hash = cell_hash::mix(hash, cell_hash::hashBytes(text));
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    return hash ^ (hash >> 33);
  }
  // The packed row's size: four bytes of size and the bytes, a cell each.
  std::size_t packedSize(std::size_t row) const {
    std::size_t size = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
      bool packedNumber = number(column, row) != NumberCells::kOther;
      size += sizeof(std::uint32_t) + (packedNumber ? sizeof(std::int64_t) : cell(column, row).size());
    }
    return size;
  }
  std::size_t width() const { return columns.size(); }
  void pack(std::size_t row, char* out) const {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      std::int64_t value = number(column, row);
      if (value != NumberCells::kOther) {
        std::uint32_t size = kPackedNumber | sizeof value;
        std::memcpy(out, &size, sizeof size);
        std::memcpy(out + sizeof size, &value, sizeof value);
        out += sizeof size + sizeof value;
        continue;
      }
      CellText cell = this->cell(column, row);
      auto size = static_cast<std::uint32_t>(cell.size());
      std::memcpy(out, &size, sizeof size);
      if (size != 0) std::memcpy(out + sizeof size, cell.data(), size);
      out += sizeof size + size;
    }
  }

 private:
  std::vector<const CellColumn*> columns;
};

// The rows packed by partition: each task's rows of a partition follow the
// earlier tasks' ones, rows and bytes alike.
struct Partitions {
  unsigned bits = 0;
  std::vector<std::size_t> rowStarts;     // per partition, and the end
  std::vector<std::uint64_t> byteStarts;  // per partition
  UnsetArray<PackedRow> rows;
  UnsetArray<char> bytes;

  std::size_t of(std::uint64_t hash) const { return bits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - bits)); }
};

// Per task and partition, first the rows and bytes it holds, then where
// they go.
struct TaskPlaces {
  std::vector<std::size_t> rows;
  std::vector<std::uint64_t> bytes;
};

bool partition(const RowCells& cells, std::size_t rowCount, Workers threads, Partitions& out) {
  while (out.bits < kMostPartitionBits && (rowCount >> out.bits) > kRowsPerPartition) ++out.bits;
  std::size_t parts = std::size_t{1} << out.bits;
  RowRuns tasks(rowCount, threads, kRowsPerTask, kRowsPerTask);
  UnsetArray<std::uint64_t> hashes(rowCount);
  TaskPlaces places{std::vector<std::size_t>(tasks.count() * parts, 0), std::vector<std::uint64_t>(tasks.count() * parts, 0)};
  runTasks(threads, tasks.count(), [&](std::size_t task, std::size_t) {
    std::size_t* rows = &places.rows[task * parts];
    std::uint64_t* bytes = &places.bytes[task * parts];
    for (std::size_t row = tasks.begin(task); row < tasks.end(task); ++row) {
      hashes[row] = cells.hash(row);
      std::size_t part = out.of(hashes[row]);
      ++rows[part];
      bytes[part] += cells.packedSize(row);
    }
  });
  if (threads.stopNow()) return false;
  out.rowStarts.assign(parts + 1, 0);
  out.byteStarts.assign(parts, 0);
  std::size_t nextRow = 0;
  std::uint64_t nextByte = 0;
  for (std::size_t part = 0; part < parts; ++part) {
    out.rowStarts[part] = nextRow;
    out.byteStarts[part] = nextByte;
    for (std::size_t task = 0; task < tasks.count(); ++task) {
      nextRow += std::exchange(places.rows[task * parts + part], nextRow);
      nextByte += std::exchange(places.bytes[task * parts + part], nextByte);
    }
  }
  out.rowStarts[parts] = nextRow;
  out.rows = UnsetArray<PackedRow>(rowCount);
  out.bytes = UnsetArray<char>(nextByte);
  runTasks(threads, tasks.count(), [&](std::size_t task, std::size_t) {
    std::size_t* rows = &places.rows[task * parts];
    std::uint64_t* bytes = &places.bytes[task * parts];
    for (std::size_t row = tasks.begin(task); row < tasks.end(task); ++row) {
      std::size_t part = out.of(hashes[row]);
      std::uint64_t at = bytes[part];
      out.rows[rows[part]++] = {static_cast<std::uint32_t>(hashes[row]), static_cast<std::uint32_t>(row)};
      cells.pack(row, out.bytes.data() + at);
      bytes[part] += cells.packedSize(row);
    }
  });
  return !threads.stopNow();
}

// The size of the packed row at `bytes`, of `width` cells.
std::size_t packedSizeAt(const char* bytes, std::size_t width) {
  std::size_t size = 0;
  for (std::size_t column = 0; column < width; ++column) {
    std::uint32_t cell = 0;
    std::memcpy(&cell, bytes + size, sizeof cell);
    size += sizeof cell + (cell & kPackedLength);
  }
  return size;
}

// Scratch space of one worker: a table of rows (index + 1, 0 for none) and
// where each row's packed cells begin.
struct Scratch {
  std::vector<std::uint32_t> table;
  std::vector<std::uint64_t> starts;
};

// Marks repeated[row] for every row of partition `part` that an earlier row
// of it equals, through `scratch` (its table zeroed, grown as needed, left
// zeroed).
void markRepeats(const Partitions& parts, std::size_t part, std::size_t width, Scratch& scratch, std::uint8_t* repeated) {
  std::size_t first = parts.rowStarts[part];
  std::size_t count = parts.rowStarts[part + 1] - first;
  std::size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  if (scratch.table.size() < slots) scratch.table.assign(slots, 0);
  if (scratch.starts.size() < count + 1) scratch.starts.resize(count + 1);
  std::uint32_t* table = scratch.table.data();
  std::uint64_t* starts = scratch.starts.data();
  std::size_t mask = slots - 1;
  const PackedRow* rows = parts.rows.data() + first;
  const char* bytes = parts.bytes.data();
  starts[0] = parts.byteStarts[part];
  for (std::size_t index = 0; index < count; ++index) {
    starts[index + 1] = starts[index] + packedSizeAt(bytes + starts[index], width);
    std::uint64_t size = starts[index + 1] - starts[index];
    std::size_t slot = rows[index].tag & mask;
    for (; table[slot] != 0; slot = (slot + 1) & mask) {
      std::size_t earlier = table[slot] - 1;
      if (rows[earlier].tag == rows[index].tag && starts[earlier + 1] - starts[earlier] == size &&
          std::memcmp(bytes + starts[earlier], bytes + starts[index], size) == 0) {
        break;
      }
    }
    if (table[slot] == 0) {
      table[slot] = static_cast<std::uint32_t>(index + 1);
    } else {
      repeated[rows[index].row] = 1;
    }
  }
  std::fill(table, table + slots, 0);
}
// The rows not repeated, ascending: each run of rows counted, then written
// from where the earlier runs end.
UnsetArray<std::uint32_t> firstRows(const std::vector<std::uint8_t>& repeated, Workers threads) {
  RowRuns runs = RowRuns::ofPass(repeated.size(), threads);
  std::vector<std::size_t> starts(runs.count() + 1, 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t kept = 0;
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) kept += repeated[row] == 0;
    starts[run + 1] = kept;
  });
  for (std::size_t run = 0; run < runs.count(); ++run) starts[run + 1] += starts[run];
  UnsetArray<std::uint32_t> firsts(starts.back());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t at = starts[run];
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (repeated[row] == 0) firsts[at++] = static_cast<std::uint32_t>(row);
    }
  });
  return firsts;
}
}  // namespace

Relation distinctRows(const Relation& relation, Workers threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  if (rowCount < 2 * kRowsPerTask) threads = 1;
  RowCells cells(relation);
  Partitions parts;
  if (!partition(cells, rowCount, threads, parts)) return relation.withRows(relation.getTableName(), {}, threads);
  std::vector<std::uint8_t> repeated(rowCount, 0);
  std::size_t partCount = parts.rowStarts.size() - 1;
  std::vector<Scratch> scratch(workerCount(threads, partCount));
  runTasks(threads, partCount, [&](std::size_t part, std::size_t worker) {
    markRepeats(parts, part, cells.width(), scratch[worker], repeated.data());
  });
  return relation.withRows(relation.getTableName(), firstRows(repeated, threads).view(), threads);
}
