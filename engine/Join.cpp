// Natural, semi and anti joins by hashing: the right relation's rows are
// grouped by their shared cells once, and every left row looks its group up.
// The natural join sorts the right rows by group (a stable counting sort), so
// a group's rows stand together in right order and each match is a range.
#include "engine/Join.h"

#include <cstdint>
#include <vector>

#include "engine/Gather.h"
#include "engine/KeyGroups.h"
#include "engine/MemoryLimit.h"

namespace {
constexpr std::size_t kPrefetchAhead = 16;

// The group of `right` that each row of `left` agrees with, or kNoGroup.
std::vector<std::uint32_t> matchRows(const Relation& left, const SharedColumns& shared,
                                     const KeyGroups& rightGroups) {
  std::vector<std::uint64_t> hashes = hashKeys(left, shared.inFrom);
  std::vector<std::uint32_t> matches(hashes.size());
  for (std::size_t row = 0; row < hashes.size(); ++row) {
    if (row + kPrefetchAhead < hashes.size()) rightGroups.prefetch(hashes[row + kPrefetchAhead]);
    matches[row] = rightGroups.find(left, shared.inFrom, static_cast<std::uint32_t>(row), hashes[row]);
  }
  return matches;
}

// The right rows ordered by group, stable: group g's rows are
// rows[start[g] .. start[g + 1]).
struct RowsByGroup {
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> rows;
};

RowsByGroup rowsByGroup(const KeyGroups& groups) {
  const std::vector<std::uint32_t>& rowGroups = groups.groupOfRows();
  RowsByGroup sorted;
  sorted.start.assign(groups.groupCount() + 1, 0);
  for (std::uint32_t group : rowGroups) ++sorted.start[group + 1];
  for (std::size_t g = 1; g < sorted.start.size(); ++g) sorted.start[g] += sorted.start[g - 1];
  std::vector<std::uint32_t> next(sorted.start.begin(), sorted.start.end() - 1);
  sorted.rows.resize(rowGroups.size());
  for (std::size_t row = 0; row < rowGroups.size(); ++row) {
    sorted.rows[next[rowGroups[row]]++] = static_cast<std::uint32_t>(row);
  }
  return sorted;
}

// The bytes of each row's cells in `columns`.
std::vector<std::size_t> rowBytes(const Relation& relation, const std::vector<std::size_t>& columns) {
  std::vector<std::size_t> bytes(static_cast<std::size_t>(relation.getRowCount()), 0);
  for (std::size_t column : columns) {
    const Attribute& attribute = relation.getAttributes()[column];
    for (std::size_t row = 0; row < bytes.size(); ++row) bytes[row] += attribute.cell(static_cast<int>(row)).size();
  }
  return bytes;
}

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// What the joined rows cost, measured before they are built; SIZE_MAX on overflow.
std::size_t joinBytes(const Relation& left, const Relation& right, const std::vector<std::size_t>& rightKept,
                      const std::vector<std::uint32_t>& matches, const RowsByGroup& sorted) {
  std::vector<std::size_t> leftBytes = rowBytes(left, allColumns(left));
  std::vector<std::size_t> rightBytes = rowBytes(right, rightKept);
  std::vector<std::size_t> groupBytes(sorted.start.size() - 1, 0);
  for (std::size_t g = 0; g < groupBytes.size(); ++g) {
    for (std::uint32_t i = sorted.start[g]; i < sorted.start[g + 1]; ++i) groupBytes[g] += rightBytes[sorted.rows[i]];
  }
  std::size_t rows = 0, bytes = 0, width = left.getAttributes().size() + rightKept.size();
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == KeyGroups::kNoGroup) continue;
    std::size_t count = sorted.start[matches[row] + 1] - sorted.start[matches[row]];
    std::size_t leftPart = 0;
    if (__builtin_mul_overflow(leftBytes[row], count, &leftPart) || __builtin_add_overflow(rows, count, &rows) ||
        __builtin_add_overflow(bytes, leftPart + groupBytes[matches[row]], &bytes)) {
      return SIZE_MAX;
    }
  }
  std::size_t cells = 0;
  return __builtin_mul_overflow(rows, width, &cells) ? SIZE_MAX : resultBytes(cells, bytes);
}

// Rows kept by a semi or anti join: those whose match is (or is not) found.
Relation filterByMatch(const Relation& left, const Relation& right, bool keepMatched) {
  SharedColumns shared = sharedColumns(left, right);
  std::vector<std::uint32_t> kept;
  auto rowCount = static_cast<std::uint32_t>(left.getRowCount());
  if (shared.inFrom.empty()) {
    if ((right.getRowCount() > 0) == keepMatched) {
      for (std::uint32_t row = 0; row < rowCount; ++row) kept.push_back(row);
    }
    return left.withRows("TEMP", kept);
  }
  KeyGroups rightGroups(right, shared.inOther);
  std::vector<std::uint32_t> matches = matchRows(left, shared, rightGroups);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    if ((matches[row] != KeyGroups::kNoGroup) == keepMatched) kept.push_back(row);
  }
  return left.withRows("TEMP", kept);
}
}  // namespace

Relation naturalJoin(const Relation& left, const Relation& right, DBEngine& engine) {
  SharedColumns shared = sharedColumns(left, right);
  if (shared.inFrom.empty()) return engine.crossProduct(left, right);
  KeyGroups rightGroups(right, shared.inOther);
  std::vector<std::uint32_t> matches = matchRows(left, shared, rightGroups);
  RowsByGroup sorted = rowsByGroup(rightGroups);
  std::vector<std::size_t> rightKept = columnsNotIn(right, left);
  if (refuseBeyondMemory(joinBytes(left, right, rightKept, matches, sorted), engine)) return Relation("TEMP");
  std::vector<std::uint32_t> leftRows, rightRows;
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == KeyGroups::kNoGroup) continue;
    for (std::uint32_t i = sorted.start[matches[row]]; i < sorted.start[matches[row] + 1]; ++i) {
      leftRows.push_back(static_cast<std::uint32_t>(row));
      rightRows.push_back(sorted.rows[i]);
    }
  }
  Relation joined = left.withRows("TEMP", leftRows);
  for (std::size_t column : rightKept) {
    joined.mutableAttributes().push_back(gatherColumn(right.getAttributes()[column], rightRows));
  }
  return joined;
}

Relation semiJoin(const Relation& left, const Relation& right) { return filterByMatch(left, right, true); }

Relation antiJoin(const Relation& left, const Relation& right) { return filterByMatch(left, right, false); }
