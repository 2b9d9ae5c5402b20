#pragma once
// A bound condition written back as the language reads it, with the names of
// the columns it reads: for EXPLAIN's labels of the selects the optimiser
// makes.

#include <string>
#include <string_view>
#include <vector>

#include "plan/LogicalPlan.h"

std::string conditionText(const BoundCondition& condition, const std::vector<Attribute>& columns);

// The comparison operator as the language writes it: "==", "!=", "<", ...
std::string_view compareOpText(CompareOp op);
