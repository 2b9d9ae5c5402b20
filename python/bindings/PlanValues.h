#pragma once
// A bound statement as Python values, for the package's relsh._bound: plain
// dicts, lists and tuples that it reads into its typed tree. Requires the
// interpreter's lock.

#include <pybind11/pybind11.h>

#include "python/bindings/StatementPlan.h"

pybind11::dict statementValue(const StatementPlan& plan);
