#include "engine/Distinct.h"

#include "engine/RowIndex.h"

// A row is kept when no earlier row equals it: the rows as new rows added to
// none, found by the partitioned batch on the threads.
Relation distinctRows(const Relation& relation, Workers threads) {
  RowSequence none(relation, std::span<const std::uint32_t>{});
  std::vector<std::uint32_t> firsts = positionsOfNewRows(none, RowSequence(relation), threads);
  return relation.withRows(relation.getTableName(), firsts, threads);
}
