#pragma once
// Running an outer join of the plan (leftjoin, rightjoin, fulljoin). The
// natural form and a condition whose every part is an equality between a
// column of each operand run on the engine's hash join; a condition with
// other parts finds its pairs through the hash join's equalities, when it
// has any, or else the product, and then tests the rest on those pairs
// alone. Rows and columns as engine/OuterJoin.h gives them; the same for
// every thread count.

#include "engine/DBEngine.h"
#include "plan/LogicalPlan.h"
#include "storage/Relation.h"

// The node's outer join of `left` and `right`; an empty relation when the
// statement was abandoned (the engine is then halted).
Relation runOuterJoin(const PlanNode& node, const Relation& left, const Relation& right, DBEngine& engine);
