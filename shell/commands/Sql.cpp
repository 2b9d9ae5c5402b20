#include "shell/commands/Sql.h"

#include <iostream>

#include "shell/ShellMessages.h"
#include "sql/Translator.h"

void sqlCommand(const TokenList& arguments, Shell& shell) {
  if (arguments.empty()) {
    std::cout.flush();
    std::cerr << msg::kSqlNeedsStatement;
    shell.engine.countError();
    return;
  }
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
