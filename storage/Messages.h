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

// Relation storage.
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

// Files.
inline std::string saveCouldNotWrite(std::string_view fileName) {
  return "Failure to save: could not write " + std::string(fileName) + ".\n";
}
inline constexpr std::string_view kSaveInvalidName = "Failure to save: invalid file name.\n";
inline constexpr std::string_view kOpenInvalidName = "Failure to open: invalid file name.\n";
inline constexpr std::string_view kOpenAlreadyOpen = "Failure to open: the file is already open.\n";

}  // namespace msg
