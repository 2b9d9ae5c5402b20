#pragma once
// Changes to many rows at once. Each column is rebuilt in one pass, so a
// change costs time linear in the relation's size however many rows it
// touches (removing or replacing cells one by one moves the cells behind each
// of them, which is quadratic). A change is whole or none: when memory for
// the rebuilt columns cannot be had, nothing changes and the call returns
// false.
//
// `flags` holds one flag per row; rows past its end count as unflagged.

#include <cstddef>
#include <string_view>
#include <vector>

#include "storage/Relation.h"

// Removes every flagged row from every column; the other rows keep their order.
bool removeRows(Relation& relation, const std::vector<bool>& flags);

// One column's new value for every flagged row.
struct CellAssignment {
  std::size_t column;
  std::string_view value;
};
// Gives every flagged row the value of each assignment in its column.
bool assignCells(Relation& relation, const std::vector<bool>& flags, const std::vector<CellAssignment>& assignments);
