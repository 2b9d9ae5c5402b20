// CREATE TABLE: reads the whole statement into parser-side records first and
// creates the relation only at the end, so a statement that fails anywhere
// leaves the catalogue as it was.

#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/Tokens.h"
#include "language/statements/StatementName.h"
#include "language/statements/TargetName.h"
#include "language/statements/TypeToken.h"
#include "language/LanguageMessages.h"
#include "storage/Printable.h"

namespace {

// column-definition -> [ "," ] name type-token
bool readColumn(TokenList& tokens, std::vector<PAttribute>& columns, DBEngine& engine) {
  if (nextIs(tokens, ",")) tokens.pop_front();
  if (tokens.size() < 2) {
    std::cout << msg::kSyntaxError;
    diagnoseAtEnd(engine, tokens, msg::kColumnListNotClosed);
    return false;
  }
  PAttribute column;
  column.setPAttributeName(take(tokens));
  std::optional<ColumnType> type = readTypeToken(tokens.front());
  if (!type) {
    std::cout << msg::kSyntaxError3;
    if (engine.diagnosing()) reportError(engine, tokens.front(), msg::notAType(column.getPAttribute(), tokens.front()));
    return false;
  }
  tokens.pop_front();
  column.setPAttributeType(std::move(type->typeText));
  column.setPAttributeSize(type->typeSize);
  columns.push_back(std::move(column));
  return true;
}

// column-list -> column-definition ... ")"   (the ")" is left in place)
bool readColumnList(TokenList& tokens, std::vector<PAttribute>& columns, DBEngine& engine) {
  while (!nextIs(tokens, ")")) {
    if (tokens.empty()) {
      std::cout << msg::kSyntaxError;
      diagnoseAtEnd(engine, tokens, msg::kColumnListNotClosed);
      return false;
    }
    if (!readColumn(tokens, columns, engine)) return false;
  }
  return true;
}

std::string columnNames(const std::vector<PAttribute>& columns) {
  std::string names;
  for (const PAttribute& column : columns) appendListed(names, column.getPAttribute());
  return names;
}

void markKey(std::vector<PAttribute>& columns, Token name, DBEngine& engine) {
  bool found = false;
  for (PAttribute& column : columns) {
    if (column.getPAttribute() != name) continue;
    column.setPAttributeKey();
    found = true;
  }
  if (!found && engine.diagnosing()) reportWarning(engine, name, msg::keyIsNoColumn(name, columnNames(columns)));
}

// key-clause -> [ PRIMARY KEY [ "(" { name | "," } ")" ] ]
// A name that is no column marks nothing. The ")" that closes the key list is
// left in place, as createCMD hands it back.
bool readKeyClause(TokenList& tokens, std::vector<PAttribute>& columns, DBEngine& engine) {
  if (tokens.size() < 2 || tokens[0] != "PRIMARY" || tokens[1] != "KEY") return true;
  tokens.pop_front();
  tokens.pop_front();
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) reportWarning(engine, tokens.front(), msg::kKeyWithoutList);
    return true;
  }
  tokens.pop_front();
  while (!nextIs(tokens, ")")) {
    if (tokens.empty()) {
      std::cout << msg::kSyntaxError;
      diagnoseAtEnd(engine, tokens, msg::kKeyListNotClosed);
      return false;
    }
    Token name = tokens.front();
    tokens.pop_front();
    if (name == "," || (name == ";" && tokens.empty())) continue;
    markKey(columns, name, engine);
  }
  return true;
}

// The tokens after the statement's last part: after the key list's ")".
TokenList unreadTokens(const TokenList& tokens, bool keyClause) {
  if (!keyClause || !nextIs(tokens, ")")) return tokens;
  return tokens.slice(1, tokens.size());
}

// What a CREATE TABLE that runs may not mean: a name in use, a column twice,
// tokens after the statement that are not read.
void diagnoseCreated(const TokenList& rest, Token name, const std::vector<PAttribute>& columns,
                     DBEngine& engine) {
  if (engine.isRelation(name)) reportWarning(engine, name, msg::relationExists(name));
  // A set of the names seen, not a look back over them: a line may define a
  // hundred thousand columns.
  std::unordered_set<std::string> seen;
  seen.reserve(columns.size());
  for (const PAttribute& column : columns) {
    if (seen.insert(column.getPAttribute()).second) continue;
    reportWarning(engine, "", msg::columnTwice(column.getPAttribute(), name));
  }
  warnOfIgnoredTokens(rest, engine);
}

// In the relsh language every name must read back as itself (the plain
// language takes any token). Reports the first that does not.
bool namesReadBack(Token relationName, const std::vector<PAttribute>& columns, const TokenList& line,
                   DBEngine& engine) {
  if (!engine.settings().extensions) return true;
  if (!isStatementName(relationName)) {
    reportError(engine, relationName, msg::notAName("relation", printableText(relationName)));
    return false;
  }
  for (const PAttribute& column : columns) {
    if (isStatementName(column.getPAttribute())) continue;
    std::string_view at;
    for (Token token : line) {
      if (token == column.getPAttribute()) at = token;
    }
    reportError(engine, at, msg::notAName("column", printableText(column.getPAttribute())));
    return false;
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
  const TokenList line = tokens;
  Token nameToken = tokens.size() > 1 ? tokens[1] : Token();
  std::optional<std::string> named = readKeywordAndName(tokens, "TABLE", msg::kSyntaxError1, engine);
  if (!named) return Outcome::Refused;
  if (tokens.empty()) {
    diagnoseAtEnd(engine, tokens, msg::kCreateNeedsColumns);
    return refuse(msg::kSyntaxError);
  }
  PRelation relation(*named);
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) reportError(engine, tokens.front(), msg::expectedAfter("(", "CREATE TABLE " + *named, tokens.front()));
    return refuse(msg::kSyntaxError2);
  }
  tokens.pop_front();
  std::vector<PAttribute> columns;
  if (!readColumnList(tokens, columns, engine)) return Outcome::Refused;
  tokens.pop_front();  // the ")" that closes the column list
  bool keyClause = tokens.size() >= 3 && tokens[0] == "PRIMARY" && tokens[1] == "KEY" && tokens[2] == "(";
  if (!readKeyClause(tokens, columns, engine)) return Outcome::Refused;
  if (!namesReadBack(nameToken, columns, line, engine)) return Outcome::Refused;
  if (engine.diagnosing()) diagnoseCreated(unreadTokens(tokens, keyClause), nameToken, columns, engine);
  engine.createTable(relation.getName(), toAttributes(columns));
  return Outcome::Done;
}
