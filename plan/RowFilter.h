#pragma once
// Evaluating a bound condition over the rows of a relation: the positions of
// the rows for which it holds, in order, each row once. "&&" tests its right
// side on the rows its left side kept; "||" tests its right side on the rows
// its left side did not keep and merges the two in row order, so that a row
// is tested at most once by each comparison. Runs of rows are tested on the
// threads.

#include <cstdint>
#include <vector>

#include "plan/LogicalPlan.h"
#include "storage/Relation.h"
#include "storage/Workers.h"

std::vector<std::uint32_t> rowsWhere(const BoundCondition& condition, const Relation& relation,
                                     Workers workers);
