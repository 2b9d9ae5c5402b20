#pragma once

#include "storage/Relation.h"

// Prints `relation` as a grid for people to read: its name, a header of the
// column names, one line per row with every column padded to its widest cell
// (widths counted in UTF-8 characters), and a last line with the row count.
// With `escapeControls`, control characters are shown escaped (see
// storage/Printable.h) and the widths are those of the escaped text.
void displayGrid(const Relation& relation, bool escapeControls = false);
