#pragma once
// Changes to many rows at once. Each column is rebuilt in one pass, so a
// change costs time linear in the relation's size however many rows it
// touches (removing or replacing cells one by one moves the cells behind each
// of them, which is quadratic).
//
// `flags` holds one flag per row; rows past its end count as unflagged.

#include <string_view>
#include <vector>

#include "storage/Relation.h"

// Removes every flagged row from every column; the other rows keep their order.
void removeRows(Relation& relation, const std::vector<bool>& flags);
// Gives every flagged row of `column` the cell `value`.
void assignCells(Attribute& column, const std::vector<bool>& flags, std::string_view value);
