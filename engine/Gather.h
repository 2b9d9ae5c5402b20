#pragma once
// Building result columns from chosen rows of operand columns.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "storage/Relation.h"

// A column with `source`'s name, type, key flag and type size holding its
// cells at `rows`, in that order (a row may repeat; a row past the source's
// end gives `missing`); up to `threads` threads copy the cells.
Attribute gatherColumn(const Attribute& source, std::span<const std::uint32_t> rows, Workers threads = 1,
                       std::string_view missing = {});

// Positions of `relation`'s columns, in order, whose names `other` lacks.
std::vector<std::size_t> columnsNotIn(const Relation& relation, const Relation& other);

// For each distinct column name of `from` that `in` has too (in `from`'s
// order): the position of its first column in `from` and in `in`.
struct SharedColumns {
  std::vector<std::size_t> inFrom;
  std::vector<std::size_t> inOther;
};
SharedColumns sharedColumns(const Relation& from, const Relation& in);
