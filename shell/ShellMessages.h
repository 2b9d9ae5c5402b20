#pragma once
// The texts of the relsh shell: usage, banner, prompt, and its errors, which
// go to standard error, one line each.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace msg {

// The relsh shell. Errors go to standard error, one line each.
inline constexpr std::string_view kShellUsage =
    "Usage: relsh [options] [FILE ...]\n"
    "Runs statements, one per line: those given with -c first, then every\n"
    "FILE in order (- is standard input). With neither, reads standard input,\n"
    "as an interactive session when it is a terminal.\n"
    "\n"
    "Options:\n"
    "  -c STATEMENT  run STATEMENT (repeatable, in order)\n"
    "  --sample      start with the sample relation Food\n"
    "  --seed        the plain statement language, without relsh's additions\n"
    "  --mode MODE   how SHOW prints: columns (the default), table, csv, tsv,\n"
    "                json or markdown\n"
    "  --table       the same as --mode table: a grid of rows\n"
    "  -bail         end a script at its first error, with status 1\n"
    "  --no-warnings write only error diagnostics to standard error\n"
    "  -q            leave out the \"Passing ...\" trace lines\n"
    "  --to-sql      print the statements as one SQL script instead of running\n"
    "                them (with relsh's meaning: row order, duplicates, comparisons)\n"
    "  --dialect D   the SQL engine of --to-sql: sqlite, duckdb, postgres or spark\n"
    "                (default: SQL that sqlite, DuckDB and PostgreSQL all run)\n"
    "  --threads N   let operators use up to N threads (default: one per core);\n"
    "                results are the same for every N\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  --            end of options: every later argument is a FILE\n"
    "\n"
    "Lines that begin with \".\" are the shell's own commands (.help lists them).\n"
    "Diagnostics go to standard error as SOURCE:LINE:COLUMN: error: TEXT.\n"
    "\n"
    "Exit status: 0 after the last line or EXIT ;, 1 after a fatal error or when\n"
    "a script reported an error or could not write its output (under --seed:\n"
    "only after a fatal error; with --to-sql: after a statement it refuses to\n"
    "translate), 2 for a wrong option or an unreadable FILE.\n";
inline std::string shellVersion(std::string_view version) {
  return "relsh " + std::string(version) + "\n";
}
inline std::string shellBanner(std::string_view version) {
  return "relsh " + std::string(version) +
         ": statements end in \" ;\", EXIT ; leaves, relsh --help lists the options\n";
}
inline constexpr std::string_view kShellPrompt = "relsh> ";
inline std::string shellUnknownOption(std::string_view option) {
  return "relsh: unknown option " + std::string(option) + " (relsh --help lists the options)\n";
}
inline constexpr std::string_view kShellBadThreads =
    "relsh: option --threads needs a whole number from 1 to 1024\n";
inline std::string shellBadMode(std::string_view mode) {
  return "relsh: option --mode needs one of columns, table, csv, tsv, json, markdown" +
         (mode.empty() ? std::string() : ", not " + std::string(mode)) + "\n";
}
inline constexpr std::string_view kShellMissingStatement =
    "relsh: option -c needs a statement\n";
inline constexpr std::string_view kShellBadDialect =
    "relsh: option --dialect needs one of sqlite, duckdb, postgres, spark\n";
inline std::string shellTranslationStopped(std::string_view reason) {
  return "relsh: the SQL translation stops: " + std::string(reason) + "\n";
}
inline std::string shellUnknownCommand(std::string_view name) {
  return "relsh: unknown command " + std::string(name) + "\n";
}
inline std::string shellCannotRead(std::string_view file, std::string_view reason) {
  return "relsh: cannot read " + std::string(file) + ": " + std::string(reason) + "\n";
}

// The sources that diagnostics name, besides a FILE's name.
inline constexpr std::string_view kCommandLineSource = "-c";
inline constexpr std::string_view kStandardInputSource = "stdin";
inline constexpr std::string_view kInteractiveSource = "relsh";
inline constexpr std::string_view kStatementCancelled =
    "Cancelled: the statement was stopped and changed nothing (Ctrl-C twice within a second ends relsh).\n";

// Diagnostics on standard error: "SOURCE:LINE:COLUMN: SEVERITY: TEXT", the
// column left out when it is 0.
inline std::string diagnosticLine(std::string_view source, std::size_t line, std::size_t column,
                                  std::string_view severity, std::string_view text) {
  std::string written = std::string(source) + ":" + std::to_string(line) + ":";
  if (column > 0) written += std::to_string(column) + ":";
  return written + " " + std::string(severity) + ": " + std::string(text) + "\n";
}
// .timer on: after each statement, as sqlite3 prints it (standard error).
inline std::string runTime(double real, double user, double system) {
  char line[96];
  std::snprintf(line, sizeof line, "Run Time: real %.3f user %f sys %f\n", real, user, system);
  return line;
}

