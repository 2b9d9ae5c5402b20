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
#include "language/io/Import.h"
#include "storage/CellColumn.h"
#include "storage/Decimal.h"

struct ImportError {
  TextPosition at;
  std::string text;
};

// What the values of one column are like, gathered while they are read.
struct ColumnProfile {
  bool allCanonicalIntegers = true;  // the plain language's INTEGER: every value a canonical 32-bit integer
                                     // (not tested under the relsh language)
  std::size_t longest = 0;           // bytes of the longest value
  bool quotesInside = false;         // some value holds a double quote
  // The relsh language's detection (see NumberText.h), over the values that
  // are neither empty nor NULL:
  bool anyValue = false;       // there is one
  bool numbersOnly = true;     // each is a number
  bool integersOnly = true;    // each is a 64-bit integer
  int wholeDigits = 0;         // the most digits before the point
  int scale = 0;               // the most digits after the point
  bool scaleVaries = false;    // some value has fewer digits after the point than another, or is "-0.0"
  bool emptyFields = false;    // some field is empty (NULL, once the column is numeric)
  bool operator==(const ColumnProfile&) const = default;
};
// The profile of a column with the values of both.
ColumnProfile joined(ColumnProfile profile, const ColumnProfile& more);

// What a column takes: the values as they come, typed when all are read
// (Detect), or the values of a type it has already (an existing column, or
// one given by --types).
struct ColumnRule {
  enum class Kind { Detect, Text, Integer, Decimal };
  Kind kind = Kind::Detect;
  DecimalType decimal;     // of Kind::Decimal
  std::string typeWord;    // of Kind::Text given by --types: "VARCHAR" or "CHAR"
  std::size_t size = 0;    // of Kind::Text given by --types: the most bytes a value may have
  bool existing = false;   // the rule is an existing column's, not one given by --types
  bool given() const { return kind != Kind::Detect; }
};

// How the fields of a record map to the relation's columns.
struct ImportPlan {
  std::vector<std::string> names;      // the columns' names, in file order
  std::vector<std::size_t> columnOf;   // field index -> the relation's column index
  std::vector<ColumnRule> rules;       // field index -> what its column takes
  const Relation* existing = nullptr;  // the relation that gains the rows; null when it is created
  std::string note;                    // a warning for the user (names changed), or ""
  TextPosition noteAt;
};

// The rows read, as columns in the relation's column order.
struct ImportedColumns {
  std::vector<CellColumn> cells;
  std::vector<ColumnProfile> profiles;
  std::size_t rows = 0;
};

// Reads the header record (none with request.noHeader) and plans the import
// into request.relation of `engine`, with the request's options (which
// parseImportOptions has checked).
std::optional<ImportError> planImport(DelimitedScanner& scanner, const ImportRequest& request, const DBEngine& engine,
                                      ImportPlan& plan);
// The names, rules and relation of a plan for `names` read from a file
// (a header line or a JSON file's keys), each at its place in `at`.
std::optional<ImportError> planColumns(std::vector<std::string> names, const std::vector<TextPosition>& at,
                                       const ImportRequest& request, const DBEngine& engine, ImportPlan& plan);

// Takes one value of field `field` into its column, as its rule says, and
// returns "", or the refusal's text when it cannot go there (also when
// memory for it cannot be had). `buffer` is scratch room.
enum class ValueKind { Field, JsonString, JsonNumber, JsonNull };
std::string takeValue(std::string_view value, ValueKind kind, std::size_t field, const ImportPlan& plan,
                      bool extended, ImportedColumns& columns, std::string& buffer);
// Gives the columns of a new relation their room before the first value.
void startColumns(std::size_t bytesLeft, std::size_t width, ImportedColumns& columns);

// The type of each new column (the rule given, or what its values are like)
// as the relation's attributes; under the relsh language the cells of a
// numeric column are made their type's: empty fields NULL, decimals printed
// with the column's scale. False when memory for that cannot be had.
bool typeNewColumns(const ImportPlan& plan, const std::string& keyColumn, bool extended, ImportedColumns& columns,
                    std::vector<Attribute>& attributes);

// The options of `request` read and checked: nullopt, or the failure's text
// and which option it concerns (an argument of the shell's command).
struct OptionFailure {
  std::string text;
  std::string option;  // "--types", "--header", "--no-header" or "" for the file
};
std::optional<OptionFailure> checkImportOptions(const ImportRequest& request, bool extended,
                                                std::vector<ColumnRule>& types, std::vector<std::string>& header);

// A JSON file (an array of objects, or one object a line) read into `plan`
// and `columns`.
std::optional<ImportError> readJson(std::string_view bytes, const ImportRequest& request, const DBEngine& engine,
                                    ImportPlan& plan, ImportedColumns& columns);
bool isJsonFile(std::string_view file);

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
// readAllRows in `count.count()` chunks, each on a thread of its own; the
// chunks' columns are then joined on `joinThreads` (those of `count` when
// not given).
std::optional<ImportError> readRowsInChunks(std::string_view file, DelimitedScanner& scanner, char delimiter,
                                            const ImportPlan& plan, bool extended, Workers count,
                                            ImportedColumns& columns,
                                            std::optional<Workers> joinThreads = std::nullopt);

// The CREATE TABLE line that makes `relation`.
std::string createTableLine(const Relation& relation);
// Appends to `log` one INSERT INTO line per row of `columns` into `name`,
// the rows from `firstRow` on of `target`, which holds them now: the values
// of text columns quoted (with "" for a quote inside when `extended`, where
// NULL is written NULL in any column).
void appendInsertLines(CommandLog& log, std::string_view name, const Relation& target, std::size_t firstRow,
                       const ImportedColumns& columns, bool extended);

// The threads an import of `bytes` bytes may use, of `workers`: one for a
// small file, up to a few for a large one.
Workers importThreads(std::size_t bytes, Workers workers);
