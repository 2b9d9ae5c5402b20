// .schema [NAME]: for each relation (or the first named NAME), the CREATE
// TABLE line that makes a relation of its name and columns again.
#include <iostream>

#include "language/Diagnose.h"
#include "engine/EngineMessages.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"

namespace {
// The type token that CREATE TABLE reads back: "INTEGER", or the type with its
// size ("VARCHAR(10)", "CHAR(2)"), which display leaves out for types other
// than VARCHAR.
std::string typeToken(const Attribute& column) {
  if (column.isInteger()) return column.getType();
  return column.getType() + "(" + std::to_string(column.getTypeSize()) + ")";
}

// CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) PRIMARY KEY ( id ) ;
std::string createLine(const Relation& relation) {
  std::string line = "CREATE TABLE " + relation.getTableName() + " (";
  std::string keys;
  const char* separator = " ";
  for (const Attribute& column : relation.getAttributes()) {
    line += separator + column.getName() + " " + typeToken(column);
    separator = " , ";
    if (column.isKey()) keys += (keys.empty() ? " " : " , ") + column.getName();
  }
  line += " )";
  if (!keys.empty()) line += " PRIMARY KEY (" + keys + " )";
  return line + " ;\n";
}
}  // namespace

void schemaCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 1, msg::kHelpSchema, shell)) return;
  const DBEngine& engine = shell.engine;
  if (arguments.empty()) {
    for (const Relation& relation : engine.catalogue()) std::cout << createLine(relation);
    return;
  }
  const Relation* relation = engine.findRelation(arguments.front());
  if (relation == nullptr) {
    reportError(shell.engine, arguments.front(), msg::noRelationNamed(arguments.front(), relationNames(engine)));
    return;
  }
  std::cout << createLine(*relation);
}
