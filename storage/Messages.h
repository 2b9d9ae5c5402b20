#pragma once
// The texts that the storage layer prints: the display of relations and
// columns, and the refusals of Relation and Attribute.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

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

// The grid view of SHOW.
inline std::string gridRowCount(int rowCount) {
  return std::to_string(rowCount) + (rowCount == 1 ? " row\n" : " rows\n");
}

}  // namespace msg
