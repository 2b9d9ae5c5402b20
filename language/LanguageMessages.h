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
// On standard error: a SAVE line met while OPEN replays a file writes nothing.
inline std::string saveInReplayPassedOver(std::string_view name) {
  return "warning: SAVE " + std::string(name) +
         " passed over: a file that OPEN replays never writes a file.\n";
}
inline constexpr std::string_view kSaveInvalidName = "Failure to save: invalid file name.\n";
inline constexpr std::string_view kOpenInvalidName = "Failure to open: invalid file name.\n";
inline constexpr std::string_view kOpenAlreadyOpen = "Failure to open: the file is already open.\n";

}  // namespace msg
