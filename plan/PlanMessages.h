/*
 * Builds message texts from the names and values the caller passes in. The functions return new
 * strings that own their text, so the views passed in need to live only for the call; the fixed
 * texts are constants. Many messages pair what is wrong with how to write it instead, and the
 * wording relies on the caller having found the case already, as almost nothing is checked here.
 */
#pragma once
// Every text the plan layer reports: the binder's errors (diagnostics, one
// line each, without a line feed) and EXPLAIN's words.

#include <string>
#include <string_view>

namespace msg {

// Puts quotes around the text as it stands; a quote inside it is not escaped.
inline std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// One hint at most is given, in order of use: the suggestion wins over the list, and the list is
// replaced by a plain statement when it is empty. The list arrives already joined into one text.
inline std::string noRelation(std::string_view name, std::string_view suggestion,
                              std::string_view relations) {
  std::string text = "no relation named " + std::string(name);
  if (!suggestion.empty()) return text + "; did you mean " + std::string(suggestion) + "?";
  if (relations.empty()) return text + "; there are no relations";
  return text + "; relations are: " + std::string(relations);
}
// Chooses its hint as noRelation does, with an empty list meaning an operand without columns.
inline std::string noColumn(std::string_view name, std::string_view suggestion,
                            std::string_view columns) {
  std::string text = "no column named " + std::string(name);
  if (!suggestion.empty()) return text + "; did you mean " + std::string(suggestion) + "?";
  if (columns.empty()) return text + "; the operand has no columns";
  return text + "; columns are: " + std::string(columns);
}
inline std::string columnNamedTwice(std::string_view name) {
  return "column " + std::string(name) + " is named twice";
}
// Differs from columnNamedTwice: there a list repeats a column, here one name fits two columns.
inline std::string columnNamedByTwo(std::string_view name) {
  return std::string(name) + " names two columns here: rename one of them first";
}
inline std::string ambiguousColumn(std::string_view name) {
  return std::string(name) + " names a column of both operands: rename one of them first";
}
// Singular and plural are chosen for each count separately: 1 and 3 give "1 name to 3 columns", 0
// gives "0 names".
inline std::string renameCount(std::size_t names, std::size_t columns) {
  return "rename gives " + std::to_string(names) + (names == 1 ? " name" : " names") + " to " +
         std::to_string(columns) + (columns == 1 ? " column" : " columns") +
         ": give one name for each column, in their order";
}
// Both column lists are put in parentheses here, so they are passed without them.
inline std::string notCompatible(std::string_view word, std::string_view left,
                                 std::string_view right) {
  return std::string(word) + " needs operands with the same columns in the same order: (" +
         std::string(left) + ") and (" + std::string(right) + ")";
}
inline std::string kindsDiffer(std::string_view word, std::string_view left, std::string_view right) {
  return std::string(word) + " needs operands whose columns hold the same kinds of value: (" + std::string(left) +
         ") and (" + std::string(right) + ")";
}
inline std::string divisorColumnMissing(std::string_view name) {
  return "the divisor's column " + std::string(name) + " is not a column of the dividend";
}
// The value is shown as passed, so it must come without its quotes for the advice to read
// correctly.
inline std::string numberAgainstText(std::string_view column, std::string_view type, std::string_view value) {
  return std::string(column) + " is " + std::string(type) + ": write " + std::string(value) + " without quotes";
}
// The reverse case: the quotes are added here, so the value is passed bare.
inline std::string textAgainstInteger(std::string_view column, std::string_view type,
                                      std::string_view value) {
  return std::string(column) + " is " + std::string(type) + ": write \"" + std::string(value) +
         "\" in quotes";
}
// Only the left column's type is spelled out; the right one is stated to be text, so the caller
// must pass the text column last.
inline std::string columnsOfTwoKinds(std::string_view left, std::string_view type, std::string_view right) {
  return std::string(left) + " is " + std::string(type) + " and " + std::string(right) +
         " is text: compare columns of one kind";
}
inline constexpr std::string_view kConstantsOfTwoKinds =
    "an integer and a quoted value cannot be compared: write both with quotes or both without";
inline std::string aggregateNeedsInteger(std::string_view function, std::string_view column) {
  return std::string(function) + " needs an INTEGER or DECIMAL column; " + std::string(column) + " is text";
}
inline std::string comparedWithNull(std::string_view op) {
  return "a comparison " + std::string(op) + " NULL is never true: test for NULL with is null or is not null";
}
// Any number of 18 digits fits a signed 64-bit integer, whose largest value has 19.
inline std::string decimalTooLong(std::string_view digits) {
  return std::string(digits) + " has more than 18 digits: a number holds at most 18";
}
inline std::string notAnAggregate(std::string_view word) {
  return std::string(word) + " is not an aggregate: write count *, or count, sum, min, max or avg of a column, "
         "then as NAME";
}
// The function name appears twice, the second time as part of the form to write.
inline std::string aggregateNeedsColumn(std::string_view function) {
  return std::string(function) + " needs a column: write " + std::string(function) + " COLUMN as NAME";
}

// EXPLAIN.
inline constexpr std::string_view kMicroseconds = " µs";

}  // namespace msg
