// .sql STATEMENT: prints the SQL that does what STATEMENT would do to the
// session's relations (relsh --to-sql's translation of that one line, with
// the session's relations as tables that exist). Nothing runs.
#include <iostream>
#include <limits>

#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "sql/Translator.h"

void sqlCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 1, std::numeric_limits<std::size_t>::max(), msg::kHelpSql, shell)) return;
  std::string statement;
  for (const Token& token : arguments) {
    if (!statement.empty()) statement += ' ';
    statement.append(token);
  }
  SqlTranslator translator(portableDialect(), shell.engine.settings().extensions);
  translator.adoptCatalogue(shell.engine);
  std::string sql;
  translator.translateLine(statement, sql);
  translator.finish(sql);
  std::cout << sql;
}
