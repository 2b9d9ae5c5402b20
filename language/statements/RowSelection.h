#pragma once
// Which rows of a stored relation a condition chose. `condition` returns the
// chosen rows by value, not by position, so a stored row is chosen when its
// values equal those of some row of that result.

#include <vector>

#include "storage/Relation.h"

// One flag per row of `stored`: true when the row's cells, column by column,
// equal those of some row of `chosen`. A `chosen` with another column count
// matches no row. Linear in the two row counts: no pair of rows is compared
// unless the rows are next in turn or their hashes agree.
std::vector<bool> rowsAmong(const Relation& stored, const Relation& chosen);
