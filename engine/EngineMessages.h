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

}  // namespace msg
