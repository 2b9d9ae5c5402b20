#pragma once

#include "storage/Relation.h"

// Prints `relation` as a grid for people to read: its name, a header of the
// column names, one line per row with every column padded to its widest cell
// (widths in terminal columns, INTEGER columns right-aligned), and a last line with the row count.
void displayGrid(const Relation& relation);
