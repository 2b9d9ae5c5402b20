#pragma once
// EXPLAIN's text of a plan: one node a line, children indented by two blanks
// under their parent, each with its columns and, once run, its row count and
// time (children's time included):
//
//   project ( name )            [name]             rows 2  31 µs
//     select ( kind == "cat" )  [name, kind]       rows 2  12 µs
//       Pets                    [name, kind]       rows 5

#include <string>

#include "plan/LogicalPlan.h"

std::string explainText(const PlanNode& plan);
