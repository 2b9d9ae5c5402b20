// CREATE TABLE: reads the whole statement into parser-side records first and
// creates the relation only at the end, so a statement that fails anywhere
// leaves the catalogue as it was.

#include <iostream>
#include <string>
#include <vector>

#include "language/Abandon.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/Tokens.h"
#include "language/statements/TargetName.h"
#include "language/statements/TypeToken.h"
#include "language/LanguageMessages.h"

namespace {

// column-definition -> [ "," ] name type-token
bool readColumn(TokenList& tokens, std::vector<PAttribute>& columns) {
  if (nextIs(tokens, ",")) tokens.pop_front();
  if (tokens.size() < 2) {
    std::cout << msg::kSyntaxError;
    return false;
  }
  PAttribute column;
  column.setPAttributeName(take(tokens));
  std::optional<ColumnType> type = readTypeToken(tokens.front());
  if (!type) {
    std::cout << msg::kSyntaxError3;
    return false;
  }
  tokens.pop_front();
  column.setPAttributeType(std::move(type->typeText));
  column.setPAttributeSize(type->typeSize);
  columns.push_back(std::move(column));
  return true;
}

// column-list -> column-definition ... ")"   (the ")" is left in place)
bool readColumnList(TokenList& tokens, std::vector<PAttribute>& columns) {
  while (!nextIs(tokens, ")")) {
    if (tokens.empty()) {
      std::cout << msg::kSyntaxError;
      return false;
    }
    if (!readColumn(tokens, columns)) return false;
  }
  return true;
}

void markKey(std::vector<PAttribute>& columns, const std::string& name) {
  for (PAttribute& column : columns) {
    if (column.getPAttribute() == name) column.setPAttributeKey();
  }
}

// key-clause -> [ PRIMARY KEY [ "(" { name | "," } ")" ] ]
// A name that is no column marks nothing; the closing ")" is left in place.
bool readKeyClause(TokenList& tokens, std::vector<PAttribute>& columns) {
  if (tokens.size() < 2 || tokens[0] != "PRIMARY" || tokens[1] != "KEY") return true;
  tokens.pop_front();
  tokens.pop_front();
  if (!nextIs(tokens, "(")) return true;
  tokens.pop_front();
  while (!nextIs(tokens, ")")) {
    if (tokens.empty()) {
      std::cout << msg::kSyntaxError;
      return false;
    }
    std::string name = take(tokens);
    if (name != ",") markKey(columns, name);
  }
  return true;
}

std::vector<Attribute> toAttributes(const std::vector<PAttribute>& columns) {
  std::vector<Attribute> attributes;
  attributes.reserve(columns.size());
  for (const PAttribute& column : columns) {
    attributes.emplace_back(column.getPAttribute(), column.getPAttributeType(),
                            column.getPAttributeKey(), column.getPAttributeSize());
  }
  return attributes;
}

}  // namespace

// CREATE TABLE name "(" column-list ")" key-clause ...
Outcome createStatement(TokenList& tokens, DBEngine& engine) {
  std::optional<std::string> named = readKeywordAndName(tokens, "TABLE", msg::kSyntaxError1);
  if (!named) return Outcome::Refused;
  if (tokens.empty()) return refuse(msg::kSyntaxError);
  PRelation relation(*named);
  if (!nextIs(tokens, "(")) return refuse(msg::kSyntaxError2);
  tokens.pop_front();
  std::vector<PAttribute> columns;
  if (!readColumnList(tokens, columns)) return Outcome::Refused;
  tokens.pop_front();  // the ")" that closes the column list
  if (!readKeyClause(tokens, columns)) return Outcome::Refused;
  engine.createTable(relation.getName(), toAttributes(columns));
  return Outcome::Done;
}
