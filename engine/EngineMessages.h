#pragma once
// The texts that the engine prints: catalogue look-ups and the operators.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

#include <string>
#include <string_view>

namespace msg {

// Engine.
inline constexpr std::string_view kRelationMissing =
    "FAILURE TO FIND: could not locate a Relation with this name.";
inline constexpr std::string_view kRenameCountMismatch =
    "FAILURE TO RENAME: number of attributes do not match.\n";
inline constexpr std::string_view kUnionIncompatible =
    "Failure to union: the relations are not union-compatible.\nreturning the first relation.\n";
inline constexpr std::string_view kBeyondMemory =
    "Failure to compute: the result would need more memory than is available.\n";
inline constexpr std::string_view kLineTooLong =
    "Failure to compute: out of memory; a line too long to hold was passed over.\n";
inline constexpr std::string_view kOutOfMemory =
    "Failure to compute: out of memory; the statement changed nothing.\n";
inline constexpr std::string_view kDiffIncompatible =
    "Failure to diff: the relations are not union-compatible.\nreturning the first relation.\n";

// On standard error, at the end of a run whose output was lost.
inline constexpr std::string_view kOutputUnwritable =
    "Failure to write: standard output could not be written.\n";
// The operators of the extended language. Each refusal ends the statement
// and nothing is stored.
inline constexpr std::string_view kIntersectIncompatible =
    "Failure to intersect: the relations are not union-compatible.\n";
inline std::string divideExtraColumn(std::string_view column) {
  return "Failure to divide: the right relation has the attribute " + std::string(column) +
         ", which the left relation lacks.\n";
}
inline std::string groupNoColumn(std::string_view column) {
  return "Failure to group: the relation has no attribute " + std::string(column) + ".\n";
}
inline std::string aggregateNeedsInteger(std::string_view function, std::string_view column,
                                         std::string_view type) {
  return "Failure to group: " + std::string(function) + " needs an INTEGER or DECIMAL attribute; " +
         std::string(column) + " is " + std::string(type) + ".\n";
}
inline std::string cellNotInteger(std::string_view operation, std::string_view column,
                                  std::string_view cell) {
  return "Failure to " + std::string(operation) + ": the INTEGER attribute " + std::string(column) +
         " holds \"" + std::string(cell) + "\", which is not a 64-bit integer.\n";
}
inline std::string sumOverflow(std::string_view column) {
  return "Failure to group: the sum of " + std::string(column) +
         " does not fit in a 64-bit integer.\n";
}
inline std::string decimalOverflow(std::string_view function, std::string_view column, std::string_view type) {
  return "Failure to group: the " + std::string(function) + " of " + std::string(column) + " does not fit in " +
         std::string(type) + ".\n";
}
inline std::string duplicateResultColumn(std::string_view operation, std::string_view column) {
  return "Failure to " + std::string(operation) + ": two result attributes are named " +
         std::string(column) + ".\n";
}
inline std::string sortNoColumn(std::string_view column) {
  return "Failure to sort: the relation has no attribute " + std::string(column) + ".\n";
}

// Diagnostics (standard error, through the engine's sink).
// `relations` lists the catalogue ("P, Q").
inline std::string noRelationNamed(std::string_view name, std::string_view relations) {
  if (name == ";") return "a relation name is missing before ;";
  if (relations.empty()) return "no relation named " + std::string(name) + "; there are no relations";
  return "no relation named " + std::string(name) + "; relations are: " + std::string(relations);
}
// The prefix of a diagnostic raised by a line that OPEN replays from `file`.
inline std::string replayedFrom(std::string_view file, std::size_t line) {
  return std::string(file) + ":" + std::to_string(line) + ": ";
}

}  // namespace msg
