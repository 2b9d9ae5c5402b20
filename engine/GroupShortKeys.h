#pragma once
// The common grouping, at once: by one column of short cells (at most eight
// bytes, an INTEGER column's mostly) into few groups, with count * and sum
// of INTEGER columns. Runs of rows, on the threads, are grouped into a small
// table for each thread, each cell read once; the tables are then merged,
// and the groups keep their order of first appearance, as Grouping.h says.
//
// nullopt when the request is not of that kind (more than four columns
// summed among them) or a thread meets what it does not handle: a long key
// cell, an eight-byte key ending in a byte below 8, more groups than a small
// table holds, a cell that does not read as an integer; or when a sum lies
// beyond 64 bits. The general path then runs, and refuses where it must.

#include <optional>
#include <string>
#include <vector>

#include "engine/Grouping.h"
#include "storage/Relation.h"

std::optional<Relation> groupShortKeys(const Relation& relation, const std::vector<std::string>& names,
                                       const std::vector<Aggregate>& aggregates, Workers threads);
