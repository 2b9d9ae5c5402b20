#pragma once
// A relation written as a data file: delimited text (RFC 4180 CSV, or the
// same with tabs) or JSON. Both write every row of the relation in order.

#include "language/io/OutputChunks.h"
#include "storage/Relation.h"

// A header line of the column names, then a line per row; lines end in a line
// feed. A field is quoted (with "" for a quote inside) only where it must be:
// when it holds the delimiter, a quote, a carriage return or a line feed, and
// when it is empty in a relation of one column (whose line would be empty and
// read back as no row), and the first name when it begins with a UTF-8 byte
// order mark (which a reader skips). Reading the text back gives the same names and cells.
void writeDelimited(const Relation& relation, char delimiter, OutputChunks& out);

// An array of objects, one a row, each naming every column in order. A cell
// of an INTEGER column that is an integer text is a number ("+007" is 7);
// every other cell is a string. Bytes below 32, quotes and backslashes are
// escaped; all others are written as they are.
void writeJson(const Relation& relation, OutputChunks& out);
