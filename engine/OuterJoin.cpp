// An outer join is built from the pairs of its inner join in left order (the
// head: with the left operand kept, a left row without a partner stands in
// it beside kNoRow) and, with the right operand kept, the right rows that no
// pair names (the tail). Each column is then gathered once over the head and
// once over the tail, so a NULL costs no pass of its own.
#include "engine/OuterJoin.h"

#include <algorithm>

#include "engine/Gather.h"
#include "engine/KeptRows.h"
#include "storage/NullCell.h"

namespace {
constexpr std::uint32_t kNoRow = JoinPairs::kNoRow;

bool keepsLeft(OuterSide side) { return side != OuterSide::Right; }
bool keepsRight(OuterSide side) { return side != OuterSide::Left; }

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// `matched` with every left row that has no pair put in its place, alone.
JoinPairs withUnmatchedLeft(const JoinPairs& matched, std::size_t leftRowCount) {
  std::vector<char> paired(leftRowCount, 0);
  for (std::uint32_t row : matched.left.view()) paired[row] = 1;
  std::size_t alone = static_cast<std::size_t>(std::count(paired.begin(), paired.end(), 0));
  JoinPairs head{UnsetArray<std::uint32_t>(matched.left.size() + alone),
                 UnsetArray<std::uint32_t>(matched.left.size() + alone)};
  head.leftInOrder = head.left.size() == leftRowCount;  // each left row stands at least once
  std::size_t at = 0, next = 0;
  for (std::size_t row = 0; row < leftRowCount; ++row) {
    if (!paired[row]) {
      head.left[at] = static_cast<std::uint32_t>(row);
      head.right[at++] = kNoRow;
      continue;
    }
    for (; next < matched.left.size() && matched.left[next] == row; ++next, ++at) {
      head.left[at] = matched.left[next];
      head.right[at] = matched.right[next];
    }
  }
  return head;
}

// The right rows no pair of `head` names, in order.
UnsetArray<std::uint32_t> unmatchedRight(const JoinPairs& head, std::size_t rightRowCount, Workers threads) {
  std::vector<char> paired(rightRowCount, 0);
  for (std::uint32_t row : head.right.view()) {
    if (row != kNoRow) paired[row] = 1;
  }
  return keptRows(rightRowCount, threads, [&](std::size_t row) { return !paired[row]; });
}

// The position in right of the shared column at left's `column`, or -1.
int sharedPartner(const SharedColumns& shared, std::size_t column) {
  auto at = std::find(shared.inFrom.begin(), shared.inFrom.end(), column);
  return at == shared.inFrom.end() ? -1 : static_cast<int>(shared.inOther[at - shared.inFrom.begin()]);
}

// The head's rows, then the tail's: left's columns (NULL in the tail, or the
// right cells of a shared column in `coalesced`), then right's `rightKept`.
Relation assembled(const Relation& left, const Relation& right, const JoinPairs& head,
                   std::span<const std::uint32_t> tail, const std::vector<std::size_t>& rightKept,
                   const SharedColumns& coalesced, Workers threads) {
  Relation joined = leftRowsOf(left, head, threads);
  std::vector<Attribute>& columns = joined.mutableAttributes();
  const std::vector<Attribute>& leftColumns = left.getAttributes();
  const std::vector<Attribute>& rightColumns = right.getAttributes();
  for (std::size_t i = 0; i < leftColumns.size() && !tail.empty(); ++i) {
    int partner = sharedPartner(coalesced, i);
    CellColumn& cells = columns[i].getCells();
    if (partner < 0) {
      cells.appendRepeated(kNullCell, tail.size());
    } else {
      cells.appendRows(rightColumns[static_cast<std::size_t>(partner)].getCells(), tail, threads);
    }
  }
  for (std::size_t column : rightKept) {
    columns.push_back(gatherColumn(rightColumns[column], head.right.view(), threads, kNullCell));
    if (!tail.empty()) columns.back().getCells().appendRows(rightColumns[column].getCells(), tail, threads);
  }
  return joined;
}

Relation fromHead(const Relation& left, const Relation& right, const JoinPairs& head, OuterSide side,
                  const std::vector<std::size_t>& rightKept, const SharedColumns& coalesced, DBEngine& engine) {
  Workers threads = engine.workers();
  auto rightRows = static_cast<std::size_t>(right.getRowCount());
  UnsetArray<std::uint32_t> tail = keepsRight(side) ? unmatchedRight(head, rightRows, threads) : UnsetArray<std::uint32_t>();
  return assembled(left, right, head, tail.view(), rightKept, coalesced, threads);
}
}  // namespace

Relation naturalOuterJoin(const Relation& left, const Relation& right, OuterSide side, DBEngine& engine) {
  SharedColumns shared = sharedColumns(left, right);
  std::vector<std::size_t> rightKept = columnsNotIn(right, left);
  if (shared.inFrom.empty()) {
    // Every pair agrees: the product, unless an operand is empty.
    if (left.getRowCount() > 0 && right.getRowCount() > 0) return engine.crossProduct(left, right);
    return outerJoinOfPairs(left, right, JoinPairs{}, side, engine);
  }
  std::optional<JoinPairs> head = equiJoinPairs(left, right, shared, rightKept, keepsLeft(side), engine);
  if (!head) return Relation(kTempName);
  return fromHead(left, right, *head, side, rightKept, shared, engine);
}

Relation outerJoinOfPairs(const Relation& left, const Relation& right, const JoinPairs& matched, OuterSide side,
                          DBEngine& engine) {
  std::vector<std::size_t> rightKept = allColumns(right);
  if (!keepsLeft(side)) return fromHead(left, right, matched, side, rightKept, {}, engine);
  JoinPairs head = withUnmatchedLeft(matched, static_cast<std::size_t>(left.getRowCount()));
  return fromHead(left, right, head, side, rightKept, {}, engine);
}

Relation pairedRows(const Relation& left, const Relation& right, const JoinPairs& pairs,
                    const std::vector<std::size_t>& rightColumns, Workers threads) {
  Relation joined = leftRowsOf(left, pairs, threads);
  for (std::size_t column : rightColumns) {
    joined.mutableAttributes().push_back(
        gatherColumn(right.getAttributes()[column], pairs.right.view(), threads, kNullCell));
  }
  return joined;
}

JoinPairs pairsAt(const JoinPairs& pairs, std::span<const std::uint32_t> positions) {
  JoinPairs kept{UnsetArray<std::uint32_t>(positions.size()), UnsetArray<std::uint32_t>(positions.size())};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    kept.left[i] = pairs.left[positions[i]];
    kept.right[i] = pairs.right[positions[i]];
  }
  return kept;
}

JoinPairs productPairs(std::span<const std::uint32_t> productRows, std::size_t rightRowCount) {
  JoinPairs pairs{UnsetArray<std::uint32_t>(productRows.size()), UnsetArray<std::uint32_t>(productRows.size())};
  for (std::size_t i = 0; i < productRows.size(); ++i) {
    pairs.left[i] = static_cast<std::uint32_t>(productRows[i] / rightRowCount);
    pairs.right[i] = static_cast<std::uint32_t>(productRows[i] % rightRowCount);
  }
  return pairs;
}
