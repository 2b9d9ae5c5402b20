#pragma once
// Sorting: the rows of `relation` ordered by the keys, the first key first;
// each key is a column name, ascending unless `descending`. An INTEGER column
// compares its cells as integers (read by readIntegerCell), any other column
// in byte order. Stable: rows whose keys are all equal keep their order. The
// result has all columns and the relation's own name; the operand is never
// changed. O(n log n).
//
// Refused, with the message, the statement abandoned and the empty relation:
// a key that names no column, and an INTEGER cell that cannot be read.

#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "storage/Relation.h"

struct SortKey {
  std::string column;
  bool descending = false;
};

Relation sortRows(const Relation& relation, const std::vector<SortKey>& keys, DBEngine& engine);
