// Natural, semi and anti joins by hashing: the right relation's rows are
// grouped by their shared cells once, and every left row looks its group up.
// The natural join sorts the right rows by group (a stable counting sort), so
// a group's rows stand together in right order and each match is a range.
#include "engine/Join.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/CellAt.h"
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

// Adds the bytes of each row's cells in `columns` to `bytes[place(row)]`.
template <typename Place>
void addRowBytes(const Relation& relation, const std::vector<std::size_t>& columns, std::vector<std::size_t>& bytes,
                 Place place) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  for (std::size_t column : columns) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    for (std::size_t row = 0; row < rowCount; ++row) bytes[place(row)] += cellAt(cells, row).size();
  }
}

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// The joined rows' count, and what they cost, measured before they are
// built (the cost is SIZE_MAX when it overflows).
struct JoinSize {
  std::size_t rows = 0;
  std::size_t bytes = 0;
};

JoinSize joinSize(const Relation& left, const Relation& right, const std::vector<std::size_t>& rightKept,
                  const std::vector<std::uint32_t>& matches, const KeyGroups& rightGroups,
                  const RowsByGroup& sorted) {
  std::vector<std::size_t> leftBytes(matches.size(), 0);
  addRowBytes(left, allColumns(left), leftBytes, [](std::size_t row) { return row; });
  std::vector<std::size_t> groupBytes(rightGroups.groupCount(), 0);
  const std::vector<std::uint32_t>& rowGroups = rightGroups.groupOfRows();
  addRowBytes(right, rightKept, groupBytes, [&](std::size_t row) { return rowGroups[row]; });
  JoinSize size;
  bool overflow = false;
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == KeyGroups::kNoGroup) continue;
    std::size_t count = sorted.start[matches[row] + 1] - sorted.start[matches[row]];
    std::size_t leftPart = 0;
    overflow |= __builtin_mul_overflow(leftBytes[row], count, &leftPart);
    overflow |= __builtin_add_overflow(size.bytes, leftPart + groupBytes[matches[row]], &size.bytes);
    size.rows += count;
  }
  std::size_t cells = 0;
  overflow |= __builtin_mul_overflow(size.rows, left.getAttributes().size() + rightKept.size(), &cells);
  size.bytes = overflow ? SIZE_MAX : resultBytes(cells, size.bytes);
  return size;
}

// The rows that make each joined row, by joined row.
struct RowPairs {
  std::vector<std::uint32_t> left;
  std::vector<std::uint32_t> right;
};

// When no two right rows agree, each left row meets at most one: the joined
// rows are no more than the operands hold, and need no measuring.
RowPairs uniquePairs(const std::vector<std::uint32_t>& matches, const KeyGroups& rightGroups) {
  RowPairs pairs;
  pairs.left.reserve(matches.size());
  pairs.right.reserve(matches.size());
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == KeyGroups::kNoGroup) continue;
    pairs.left.push_back(static_cast<std::uint32_t>(row));
    pairs.right.push_back(rightGroups.firstRowOfGroups()[matches[row]]);
  }
  return pairs;
}

// Each left row with every right row of its group, in right order; nullopt
// when the result would not fit in memory (the statement is then abandoned).
std::optional<RowPairs> groupPairs(const Relation& left, const Relation& right,
                                   const std::vector<std::size_t>& rightKept,
                                   const std::vector<std::uint32_t>& matches, const KeyGroups& rightGroups,
                                   DBEngine& engine) {
  RowsByGroup sorted = rowsByGroup(rightGroups);
  JoinSize size = joinSize(left, right, rightKept, matches, rightGroups, sorted);
  if (refuseBeyondMemory(size.bytes, engine)) return std::nullopt;
  RowPairs pairs;
  pairs.left.reserve(size.rows);
  pairs.right.reserve(size.rows);
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == KeyGroups::kNoGroup) continue;
    for (std::uint32_t i = sorted.start[matches[row]]; i < sorted.start[matches[row] + 1]; ++i) {
      pairs.left.push_back(static_cast<std::uint32_t>(row));
      pairs.right.push_back(sorted.rows[i]);
    }
  }
  return pairs;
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
  KeyGroups rightGroups(right, shared.inOther, static_cast<std::size_t>(right.getRowCount()));
  std::vector<std::uint32_t> matches = matchRows(left, shared, rightGroups);
  std::vector<std::size_t> rightKept = columnsNotIn(right, left);
  bool unique = rightGroups.groupCount() == static_cast<std::uint32_t>(right.getRowCount());
  std::optional<RowPairs> pairs = unique ? uniquePairs(matches, rightGroups)
                                         : groupPairs(left, right, rightKept, matches, rightGroups, engine);
  if (!pairs) return Relation("TEMP");
  Relation joined = left.withRows("TEMP", pairs->left);
  for (std::size_t column : rightKept) {
    joined.mutableAttributes().push_back(gatherColumn(right.getAttributes()[column], pairs->right));
  }
  return joined;
}

Relation semiJoin(const Relation& left, const Relation& right) { return filterByMatch(left, right, true); }

Relation antiJoin(const Relation& left, const Relation& right) { return filterByMatch(left, right, false); }
