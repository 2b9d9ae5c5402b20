/*
 * Reports what is wrong with an insert, as errors or warnings placed at a token. The diagnose
 * functions each report one reason a row or source does not fit its target, while
 * warnOfRowProblems looks at a full row for text that is too long and for a repeated key. They
 * return nothing, so the caller decides by itself whether the insert goes on. The key check relies
 * on state kept in the engine's diagnostic context between rows.
 */
#include "language/statements/InsertDiagnostics.h"

#include <algorithm>

#include "language/Diagnose.h"
#include "language/LanguageMessages.h"

namespace {

std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    // In UTF-8 each byte after a character's first has the top bits 10, so counting the other
    // bytes counts characters: C3 A9 is one character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

std::string keyText(const Relation& target, std::span<const std::string_view> values, std::string& columns) {
  std::string key;
  const std::vector<Attribute>& attributes = target.getAttributes();
  for (std::size_t index = 0; index < attributes.size(); ++index) {
    // `values` must hold one value per column in column order, as both lists are read with the
    // same index.
    if (!attributes[index].isKey()) continue;
    appendListed(key, values[index]);
    appendListed(columns, attributes[index].getName());
  }
  return key;
}
// The token of a value: a quoted value's view begins after its quote.
std::string_view valueToken(const Attribute& column, std::string_view value) {
  if (column.isInteger()) return value;
  // Steps back one byte to the opening quote, so the view must point into the statement's text,
  // not into a copy of the value alone.
  return std::string_view(value.data() - 1, value.size() + 1);
}

}  // namespace

void diagnoseWrongKind(const Relation& target, std::size_t index, const TokenList& tokens, DBEngine& engine) {
  // The statement's own ";" taken as a value: the row ended early.
  if (tokens.size() == 1) return diagnoseRanOut(target, index, tokens, engine);
  Token value = tokens.front();
  const Attribute& column = target.getAttributes()[index];
  bool integer = column.isInteger();
  reportError(engine, value, msg::wrongKindOfValue(column.getName(), target.getTableName(), column.typeLine(),
                                                   value, integer));
}

void diagnoseValuesFrom(const TokenList& tokens, DBEngine& engine) {
  // If VALUES is there, only FROM is missing and the place moves past it; otherwise both words are
  // asked for.
  bool values = !tokens.empty() && tokens.front() == "VALUES";
  diagnoseMissingWord(values ? tokens.slice(1, 2) : tokens, values ? "FROM" : "VALUES FROM", engine);
}

void diagnoseRanOut(const Relation& target, std::size_t valuesRead, const TokenList& rest, DBEngine& engine) {
  diagnoseAtEnd(engine, rest, msg::rowRanOut(target.getTableName(), target.getAttributes().size(), valuesRead));
}

void diagnoseTooManyValues(const Relation& target, Token at, DBEngine& engine) {
  reportError(engine, at, msg::rowTooLong(target.getTableName(), target.getAttributes().size(), at));
}

void warnOfRowProblems(const Relation& target, std::span<const std::string_view> values, DBEngine& engine) {
  const std::vector<Attribute>& columns = target.getAttributes();
  bool keyed = false;
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const Attribute& column = columns[index];
    keyed = keyed || column.isKey();
    // No value has more characters than bytes: most need no count.
    if (values[index].size() <= static_cast<std::size_t>(column.getTypeSize()) || column.isNumeric()) continue;
    std::size_t length = characterCount(values[index]);
    // A five-byte `café` in a column of size 4 fails the byte test above but has four characters,
    // so it gets no warning.
    if (length <= static_cast<std::size_t>(column.getTypeSize())) continue;
    reportWarning(engine, valueToken(column, values[index]), msg::valueTooLong(column.typeLine(), length, column.getName(),
                                                           target.getTableName()));
  }
  if (!keyed) return;
  DiagnosticContext& place = engine.diagnosticContext();
  // A negative result means the key is not repeated.
  if (place.keyWatch.repeatedKey(target, values, place.edits) < 0) return;
  bool replaying = !place.replayedFile.empty();
  std::vector<std::string>& reported = place.keysReportedInReplay;
  // While a file is replayed each relation gets one repeated-key warning at most, so a file with
  // many repeats does not flood the output.
  if (replaying && std::find(reported.begin(), reported.end(), target.getTableName()) != reported.end()) return;
  if (replaying) reported.push_back(target.getTableName());
  std::string keyColumns;
  // Fills keyColumns too, so it must run before the message is built.
  std::string key = keyText(target, values, keyColumns);
  // `keyed` is true here, so the search for the first key column ends inside the list.
  std::size_t first = 0;
  while (first < columns.size() && !columns[first].isKey()) ++first;
  reportWarning(engine, valueToken(columns[first], values[first]), msg::duplicateKey(key, keyColumns, target.getTableName(), replaying));
}

void diagnoseSourceWidth(const Relation& target, const Relation& source, Token at, DBEngine& engine) {
  reportError(engine, at, msg::sourceWidth(target.getTableName(), target.getAttributes().size(),
                                           source.getAttributes().size()));
}
