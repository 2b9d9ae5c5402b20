// Division by counting: the right rows are grouped by their cells (duplicates
// count once), the left rows by their cells outside right's columns, and a
// left group qualifies when it meets every right group. Each (left group,
// right group) pair is counted once, through a hash set of pairs.
#include "engine/Division.h"

#include <vector>

#include "engine/EngineMessages.h"
#include "engine/Gather.h"
#include "engine/KeyGroups.h"
#include "engine/MemoryLimit.h"
#include "engine/Refusal.h"
#include "engine/RowGroups.h"
#include "engine/UnsetArray.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
// A set of pairs of group numbers, each packed into one 64-bit word.
class PairSet {
 public:
  explicit PairSet(std::size_t expected) {
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots.assign(size, kEmpty);
  }
  // Adds the pair; returns whether it was new.
  bool insert(std::uint32_t first, std::uint32_t second) {
    std::uint64_t pair = std::uint64_t{first} << 32 | second;
    std::size_t position = (pair * 0x9e3779b97f4a7c15ULL >> 20) & (slots.size() - 1);
    while (slots[position] != kEmpty) {
      if (slots[position] == pair) return false;
      position = (position + 1) & (slots.size() - 1);
    }
    slots[position] = pair;
    return true;
  }

 private:
  static constexpr std::uint64_t kEmpty = UINT64_MAX;  // group numbers never reach 2^32 - 1
  std::vector<std::uint64_t> slots;
};

// For each left group, how many distinct right groups its rows meet. Runs
// of left rows look their right groups up on the threads; then each task
// counts the pairs of the left groups it owns (group % tasks), so that no
// two tasks touch one group's count and the counts are the same for every
// thread count.
std::vector<std::uint32_t> groupsMet(const Relation& left, const RowGroups& leftGroups,
                                     const SharedColumns& divisor, const RowGroups& rightGroups, Workers threads) {
  auto rowCount = static_cast<std::size_t>(left.getRowCount());
  UnsetArray<std::uint32_t> rightOfRow(rowCount);
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    std::vector<std::uint64_t> hashes = hashKeys(left, divisor.inOther, begin, end);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      auto row = static_cast<std::uint32_t>(begin + i);
      rightOfRow[row] = rightGroups.find(left, divisor.inOther, row, hashes[i]);
    }
  });
  std::vector<std::uint32_t> met(leftGroups.groupCount(), 0);
  std::size_t owners = runs.count() > 1 ? std::size_t{threads.count()} : 1;
  std::span<const std::uint32_t> leftOfRow = leftGroups.ofRows();
  auto owns = [&](std::size_t owner, std::size_t row) {
    return leftOfRow[row] % owners == owner && rightOfRow[row] != RowGroups::kNoGroup;
  };
  runTasks(threads, owners, [&](std::size_t owner, std::size_t) {
    std::size_t pairs = 0;  // at most, for the set's size
    for (std::size_t row = 0; row < rowCount; ++row) pairs += owns(owner, row) ? 1 : 0;
    PairSet seen(pairs);
    for (std::size_t row = 0; row < rowCount; ++row) {
      if (owns(owner, row) && seen.insert(leftOfRow[row], rightOfRow[row])) ++met[leftOfRow[row]];
    }
  });
  return met;
}
}  // namespace

Relation divideRows(const Relation& left, const Relation& right, DBEngine& engine) {
  for (const Attribute& column : right.getAttributes()) {
    if (!left.isAttribute(column.getName())) return refuseOperands(msg::divideExtraColumn(column.getName()), engine);
  }
  std::vector<std::size_t> quotient = columnsNotIn(left, right);
  if (quotient.empty()) return Relation(kTempName);
  SharedColumns divisor = sharedColumns(right, left);  // inFrom: in right, inOther: in left
  Workers threads = engine.operatorWorkers();
  RowGroups rightGroups(right, divisor.inFrom, 1024, threads);
  RowGroups leftGroups(left, quotient, 1024, threads);
  if (rightGroups.failed() || leftGroups.failed()) {
    if (!rightGroups.stopped() && !leftGroups.stopped()) refuseOutOfMemory(engine);
    return Relation(kTempName);
  }
  std::vector<std::uint32_t> met = groupsMet(left, leftGroups, divisor, rightGroups, threads);
  std::vector<std::uint32_t> rows;
  for (std::uint32_t group = 0; group < met.size(); ++group) {
    if (met[group] == rightGroups.groupCount()) rows.push_back(leftGroups.firstRowOfGroups()[group]);
  }
  Relation quotientRows(kTempName);
  for (std::size_t column : quotient) {
    quotientRows.mutableAttributes().push_back(gatherColumn(left.getAttributes()[column], rows, threads));
  }
  return quotientRows;
}
