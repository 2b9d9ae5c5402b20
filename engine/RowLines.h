#pragma once
// The INSERT INTO line that stands for a row of a relation:
//   INSERT INTO name VALUES FROM ( v , v , ... ) ;
// one blank between tokens, each value the row's cell, in quotes for a
// string column (NULL, where the form says so, as the word NULL). The log keeps lines of this form as the rows they stand for
// (CommandLog.h) and writes them again from the rows with these functions.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/CellColumn.h"

class Relation;

// How a value stands in the line.
struct ValueForm {
  bool quoted = false;   // a string column: the value stands in quotes
  bool doubled = false;  // quotes inside are written twice
  bool nullable = false; // the relsh language: a cell of one zero byte is written NULL
};

// What the lines of a run of rows share: the text before the values, the
// form of each value, and the rows themselves, held as they were.
struct RowLineShape {
  std::string prefix;  // "INSERT INTO name VALUES FROM ( "
  std::vector<ValueForm> forms;
  std::vector<std::shared_ptr<const SharedRows>> columns;
};

// The shape of lines into `name` for rows of `relation` below `rowsKept`,
// which it holds from now on.
std::shared_ptr<RowLineShape> rowLineShape(std::string_view name, const Relation& relation,
                                           const std::vector<ValueForm>& forms, std::size_t rowsKept);
// The forms of INSERT lines typed into `relation`: string columns quoted.
std::vector<ValueForm> typedForms(const Relation& relation);

// Appends the line of row `row` to `out`.
void appendRowLine(const RowLineShape& shape, std::size_t row, std::string& out);
// Whether `line` is the line of row `row`, byte for byte.
bool isRowLine(const RowLineShape& shape, std::size_t row, std::string_view line);
// Whether the rows of the shape are all still there to write (see SharedRows::isLost).
bool rowsIntact(const RowLineShape& shape);