// The shell's own commands: one help line each, the form and what it does.
inline constexpr std::string_view kHelpHelp = ".help [TOPIC]        this help; TOPIC is a statement, an operator or a command";
inline constexpr std::string_view kHelpTables = ".tables              every relation: its name, columns and rows";
inline constexpr std::string_view kHelpSchema = ".schema [NAME]       the CREATE TABLE line that rebuilds NAME (every relation without NAME)";
inline constexpr std::string_view kHelpMode = ".mode MODE           how SHOW prints: columns, table, csv, tsv, json or markdown";
inline constexpr std::string_view kHelpMaxrows = ".maxrows N           SHOW prints at most N rows and says how many it left out (0: all)";
inline constexpr std::string_view kHelpTimer = ".timer on|off        the time each statement took, after it";
inline constexpr std::string_view kHelpBail = ".bail on|off         a script ends at its first error (status 1)";
inline constexpr std::string_view kHelpImport =
    ".import FILE NAME [--key COLUMN]  reads a CSV or TSV file with a header line into NAME";
inline constexpr std::string_view kHelpExport = ".export NAME FILE    writes NAME to FILE as CSV, TSV or JSON (by FILE's extension)";
inline constexpr std::string_view kHelpExplain =
    ".explain EXPRESSION ;  evaluates EXPRESSION and prints its tree: operators, columns, rows, time";
inline constexpr std::string_view kHelpSql = ".sql STATEMENT       the SQL that does what STATEMENT does";
inline constexpr std::string_view kHelpQuit = ".quit                ends relsh (as EXIT ; does)";

// .help: the statements and the operators, one example each.
struct HelpEntry {
  std::string_view topic;  // the word that .help TOPIC takes
  std::string_view text;   // the lines shown, each ending in a line feed
};
inline constexpr HelpEntry kStatementHelp[] = {
    {"CREATE", "  CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) PRIMARY KEY ( id ) ;\n"},
    {"INSERT", "  INSERT INTO P VALUES FROM ( 1 , \"Ann\" ) ;\n"
               "  INSERT INTO P VALUES FROM RELATION select ( id > 1 ) Q ;\n"},
    {"UPDATE", "  UPDATE P SET ( name = \"Bo\" ) WHERE ( id == 2 ) ;\n"},
    {"DELETE", "  DELETE FROM P WHERE ( id == 2 ) ;\n"},
    {"SHOW", "  SHOW P ;    SHOW select ( id > 1 ) P ;\n"},
    {"<-", "  R <- project ( name ) P ;    (a query: stores the value as R)\n"},
    {"SAVE", "  SAVE mydb ;    (writes mydb.txt: the statements that rebuild every relation)\n"},
    {"OPEN", "  OPEN mydb ;    (runs the statements of mydb.txt)\n"},
    {"CLOSE", "  CLOSE P ;    (removes P)\n"},
    {"EXIT", "  EXIT ;\n"},
};
inline constexpr HelpEntry kOperatorHelp[] = {
    {"select", "  select ( id > 1 && name == \"Ann\" ) P    rows that satisfy the condition (== != < > <= >= && ||)\n"},
    {"project", "  project ( id , name ) P    the named columns\n"},
    {"rename", "  rename ( key , label ) P    the same rows, columns renamed in order\n"},
    {"+", "  P + Q    union: rows of P, then rows of Q\n"},
    {"-", "  P - Q    difference: rows of P that are not in Q\n"},
    {"*", "  P * Q    cross product\n"},
};
inline constexpr std::string_view kHelpStatementsTitle = "Statements (each ends with a blank and ;):\n";
inline constexpr std::string_view kHelpOperatorsTitle =
    "Operators (one per expression: write P + ( Q + R ), not P + Q + R):\n";
inline constexpr std::string_view kHelpCommandsTitle = "The shell's own commands (never saved):\n";
inline std::string helpCommandLine(std::string_view help) { return "  " + std::string(help) + "\n"; }

// Answers of the shell's own commands (standard output).
inline std::string tableLine(std::string_view name, std::string_view columns, int rows) {
  return std::string(name) + " ( " + std::string(columns) + " ) " + std::to_string(rows) +
         (rows == 1 ? " row\n" : " rows\n");
}
inline std::string currentMode(std::string_view mode) { return "current output mode: " + std::string(mode) + "\n"; }

// Errors of the shell's own commands (diagnostics).
inline std::string unknownCommand(std::string_view name) {
  return "unknown command " + std::string(name) + "; .help lists the commands";
}
inline std::string usageOf(std::string_view help) {
  std::string_view form = help.substr(0, help.find("  "));
  return "usage: " + std::string(form);
}
inline std::string noHelpOn(std::string_view topic) {
  return "no help on " + std::string(topic) + "; .help lists the statements, operators and commands";
}
inline std::string unknownMode(std::string_view mode) {
  return "unknown mode " + std::string(mode) + "; modes are: columns, table, csv, tsv, json, markdown";
}

}  // namespace msg
