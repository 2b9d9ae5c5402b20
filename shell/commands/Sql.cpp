#include "shell/commands/Sql.h"

#include <iostream>

#include "shell/ShellMessages.h"
#include "sql/Translator.h"

void sqlCommand(const TokenList& arguments, DBEngine& engine) {
  if (arguments.empty()) {
    std::cout.flush();
    std::cerr << msg::kSqlNeedsStatement;
    engine.countError();
    return;
  }
  std::string statement;
  for (const Token& token : arguments) {
    if (!statement.empty()) statement += ' ';
    statement.append(token);
  }
  SqlTranslator translator(portableDialect(), engine.settings().extensions);
  translator.adoptCatalogue(engine);
  std::string sql;
  translator.translateLine(statement, sql);
  translator.finish(sql);
  std::cout << sql;
}
