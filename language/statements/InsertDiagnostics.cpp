#include "language/statements/InsertDiagnostics.h"

#include <algorithm>

#include "language/Diagnose.h"
#include "language/LanguageMessages.h"

namespace {
// "INTEGER", or the type with its size: "VARCHAR(10)".
std::string typeName(const Attribute& column) {
  if (column.getType() == "INTEGER") return "INTEGER";
  return column.getType() + "(" + std::to_string(column.getTypeSize()) + ")";
}

std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

std::string keyText(const Relation& target, std::span<const std::string_view> values, std::string& columns) {
  std::string key;
  const std::vector<Attribute>& attributes = target.getAttributes();
  for (std::size_t index = 0; index < attributes.size(); ++index) {
    if (!attributes[index].isKey()) continue;
    appendListed(key, values[index]);
    appendListed(columns, attributes[index].getName());
  }
  return key;
}
// The token of a value: a quoted value's view begins after its quote.
std::string_view valueToken(const Attribute& column, std::string_view value) {
  if (column.getType() == "INTEGER") return value;
  return std::string_view(value.data() - 1, value.size() + 1);
}

}  // namespace

void diagnoseWrongKind(const Relation& target, std::size_t index, const TokenList& tokens, DBEngine& engine) {
  // The statement's own ";" taken as a value: the row ended early.
  if (tokens.size() == 1) return diagnoseRanOut(target, index, tokens, engine);
  Token value = tokens.front();
  const Attribute& column = target.getAttributes()[index];
  bool integer = column.getType() == "INTEGER";
  reportError(engine, value, msg::wrongKindOfValue(column.getName(), target.getTableName(), typeName(column),
                                                   value, integer));
}

void diagnoseRanOut(const Relation& target, std::size_t valuesRead, const TokenList& rest, DBEngine& engine) {
  diagnoseAtEnd(engine, rest, msg::rowRanOut(target.getTableName(), target.getAttributes().size(), valuesRead));
}

void diagnoseTooManyValues(const Relation& target, Token at, DBEngine& engine) {
  reportError(engine, at, msg::rowTooLong(target.getTableName(), target.getAttributes().size(), at));
}

void warnOfRowProblems(const Relation& target, std::span<const std::string_view> values, DBEngine& engine) {
  const std::vector<Attribute>& columns = target.getAttributes();
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const Attribute& column = columns[index];
    if (column.getType() == "INTEGER" || column.getTypeSize() <= 0) continue;
    std::size_t length = characterCount(values[index]);
    if (length <= static_cast<std::size_t>(column.getTypeSize())) continue;
    reportWarning(engine, valueToken(column, values[index]), msg::valueTooLong(typeName(column), length, column.getName(),
                                                           target.getTableName()));
  }
  InterpreterState& state = engine.interpreter();
  if (state.keyWatch.repeatedKey(target, values, state.edits) < 0) return;
  std::string keyColumns;
  std::string key = keyText(target, values, keyColumns);
  std::size_t first = 0;
  while (first < columns.size() && !columns[first].isKey()) ++first;
  reportWarning(engine, valueToken(columns[first], values[first]), msg::duplicateKey(key, keyColumns, target.getTableName()));
}

void diagnoseSourceWidth(const Relation& target, const Relation& source, Token at, DBEngine& engine) {
  reportError(engine, at, msg::sourceWidth(target.getTableName(), target.getAttributes().size(),
                                           source.getAttributes().size()));
}
