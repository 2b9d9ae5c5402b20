#pragma once
// The one writer of each data format, used by SHOW's display forms and by
// .export alike: delimited text (RFC 4180 CSV, or the same with tabs) and
// JSON. Both write every row of the relation in order, and state each column
// under the name columnKeys gives it.

#include <string>
#include <vector>

#include "storage/OutputChunks.h"
#include "storage/Relation.h"

// The column names as a file states them, one distinct name a column: a name
// that an earlier column has already is given the first free suffix of _2,
// _3, ... (a product's two columns a are a and a_2), so that no reader drops
// a column as a repeated key or header name. A name no other column has is
// kept, and is never the suffixed form of another.
std::vector<std::string> columnKeys(const Relation& relation);

// A header line of the column names, then a line per row; lines end in a line
// feed. A field is quoted (with "" for a quote inside) only where it must be:
// when it holds the delimiter, a quote, a carriage return or a line feed, and
// when it is empty in a relation of one column (whose line would be empty and
// read back as no row), and the first name when it begins with a UTF-8 byte
// order mark (which a reader skips). Reading the text back gives the same
// names and cells; .import reads it back to the same relation.
void writeDelimited(const Relation& relation, char delimiter, OutputChunks& out);

// An array of objects, one a row, each naming every column in order. A cell
// of an INTEGER column that is a decimal integer (a sign, then digits) is a
// number, written the one way JSON writes it ("+007" is 7); every other cell
// is a string. Bytes below 32, quotes and backslashes are escaped; a byte
// that is not part of well-formed UTF-8 is written \udcXX (XX the byte: the
// surrogate escape, which a reader that keeps it can turn back into the
// byte), so that the text is always valid JSON. All others stand as they are.
void writeJson(const Relation& relation, OutputChunks& out);
