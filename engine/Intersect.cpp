// Intersection keeps exactly the rows that difference removes: the same
// partitioned flags of left's rows found in right, on the engine's threads.
#include "engine/Intersect.h"

#include "engine/EngineMessages.h"
#include "engine/KeptRows.h"
#include "engine/Refusal.h"
#include "engine/RowIndex.h"

Relation intersectRows(const Relation& left, const Relation& right, DBEngine& engine) {
  if (left.getAttributeNames() != right.getAttributeNames()) {
    return refuseOperands(msg::kIntersectIncompatible, engine);
  }
  std::vector<std::uint8_t> found = flagsOfRowsIn(RowSequence(right), RowSequence(left), engine.workers());
  UnsetArray<std::uint32_t> kept = keptRows(found.size(), engine.workers(), [&found](std::size_t row) { return found[row] != 0; });
  return left.withRows(kTempName, kept.view(), engine.workers());
}
