#pragma once
// The steps of an import (Import.h), each in a file of its own: the header
// line is matched with the catalogue, the rows are read into new columns, and
// only then is anything changed: the relation gains the columns and the
// command log the statements.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandLog.h"
#include "engine/DBEngine.h"
#include "language/io/DelimitedScanner.h"
#include "storage/CellColumn.h"

struct ImportError {
  TextPosition at;
  std::string text;
};

// What the values of one column are like, gathered while they are read.
struct ColumnProfile {
  bool allCanonicalIntegers = true;
  std::size_t longest = 0;     // bytes of the longest value
  bool quotesInside = false;   // some value holds a double quote
};

// How the fields of a record map to the relation's columns.
struct ImportPlan {
  std::vector<std::string> names;      // the header's names, in file order
  std::vector<std::size_t> columnOf;   // field index -> the relation's column index
  std::vector<bool> integerOnly;       // field index -> the column is an existing INTEGER one
  const Relation* existing = nullptr;  // the relation that gains the rows; null when it is created
};

// The rows read, as columns in the relation's column order.
struct ImportedColumns {
  std::vector<CellColumn> cells;
  std::vector<ColumnProfile> profiles;
  std::size_t rows = 0;
};

// Reads the header record and plans the import into `relation` of `engine`.
std::optional<ImportError> planImport(DelimitedScanner& scanner, const std::string& relation,
                                      const std::string& keyColumn, const DBEngine& engine, ImportPlan& plan);

// Reads every record after the header into `columns`. Values that a statement
// line could not carry are refused: a line feed always, white space when
// `extended` is false.
std::optional<ImportError> readRows(DelimitedScanner& scanner, const ImportPlan& plan, bool extended,
                                    ImportedColumns& columns);

// readRows over the rest of `file`, which `scanner` reads and has read the
// header of: on several threads for a large file, with the same outcome.
// The chunks are read on `workers` (see importThreads).
std::optional<ImportError> readAllRows(std::string_view file, DelimitedScanner& scanner, char delimiter,
                                       const ImportPlan& plan, bool extended, Workers workers,
                                       ImportedColumns& columns);
// readAllRows in `count.count()` chunks, each on a thread of its own.
std::optional<ImportError> readRowsInChunks(std::string_view file, DelimitedScanner& scanner, char delimiter,
                                            const ImportPlan& plan, bool extended, Workers count,
                                            ImportedColumns& columns);

// The CREATE TABLE line that makes `relation`.
std::string createTableLine(const Relation& relation);
// Appends to `log` one INSERT INTO line per row of `columns` into `name`,
// the rows from `firstRow` on of `target`, which holds them now: the values
// of non-INTEGER columns quoted (with "" for a quote inside when `extended`).
void appendInsertLines(CommandLog& log, std::string_view name, const Relation& target, std::size_t firstRow,
                       const ImportedColumns& columns, bool extended);

// The threads an import of `bytes` bytes may use, of `workers`: one for a
// small file, up to a few for a large one.
Workers importThreads(std::size_t bytes, Workers workers);
