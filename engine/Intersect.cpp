#include "engine/Intersect.h"

#include "engine/EngineMessages.h"
#include "engine/Refusal.h"
#include "engine/RowIndex.h"

Relation intersectRows(const Relation& left, const Relation& right, DBEngine& engine) {
  if (left.getAttributeNames() != right.getAttributeNames()) {
    return refuseOperands(msg::kIntersectIncompatible, engine);
  }
  std::vector<std::uint64_t> rightHashes = hashRows(right);
  RowIndex present(rightHashes.size());
  for (std::uint32_t row = 0; row < rightHashes.size(); ++row) present.insert(right, row, rightHashes[row]);
  std::vector<std::uint64_t> leftHashes = hashRows(left);
  std::vector<std::uint32_t> kept;
  for (std::uint32_t row = 0; row < leftHashes.size(); ++row) {
    if (present.contains(left, row, leftHashes[row])) kept.push_back(row);
  }
  return left.withRows(kTempName, kept);
}
