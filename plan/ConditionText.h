#pragma once
// A bound condition written back as the language reads it, with the names of
// the columns it reads: for EXPLAIN's labels of the selects the optimiser
// makes.

#include <string>
#include <vector>

#include "plan/LogicalPlan.h"

std::string conditionText(const BoundCondition& condition, const std::vector<Attribute>& columns);
