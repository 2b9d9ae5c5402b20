#pragma once
// The optimiser: rewrites a bound plan into one that computes the same
// relation, row for row, in the same order, with the same name and columns,
// in less time. Its rules, applied from the leaves up:
//
//   - adjacent selects merge into one (their conditions joined by &&);
//   - a condition always true or always false is folded (a select that keeps
//     every row is dropped);
//   - a select moves below union, difference, intersect, project, rename,
//     sort, distinct, semijoin and antijoin, and its parts that name the
//     columns of one operand of a product or a join move into that operand;
//     the parts over a left join's left operand move into it (no select
//     moves into the side of an outer join that NULL fills);
//   - a select over a product, or a join with a condition, whose condition
//     holds an equality between a column of each operand becomes a hash join
//     on those columns (in the product's order, left-major), the rest of the
//     condition a filter of its pairs.
//
// A select is a filter of its operand's rows, so it commutes with every
// operation that only keeps, orders or pairs whole rows; group and divide
// make new rows and are left alone.

#include "plan/LogicalPlan.h"

PlanNode optimise(PlanNode plan);
