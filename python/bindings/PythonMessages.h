#pragma once
// Every text the Python bindings write themselves.

#include <string_view>

namespace msg {
// An error that the library reported only on standard output, or not at all.
inline constexpr std::string_view kStatementFailed = "the statement failed";
inline constexpr std::string_view kSqlRefused = "cannot translate: ";
inline constexpr std::string_view kRowOutOfRange = "row index out of range";
}  // namespace msg
