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
// Diagnostics (standard error, through the engine's sink).
// `relations` lists the catalogue ("P, Q").
inline std::string noRelationNamed(std::string_view name, std::string_view relations) {
  if (name == ";") return "a relation name is missing before ;";
  if (relations.empty()) return "no relation named " + std::string(name) + "; there are no relations";
  return "no relation named " + std::string(name) + "; relations are: " + std::string(relations);
}
// The prefix of a diagnostic raised by a line that OPEN replays from `file`.
inline std::string replayedFrom(std::string_view file) {
  std::string_view name = file.ends_with(".txt") ? file.substr(0, file.size() - 4) : file;
  return "OPEN " + std::string(name) + ": ";
}

}  // namespace msg
