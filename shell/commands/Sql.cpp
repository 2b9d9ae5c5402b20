// .sql STATEMENT: prints the SQL that does what STATEMENT would do to the
// session's relations (relsh --to-sql's translation of that one line, with
// the session's relations as tables that exist). Nothing runs.
#include <iostream>
#include <algorithm>
#include <limits>

#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "sql/Translator.h"

namespace {
std::string joined(const TokenList& arguments) {
  std::string statement;
  for (const Token& token : arguments) {
    if (!statement.empty()) statement += ' ';
    statement.append(token);
  }
  return statement;
}

// The command's line after ".sql" as typed: the tokens of the relsh language
// are read from the text itself, quoted values with their blanks and "".
std::string statementText(std::string_view line) {
  std::size_t at = line.find(".sql");
  std::string_view rest = at == std::string_view::npos ? std::string_view() : line.substr(at + 4);
  return std::string(rest.substr(std::min(rest.size(), rest.find_first_not_of(" \t"))));
}
}  // namespace

void sqlCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 1, std::numeric_limits<std::size_t>::max(), msg::kHelpSql, shell)) return;
  bool relsh = shell.engine.settings().extensions;
  SqlTranslator translator(portableDialect(), relsh);
  translator.adoptCatalogue(shell.engine);
  std::string sql;
  translator.translateLine(relsh ? statementText(shell.diagnostics.line()) : joined(arguments), sql);
  translator.endText(sql);
  translator.finish(sql);
  std::cout << sql;
}
