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

// For each left group, how many distinct right groups its rows meet.
std::vector<std::uint32_t> groupsMet(const Relation& left, const RowGroups& leftGroups,
                                     const SharedColumns& divisor, const RowGroups& rightGroups) {
  std::vector<std::uint32_t> met(leftGroups.groupCount(), 0);
  std::vector<std::uint64_t> hashes = hashKeys(left, divisor.inOther);
  PairSet seen(hashes.size());
  for (std::uint32_t row = 0; row < hashes.size(); ++row) {
    std::uint32_t rightGroup = rightGroups.find(left, divisor.inOther, row, hashes[row]);
    std::uint32_t leftGroup = leftGroups.ofRows()[row];
    if (rightGroup != RowGroups::kNoGroup && seen.insert(leftGroup, rightGroup)) ++met[leftGroup];
  }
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
  RowGroups rightGroups(right, divisor.inFrom, 1024, engine.operatorWorkers());
  RowGroups leftGroups(left, quotient, 1024, engine.operatorWorkers());
  if (rightGroups.failed() || leftGroups.failed()) {
    if (!rightGroups.stopped() && !leftGroups.stopped()) refuseOutOfMemory(engine);
    return Relation(kTempName);
  }
  std::vector<std::uint32_t> met = groupsMet(left, leftGroups, divisor, rightGroups);
  std::vector<std::uint32_t> rows;
  for (std::uint32_t group = 0; group < met.size(); ++group) {
    if (met[group] == rightGroups.groupCount()) rows.push_back(leftGroups.firstRowOfGroups()[group]);
  }
  Relation quotientRows(kTempName);
  for (std::size_t column : quotient) {
    quotientRows.mutableAttributes().push_back(gatherColumn(left.getAttributes()[column], rows));
  }
  return quotientRows;
}
