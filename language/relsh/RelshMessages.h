/*
 * Supplies the wording of relsh errors, as constants where the text is fixed and as inline
 * functions where it quotes something from the statement. The functions keep no state and check
 * nothing: the caller has already found the problem, picks the text, and passes it with a span to
 * StatementRun::error, which marks the statement failed. Arguments are views whose characters are
 * copied into the returned string, so they need to live only for the call. The constants are views
 * too, and a caller that reports one makes a std::string of it first.
 */
#pragma once
// Every text the relsh language reports: diagnostics (one line each, without
// a line feed, on standard error through the engine's sink). The plain
// language's texts are in language/LanguageMessages.h.

#include <string>
#include <string_view>

namespace msg {

// Tokens.
inline constexpr std::string_view kQuoteNotClosed =
    "this quote is not closed: end the value with \" on its line (a value holds no line break)";
// The ! stands apart because its remedy is not the doubled character: '&' gives "a lone &: write
// &&", while '!' must lead to !=.
inline std::string strayCharacter(char c) {
  if (c == '!') return "a lone !: write != for not equal";
  // The std::string comes first so that each + appends; a literal plus a char would move a pointer
  // instead.
  return std::string("a lone ") + c + ": write " + c + c;
}

// Syntax.
inline std::string expectedFound(std::string_view what, std::string_view found) {
  return "expected " + std::string(what) + ", found " + std::string(found);
}
inline constexpr std::string_view kTheEnd = "the end of the statement";
inline std::string afterExpression(std::string_view found) {
  return "unexpected " + std::string(found) + " after a complete expression: join forms with an operator, or end the statement with ;";
}
inline std::string beforeSemicolon(std::string_view found) {
  return "unexpected " + std::string(found) + ": the statement is complete here and ends with ;";
}
inline constexpr std::string_view kSelectIsNoStatement =
    "SELECT begins no statement: to see rows, write SHOW select ( condition ) R ;";
inline std::string integerTooLarge(std::string_view digits) {
  return std::string(digits) + " is beyond the range of INTEGER (a signed 64-bit integer)";
}
inline constexpr std::string_view kNoSemicolon = "the statement does not end with ;: nothing ran";
// An empty `suggestion` means that no near word was found, and the text then lists every way to
// begin a statement. Otherwise the list is dropped for the one guess.
inline std::string notAStatement(std::string_view word, std::string_view suggestion) {
  std::string text = std::string(word) +
                     " begins no statement: a statement begins with CREATE, INSERT, UPDATE, DELETE, "
                     "SHOW, OPEN, SAVE, CLOSE or EXIT, or is a query NAME <- EXPRESSION ;";
  if (suggestion.empty()) return text;
  return std::string(word) + " begins no statement; did you mean " + std::string(suggestion) + "?";
}
inline std::string nullIsNoName(std::string_view kind) {
  return "NULL is a value and cannot name a " + std::string(kind);
}
inline std::string reservedName(std::string_view word) {
  return std::string(word) + " is an operator word and cannot name a relation here";
}
inline constexpr std::string_view kNestsTooDeep = "the statement nests too deep (over 1,000 levels)";

// Statements.
inline std::string typeUnknown(std::string_view column, std::string_view type) {
  return std::string(type) + " is not a type for column " + std::string(column) +
         ": write INTEGER, DECIMAL(P,S), VARCHAR(N) or CHAR(N)";
}
inline std::string decimalTypeRange(int precision, int scale) {
  return "DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale) +
         ") is no type: a DECIMAL holds 1 to 18 digits (P), of them S after the point (S <= P)";
}
inline std::string columnTwice(std::string_view column) {
  return "column " + std::string(column) + " is named twice";
}
inline std::string relationInUse(std::string_view name) {
  return "relation " + std::string(name) + " exists already: CLOSE it first, or choose another name";
}
// Each count picks its own singular or plural: 1 and 3 give "1 value for the 3 columns of R", 2
// and 1 give "2 values for the 1 column of R".
inline std::string valueCount(std::size_t values, std::size_t columns, std::string_view relation) {
  return std::to_string(values) + (values == 1 ? " value" : " values") + " for the " + std::to_string(columns) +
         (columns == 1 ? " column" : " columns") + " of " + std::string(relation) +
         ": write one value for each column, in their order";
}
// `value` is shown as it comes, so the caller includes the quotes of a text value; without them a
// quoted "42" would be refused as 42 and the advice would make no sense.
inline std::string integerColumnValue(std::string_view column, std::string_view value) {
  return "column " + std::string(column) + " is INTEGER and takes an integer, not " + std::string(value) +
         ": write a whole number such as 42, without quotes";
}
// `whole` is the precision less the scale, not the precision: for DECIMAL(5,2) the caller passes 3
// and 2. `notANumber` chooses between a value of the wrong kind and a number that does not fit.
inline std::string decimalColumnValue(std::string_view column, std::string_view type, int whole, int fraction,
                                      std::string_view value, bool notANumber) {
  std::string text = "column " + std::string(column) + " is " + std::string(type) + " and ";
  if (notANumber) return text + "takes a number, not " + std::string(value) + ": write one such as 12.5, without quotes";
  return text + "cannot hold " + std::string(value) + ": write at most " + std::to_string(whole) +
         " digits before the point and " + std::to_string(fraction) + " after it";
}
inline std::string nullInKey(std::string_view column) {
  return "column " + std::string(column) + " is part of the PRIMARY KEY and cannot be NULL";
}
inline constexpr std::string_view kZeroByteInText =
    "this value holds a zero byte, which no text may hold (a zero byte is how NULL is kept)";
// The quotes are added here, so `value` must come without them: 5 for a VARCHAR column yields the
// advice to write "5".
inline std::string textColumnValue(std::string_view column, std::string_view type, std::string_view value) {
  return "column " + std::string(column) + " is " + std::string(type) + " and takes a quoted value: write \"" +
         std::string(value) + "\"";
}
// `columns` and `given` are lists already joined into one string each, in column order, so that
// the two can be compared by eye.
inline std::string notCompatibleInsert(std::string_view relation, std::string_view columns, std::string_view given) {
  return "INSERT INTO " + std::string(relation) + " needs rows of its columns (" + std::string(columns) +
         "), not (" + std::string(given) + ")";
}
inline std::string noSuchColumn(std::string_view column, std::string_view relation, std::string_view columns) {
  return "no column named " + std::string(column) + " in " + std::string(relation) + "; columns are: " +
         std::string(columns);
}
inline std::string cannotSaveWhileOpening() { return "SAVE is not run while OPEN replays a file"; }

}  // namespace msg
