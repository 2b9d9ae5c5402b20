#include "engine/Distinct.h"

#include "engine/RowIndex.h"

Relation distinctRows(const Relation& relation) {
  std::vector<std::uint64_t> hashes = hashRows(relation);
  RowIndex seen(hashes.size());
  std::vector<std::uint32_t> firsts;
  for (std::uint32_t row = 0; row < hashes.size(); ++row) {
    if (seen.insert(relation, row, hashes[row])) firsts.push_back(row);
  }
  return relation.withRows(relation.getTableName(), firsts);
}
