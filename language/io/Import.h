#pragma once
// .import: a delimited text file with a header line (or a JSON file) into a
// relation, as if its rows had been typed as statements.
//
// The relation is created when the catalogue has none of that name. In the
// plain language a column is INTEGER when every one of its values is a
// canonical 32-bit integer (see IntegerText.h), else VARCHAR(n) with n the
// bytes of its longest value (at least 1). In the relsh language (the
// engine's extensions) the whole file decides each column's type: INTEGER
// when every value that is not empty is a 64-bit integer, DECIMAL(p,s) when
// each is a number of at most 18 digits (s the most digits after the point,
// p the most before it plus s), else VARCHAR(n); an empty field of a numeric
// column is NULL, and numbers are stored as their one print. Options given
// in the request (--types, --header, --no-header) and JSON files are of the
// relsh language only; see ImportRequest.
//
// A relation of that name with the same column names, in any order, gains
// the rows instead (on every relation of the name as wide as the first, as
// INSERT INTO adds them), and a numeric column takes only its numbers (and,
// in the relsh language, an empty field as NULL).
//
// The command log gains the CREATE TABLE line (when the relation was created)
// and one INSERT INTO line per row, exactly the lines that typing the data
// would have logged (NULL written as NULL), so SAVE keeps the data and OPEN
// rebuilds it without the file. A file that cannot be read or taken whole
// changes nothing at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/DBEngine.h"

struct ImportRequest {
  ImportRequest() = default;
  ImportRequest(std::string file, std::string relation, std::string keyColumn = {})
      : file(std::move(file)), relation(std::move(relation)), keyColumn(std::move(keyColumn)) {}

  std::string file;        // the path as the user gave it; tab-separated when it ends in ".tsv"
  std::string relation;
  std::string keyColumn;   // the column marked as key of a new relation; "" for none
  // --types: one type a column, separated by commas ("INTEGER,VARCHAR(20),
  // DECIMAL(8,2)"), for a new relation; a value that is not of its column's
  // type is refused.
  std::optional<std::string> types;
  // --header: the columns' names, separated by commas, in place of the ones
  // the file's header line gives.
  std::optional<std::string> header;
  // --no-header: the file has no header line, every line is a row; the
  // columns are named c1, c2, ... (or by `header`).
  bool noHeader = false;
};

// A file is read as JSON when its name ends in ".json", ".jsonl" or ".ndjson":
// an array of objects, or one object a line. The keys of all objects, in the
// order first seen, are the columns; a key an object lacks, and null, are
// NULL; strings are texts, true and false the texts "true" and "false",
// numbers typed as the fields of a CSV file are. Nested values are refused.

struct ImportOutcome {
  bool succeeded = false;
  std::size_t rows = 0;     // rows added to the relation
  bool created = false;     // whether the relation was created
  // On failure, one of the two. `diagnostic`: a fault of the file's text, as
  // one line for standard error with its line feed. `failure`: a fault of the
  // command itself (the name is no name, the file cannot be read), without a
  // line feed, for the caller to report where the command stands.
  std::string diagnostic;
  std::string failure;
  std::string failedOption;  // the option `failure` concerns ("--types", ...), or "" for the command
  // On success, a warning line for standard error (with its line feed) when
  // names of the file were changed to names a statement can read, or "".
  std::string note;
};

// Reads request.file and imports it. On failure nothing changed and the
// outcome says why: "FILE:LINE:COLUMN: error: TEXT" for a file that is
// malformed or does not fit the relation; "could not read FILE: REASON" for
// one that cannot be read, and a refusal of a relation name that is no name
// (see isStatementName), which no file is read for.
ImportOutcome importFile(const ImportRequest& request, DBEngine& engine);

// As importFile with the file's bytes already read; request.file only names
// the file in the diagnostic and chooses the delimiter.
ImportOutcome importBytes(std::string_view bytes, const ImportRequest& request, DBEngine& engine);
