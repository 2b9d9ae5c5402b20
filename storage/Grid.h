#pragma once

#include <string_view>

#include "storage/Relation.h"

// Prints `relation` as a grid for people to read: its name, a header of the
// column names, one line per row with every column padded to its widest cell
// (widths in terminal columns, INTEGER columns right-aligned), and a last line with the row count.
// A NULL cell shows as `nullText`.
void displayGrid(const Relation& relation, std::string_view nullText = "");
