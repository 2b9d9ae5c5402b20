#pragma once
// .import: a delimited text file with a header line into a relation, as if
// its rows had been typed as statements.
//
// The relation is created when the catalogue has none of that name: a column
// is INTEGER when every one of its values is a canonical 32-bit integer (see
// IntegerText.h), else VARCHAR(n) with n the bytes of its longest value (at
// least 1). A relation of that name with the same column names, in any order,
// gains the rows instead (on every relation of the name as wide as the first,
// as INSERT INTO adds them), and an INTEGER column takes only integers.
//
// The command log gains the CREATE TABLE line (when the relation was created)
// and one INSERT INTO line per row, exactly the lines that typing the data
// would have logged, so SAVE keeps the data and OPEN rebuilds it without the
// file. A file that cannot be read or taken whole changes nothing at all.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"

struct ImportRequest {
  std::string file;        // the path as the user gave it; tab-separated when it ends in ".tsv"
  std::string relation;
  std::string keyColumn;   // the column marked as key of a new relation; "" for none
};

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
