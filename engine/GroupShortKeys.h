#pragma once
// The common grouping, at once: by one column of short cells (at most eight
// bytes, an INTEGER column's mostly) into few groups, with count * and sum
// of INTEGER columns. Each run of rows, on the threads, groups its
// rows in a small table of its own and folds their cells into the groups'
// counts and sums in the same pass, reading each cell once and writing
// nothing a row; the runs are then merged in run order, so that the groups
// keep their order of first appearance, as Grouping.h says.
//
// nullopt when the request is not of that kind (more than four columns
// summed among them) or a run meets what it does not handle: a long key
// cell, an eight-byte key ending in a byte below 8, more groups than a small
// table holds, a cell that does not read as an integer, a run's sum beyond
// 64 bits. The general path then runs, and refuses where it must.

#include <optional>
#include <string>
#include <vector>

#include "engine/Grouping.h"
#include "storage/Relation.h"

std::optional<Relation> groupShortKeys(const Relation& relation, const std::vector<std::string>& names,
                                       const std::vector<Aggregate>& aggregates, Workers threads);
