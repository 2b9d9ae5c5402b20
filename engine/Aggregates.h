#pragma once
// The aggregates of grouping, computed from rows already numbered by group:
// each folds its column into one accumulator per group, a pass touching one
// column and the accumulators only, runs of rows on several threads
// (FoldByGroup.h). The meanings are those of Grouping.h.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Grouping.h"
#include "engine/UnsetArray.h"
#include "storage/Relation.h"

// Rows numbered by group.
struct Groups {
  UnsetArray<std::uint32_t> ofRows;      // the group of each row
  std::vector<std::uint32_t> firstRows;  // the first row of each group, with names
  std::size_t count = 0;
  Workers threads = 1;
  std::vector<std::uint64_t> sizes;      // the rows of each group, when known; empty otherwise
};

// A number column's cells read as numbers (a DECIMAL's as value * 10^s),
// with its NULL rows when it has any.
struct ReadNumbers {
  UnsetArray<std::int64_t> values;  // 0 at a NULL row
  std::vector<bool> nulls;          // empty when no row is NULL
  bool isNull(std::size_t row) const { return !nulls.empty() && nulls[row]; }
};

// INTEGER and DECIMAL columns read as numbers, each once for all the
// aggregates of a grouping (sum, avg, min and max of one column read it once).
class ReadIntegers {
 public:
  // For the aggregates of one grouping of `relation`.
  ReadIntegers(const Relation& relation, const std::vector<Aggregate>& aggregates);
  // Whether more than one aggregate reads `source`: one that alone reads it
  // is better off reading each cell as it folds, in one pass.
  bool shared(const Attribute& source) const;
  // The numbers of `source`'s cells, one a row of the groups, read on the
  // threads at the first call; null after setting `problem` for the first
  // cell, in row order, that cannot be read.
  const ReadNumbers* of(const Attribute& source, const Groups& groups, std::string& problem);

 private:
  std::vector<const Attribute*> sharedColumns;
  std::vector<std::pair<const Attribute*, ReadNumbers>> read;
};

// The result column of `aggregate` over `relation`, whose columns the
// request named (checked before). Sets `problem` to the message when a cell
// cannot be read or a sum does not fit; the column is then not to be used.
Attribute aggregateColumn(const Aggregate& aggregate, const Relation& relation, const Groups& groups,
                          ReadIntegers& integers, std::string& problem);
