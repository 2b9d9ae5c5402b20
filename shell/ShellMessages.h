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
    "Runs statements, each ended by ; (over several lines if need be): those\n"
    "given with -c first, then every FILE in order (- is standard input). With\n"
    "neither, reads standard input, as an interactive session when it is a\n"
    "terminal.\n"
    "\n"
    "Options:\n"
    "  -c STATEMENT  run STATEMENT (repeatable, in order)\n"
    "  --sample      start with the sample relation Food\n"
    "  --seed        the plain statement language, without relsh's additions\n"
    "  --mode MODE   how SHOW prints: table (the default), columns (the plain\n"
    "                language's blocks and --seed's default), csv, tsv, json or\n"
    "                markdown\n"
    "  --table       the same as --mode table: a grid of rows\n"
    "  -bail         end a script at its first error, with status 1\n"
    "  --no-warnings write only error diagnostics to standard error\n"
    "  --traces      write the \"Passing ...\" trace lines (--seed writes them)\n"
    "  -q            leave out the trace lines under --seed\n"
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
    "A statement with an error changes nothing and the script goes on.\n"
    "\n"
    "Exit status: 0 after the last line or EXIT ;, 1 when a script reported an\n"
    "error or could not write its output (under --seed:\n"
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
// The prompt while a statement continues over lines, until its ;.
inline constexpr std::string_view kContinuationPrompt = "   ...> ";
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

// -bail: where a script stopped, on standard error.
inline std::string stoppedAt(std::string_view source, std::size_t line) {
  return "stopped at " + std::string(source) + ":" + std::to_string(line) + "\n";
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
  std::snprintf(line, sizeof line, "Run Time: real %.6f user %.6f sys %.6f\n", real, user, system);
  return line;
}

// The shell's own commands: one help line each, the form and what it does.
inline constexpr std::string_view kHelpHelp =
    ".help [TOPIC]        this help; TOPIC is a statement, an operator (word or symbol), a command or operators";
inline constexpr std::string_view kHelpTables = ".tables              every relation: its name, columns and rows";
inline constexpr std::string_view kHelpSchema = ".schema [NAME]       the CREATE TABLE line that rebuilds NAME (every relation without NAME)";
inline constexpr std::string_view kHelpMode = ".mode MODE           how SHOW prints: table, columns, csv, tsv, json or markdown";
inline constexpr std::string_view kHelpNullvalue = ".nullvalue [TEXT]     the grid and markdown show NULL as TEXT (none: as nothing)";
inline constexpr std::string_view kHelpMaxrows = ".maxrows N           SHOW prints at most N rows and says how many it left out (0: all)";
inline constexpr std::string_view kHelpTimer = ".timer on|off        the time each statement took, after it";
inline constexpr std::string_view kHelpBail = ".bail on|off         a script ends at its first error (status 1)";
inline constexpr std::string_view kHelpImport =
    ".import FILE NAME [--key COLUMN] [--types T,...] [--header A,...] [--no-header]  reads a CSV, TSV or JSON "
    "file into NAME";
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
// Each example runs, in this order, without an error or a warning (a test
// runs them).
inline constexpr HelpEntry kStatementHelp[] = {
    {"CREATE", "  CREATE TABLE Pets ( name VARCHAR(10) , kind VARCHAR(5) , age INTEGER ) PRIMARY KEY ( name ) ;\n"
               "  CREATE TABLE Strays ( name VARCHAR(10) , kind VARCHAR(5) , age INTEGER ) ;\n"},
    {"INSERT", "  INSERT INTO Pets VALUES FROM ( \"Rex\" , \"dog\" , 3 ) ;\n"
               "  INSERT INTO Pets VALUES FROM RELATION select ( kind == \"cat\" ) Strays ;\n"},
    {"UPDATE", "  UPDATE Pets SET ( age = 4 ) WHERE name == \"Rex\" ;    (without WHERE: every row)\n"},
    {"DELETE", "  DELETE FROM Pets WHERE age > 10 || kind == \"fish\" ;    (without WHERE: every row)\n"},
    {"SHOW", "  SHOW Pets ;    SHOW project ( name ) select ( age >= 2 ) Pets ;\n"},
    {"<-", "  Old <- select ( age > 2 ) Pets ;    (a query: stores the value as Old, in place of an Old)\n"},
    {"SAVE", "  SAVE pets ;    (writes pets.txt: the statements that ran and rebuild every relation)\n"},
    {"CLOSE", "  CLOSE Pets ;    CLOSE Strays ;    (removes the relation)\n"},
    {"OPEN", "  OPEN pets ;    (runs the statements of pets.txt)\n"},
    {"EXIT", "  EXIT ;\n"},
};
inline constexpr std::string_view kHelpStatementsTitle =
    "Statements (each ends with ; and may go on over several lines; -- begins a comment):\n";
inline constexpr std::string_view kHelpOperatorsTitle =
    "Expressions: a relation's name, ( expression ), or a form below. A prefix form applies to the\n"
    "term after it; * divide and the joins (join leftjoin rightjoin fulljoin semijoin antijoin)\n"
    "bind tighter than intersect, intersect tighter than + and -, each from the left. The symbols\n"
    "are synonyms of the words.\n";
inline constexpr std::string_view kHelpConditions =
    "Conditions: == != < <= > >= between columns, \"quoted values\" and numbers; && binds before ||,\n"
    "( ) group. INTEGER and DECIMAL columns and numbers compare as numbers, text columns and quoted\n"
    "values as bytes. A comparison with NULL never holds: a is null, a is not null test for it.\n";
inline constexpr std::string_view kHelpCommandsTitle = "The shell's own commands (never saved):\n";
// An operator's entry: its form and symbol, what it computes, an example.
inline std::string helpOperator(std::string_view synopsis, std::string_view symbol, std::string_view help,
                                std::string_view example) {
  return "  " + std::string(synopsis) + "    " + std::string(symbol) + "\n      " + std::string(help) +
         "\n      e.g. " + std::string(example) + "\n";
}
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
inline std::string unclosedArgument(std::string_view shownArgument) {
  return "the argument " + std::string(shownArgument) + " has no closing quote";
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
