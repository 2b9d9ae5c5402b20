#pragma once
// The texts of the SQL translation: the comments it writes into a script and
// the reasons it gives for refusing a statement.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, sql/SqlMessages.h,
// shell/ShellMessages.h), so that a change of wording is one edit.

#include <string>
#include <string_view>

namespace msg {

inline std::string sqlScriptHeader(std::string_view dialect) {
  return "-- SQL translation of a relsh program (" + std::string(dialect) +
         "). Every table keeps relsh's row order in ord\n"
         "-- and, beside each value, relsh's integer reading of it (column_n, NULL when the\n"
         "-- value does not begin with a 32-bit integer): list a relation with ORDER BY ord.\n";
}
inline std::string sqlRelshScriptHeader(std::string_view dialect) {
  return "-- SQL translation of a relsh program (" + std::string(dialect) +
         "). Every table keeps relsh's row order in ord\n"
         "-- and, beside each value, its number (column_n: an INTEGER's value, a DECIMAL's\n"
         "-- value * 10^scale, NULL for NULL and for text that is no 64-bit integer): list a\n"
         "-- relation with ORDER BY ord.\n";
}
// A statement of the program, echoed above its SQL.
inline std::string sqlStatementComment(std::string_view line) {
  return "-- relsh: " + std::string(line) + "\n";
}
// What relsh writes for the statement (a message, a fallback).
inline std::string sqlMessageComment(std::string_view line) {
  return "--   relsh says: " + std::string(line) + "\n";
}
// A diagnostic relsh reports for the statement: `severity` is "error",
// "warning" or "note". An error means the statement changes nothing.
inline std::string sqlDiagnosticComment(std::string_view severity, std::string_view text) {
  return "--   relsh says: " + std::string(severity) + ": " + std::string(text) + "\n";
}
inline constexpr std::string_view kSqlKeyNotDeclared =
    "-- The PRIMARY KEY is not declared: relsh does not enforce it, and a constraint\n"
    "-- could stop the script where relsh goes on.\n";
inline constexpr std::string_view kSqlSaveComment =
    "-- SAVE writes relsh's statement file; the SQL engine keeps its tables itself.\n";
inline std::string sqlOpenComment(std::string_view file) {
  return "-- OPEN: the statements of " + std::string(file) + " follow.\n";
}
inline std::string sqlOpenEndComment(std::string_view file) {
  return "-- end of " + std::string(file) + "\n";
}
inline std::string sqlOpenMissingComment(std::string_view file) {
  return "-- OPEN: " + std::string(file) +
         " cannot be read here, and relsh passes such a file over.\n";
}
inline constexpr std::string_view kSqlNoColumnsComment =
    "-- (no columns, so no rows: nothing to list)\n";

// Why the translation ends. The first line goes into the script as a comment
// and to standard error.
inline constexpr std::string_view kSqlEndsAtExit = "EXIT ; ends the program here.";
inline constexpr std::string_view kSqlEndsAtFatal =
    "relsh ends the program here with a fatal error; nothing after it runs.";
inline std::string sqlEndComment(std::string_view reason) {
  return "-- The translation ends: " + std::string(reason) + "\n";
}
inline std::string sqlRefusalComment(std::string_view reason) {
  return "-- Not translated: " + std::string(reason) +
         " The translation stops here, since what follows may depend on it.\n";
}

// Reasons for refusing a statement.
inline constexpr std::string_view kSqlValueNotHeld =
    "a value holds a byte that the SQL engine cannot store (NUL, or invalid UTF-8).";
inline std::string sqlOperatorNotTranslated(std::string_view word) {
  return "the operator " + std::string(word) + " has no translation yet.";
}
inline constexpr std::string_view kSqlByteOrder =
    "sorting text in relsh's byte order is spelled differently by sqlite, DuckDB and "
    "PostgreSQL: name the engine with --dialect.";
inline constexpr std::string_view kSqlTextOrder =
    "comparing text in relsh's byte order is spelled differently by sqlite, DuckDB and "
    "PostgreSQL: name the engine with --dialect.";
inline constexpr std::string_view kSqlIntegerQuotient =
    "avg, and the print of a DECIMAL sum or extreme, divide integers, which sqlite, DuckDB and "
    "PostgreSQL spell differently: name the engine with --dialect.";
inline constexpr std::string_view kSqlUnionOfKinds =
    "a union of columns of two types (INTEGER, DECIMAL of another scale, text) puts values of "
    "one in the other, whose readings then differ from relsh's: the script cannot follow it.";
inline constexpr std::string_view kSqlSparkDivide =
    "divide is written with a subquery that refers two levels out, which Spark SQL may "
    "not take, and no Spark engine here proves it.";
inline constexpr std::string_view kSqlShellCommand =
    "a shell command (a line beginning with \".\") is not a statement of the program.";
inline constexpr std::string_view kSqlOpenOfSavedFile =
    "OPEN replays a file that this program writes with SAVE, whose lines exist only "
    "when relsh runs it.";

}  // namespace msg
