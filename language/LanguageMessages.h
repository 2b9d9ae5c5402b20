#pragma once
// The texts that the statement language prints: traces, syntax errors and
// the messages of each statement.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

#include <string>
#include <string_view>

namespace msg {

// Tokenizer (diagnostic listing).
inline constexpr std::string_view kTokenListHeader = "TokenList: \n";

// Statement dispatcher.
inline constexpr std::string_view kMissingSemicolon = "ERROR! missing semicolon \n";
inline constexpr std::string_view kTraceBeforeKeyword =
    "\nPassing the following arguments to dbEngine: \nCommand: ";  // keyword and '\n' follow
inline constexpr std::string_view kQueryTrace = "Passing query to dbEngine.\n";
inline constexpr std::string_view kNotACommand = "Not a valid command or query.\n";

// Expressions and conditions.
inline constexpr std::string_view kProjectionSyntax = "Projection syntax incorrect.\n";
inline constexpr std::string_view kRenameSyntax = "Rename syntax incorrect.\n";
inline constexpr std::string_view kNotInteger = "Attribute type is not an INTEGER.\n";
inline constexpr std::string_view kNestingTooDeep = "Syntax error! nesting too deep.\n";

// Statement handlers.
inline constexpr std::string_view kSyntaxError = "Syntax error!\n";
inline constexpr std::string_view kSyntaxError1 = "Syntax error! 1\n";
inline constexpr std::string_view kSyntaxError2 = "Syntax error! 2\n";
inline constexpr std::string_view kSyntaxError3 = "Syntax error! 3\n";
inline constexpr std::string_view kInsertedString =
    "Incorrect type matching. Tried to insert string.\n";
inline constexpr std::string_view kInsertedInteger =
    "Incorrect type matching. Tried to insert integer.\n";
inline std::string tooManyValues(int columnCount) {
  return "Too many values trying to be inserted. Only insert " + std::to_string(columnCount) +
         " values.";
}
inline constexpr std::string_view kValuesShouldBe = "The values should be: ";
inline std::string updateNoColumn(std::string_view column) {
  return "Failure to update: the relation has no attribute " + std::string(column) + ".\n";
}
inline std::string updateNeedsUnquoted(std::string_view column) {
  return "Failure to update: the INTEGER attribute " + std::string(column) +
         " takes an unquoted value.\n";
}
inline std::string updateNeedsQuoted(std::string_view column) {
  return "Failure to update: the attribute " + std::string(column) + " takes a quoted value.\n";
}

// UPDATE and DELETE refuse a condition with a comparison that tests no row
// (it would choose every row); `statement` is "update" or "delete".
inline std::string conditionUntested(std::string_view statement, std::string_view token) {
  return "Failure to " + std::string(statement) + ": the condition cannot be tested at \"" +
         std::string(token) + "\"; nothing changed.\n";
}

// Files.
inline std::string saveCouldNotWrite(std::string_view fileName) {
  return "Failure to save: could not write " + std::string(fileName) + ".\n";
}
inline constexpr std::string_view kSaveInvalidName = "Failure to save: invalid file name.\n";
inline constexpr std::string_view kOpenInvalidName = "Failure to open: invalid file name.\n";
inline constexpr std::string_view kOpenAlreadyOpen = "Failure to open: the file is already open.\n";

// Diagnostics (standard error, through the engine's sink): one line each,
// without its line feed. `relations` lists the catalogue ("P, Q").
inline std::string noRelationNamed(std::string_view name, std::string_view relations) {
  if (relations.empty()) return "no relation named " + std::string(name) + "; there are no relations";
  return "no relation named " + std::string(name) + "; relations are: " + std::string(relations);
}

inline std::string rowsLeftOut(std::size_t shown, std::size_t rows) {
  return "showed " + std::to_string(shown) + " of " + std::to_string(rows) +
         " rows: .maxrows 0 shows them all";
}

// Reading data files (.import): the text after "FILE:LINE:COLUMN: error: ".
inline constexpr std::string_view kCsvUnterminatedQuote = "the quoted value that begins here has no closing quote";
inline constexpr std::string_view kCsvAfterClosingQuote =
    "a quoted value must end at its closing quote; write \"\" for a quote inside it";
inline constexpr std::string_view kCsvEmptyFile = "the file is empty; its first line must name the columns";
inline constexpr std::string_view kCsvLineBreakInValue =
    "a value that holds a line break cannot be stored: every statement is one line";
inline constexpr std::string_view kCsvWhiteSpaceNeedsExtended =
    "a value that holds white space needs the extended language (relsh without --seed)";
inline std::string csvUnnamedColumn(std::size_t position) {
  return "column " + std::to_string(position) + " has no name in the header line";
}
inline std::string csvNameNotAWord(std::string_view name) {
  return "the column name \"" + std::string(name) +
         "\" cannot stand in a statement: a column name is one word, not \")\" or \",\", and does not begin with "
         "a quote";
}
inline std::string csvNameTwice(std::string_view name) {
  return "the column name \"" + std::string(name) + "\" stands twice in the header line";
}
inline std::string csvFieldCount(std::size_t fields, std::size_t columns) {
  return "this row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
         ", but the header line names " + std::to_string(columns) + (columns == 1 ? " column" : " columns");
}
inline std::string csvNotAnInteger(std::string_view value, std::string_view column) {
  std::string text = "\"";
  return text.append(value).append("\" is not a 32-bit integer, as the INTEGER column ").append(column).append(" needs");
}
inline std::string importHeaderMismatch(std::string_view relation, std::string_view header,
                                        std::string_view columns) {
  return "the header line names the columns " + std::string(header) + ", but " + std::string(relation) +
         " has the columns " + std::string(columns);
}
inline std::string importKeyNotInHeader(std::string_view key) {
  return "--key " + std::string(key) + " names no column of the header line";
}
inline std::string importKeyOnExisting(std::string_view relation) {
  return "--key applies to a new relation only, and " + std::string(relation) + " exists already";
}
// One diagnostic line about a data file.
inline std::string fileError(std::string_view file, std::size_t line, std::size_t column, std::string_view text) {
  return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " +
         std::string(text) + "\n";
}
inline std::string importCannotRead(std::string_view file, std::string_view reason) {
  return "Failure to import: could not read " + std::string(file) + ": " + std::string(reason) + ".\n";
}
inline std::string imported(std::size_t rows, std::string_view relation, bool created) {
  return "Imported " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
         (created ? " into the new relation " : " into ") + std::string(relation) + ".\n";
}

// Writing data files (.export).
inline constexpr std::string_view kExportInvalidName = "Failure to export: invalid file name.\n";
inline std::string exportNoRelation(std::string_view relation) {
  return "Failure to export: no relation is named " + std::string(relation) + ".\n";
}
inline std::string exportCouldNotWrite(std::string_view file) {
  return "Failure to export: could not write " + std::string(file) + ".\n";
}
inline std::string exported(std::size_t rows, std::string_view relation, std::string_view file) {
  return "Exported " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " of " + std::string(relation) +
         " to " + std::string(file) + ".\n";
}

}  // namespace msg
