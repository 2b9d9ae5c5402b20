#pragma once
// Every text that relsh prints, in one place, so that a change of wording is
// one edit. The texts are exact: a message that ends without a line feed is
// continued by whatever is printed next, and callers rely on that.
//
// This header lives in the lowest layer so that every layer can reach it; it
// holds texts only and depends on nothing.

#include <string>
#include <string_view>

namespace msg {

// Relation storage. The display of a relation and of each of its columns
// opens and closes with a rule of hyphens.
inline constexpr std::string_view kRelationRule = "--------------------------\n";  // 26
inline constexpr std::string_view kAttributeRule = "-------------\n";              // 13
inline constexpr std::string_view kAttributeMissing =
    "Failure to return: the requested attribute does not exist.";
inline constexpr std::string_view kSizesDoNotMatch = "Failure to insert: the sizes do not match.";
inline constexpr std::string_view kAttributesDoNotMatch =
    "Failure to insert: the attributes do not match.";
inline constexpr std::string_view kIndexOutOfBounds =
    "Failure to delete: the requested index is out of bounds.\n";

// Engine.
inline constexpr std::string_view kRelationMissing =
    "FAILURE TO FIND: could not locate a Relation with this name.";
inline constexpr std::string_view kRenameCountMismatch =
    "FAILURE TO RENAME: number of attributes do not match.\n";
inline constexpr std::string_view kUnionIncompatible =
    "Failure to union: the relations are not union-compatible.\nreturning the first relation.\n";
inline constexpr std::string_view kBeyondMemory =
    "Failure to compute: the result would need more memory than this machine has.\n";
inline constexpr std::string_view kDiffIncompatible =
    "Failure to diff: the relations are not union-compatible.\nreturning the first relation.\n";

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

// The grid view of SHOW.
inline std::string gridRowCount(int rowCount) {
  return std::to_string(rowCount) + (rowCount == 1 ? " row\n" : " rows\n");
}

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
    "  --table       show relations as a grid of rows\n"
    "  -q            leave out the \"Passing ...\" trace lines\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  --            end of options: every later argument is a FILE\n"
    "\n"
    "Exit status: 0 after the last line or EXIT ;, 1 after a fatal error in a\n"
    "script, 2 for a wrong option or an unreadable FILE.\n";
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
inline constexpr std::string_view kShellMissingStatement =
    "relsh: option -c needs a statement\n";
inline std::string shellCannotRead(std::string_view file, std::string_view reason) {
  return "relsh: cannot read " + std::string(file) + ": " + std::string(reason) + "\n";
}

}  // namespace msg
