#pragma once
// The executor: runs a bound plan with the engine's operators, children
// first, and records each node's row count and time in the node (for
// EXPLAIN). The plan was bound against the catalogue as it is, so no
// operator meets a name, a column or a kind it cannot take; what can still
// fail is memory, which abandons the statement (the engine is then halted).

#include <optional>

#include "engine/DBEngine.h"
#include "plan/Operand.h"
#include "plan/LogicalPlan.h"

// The plan's value, or nullopt when the statement was abandoned.
std::optional<Operand> execute(PlanNode& plan, DBEngine& engine);
