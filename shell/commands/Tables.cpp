// .tables: one line per relation of the catalogue, in its order.
#include <iostream>
#include <optional>

#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "storage/Printable.h"

void tablesCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 0, msg::kHelpTables, shell)) return;
  // Names are data: on a terminal their control characters are shown
  // escaped, as SHOW shows cells.
  std::optional<EscapedControls> escaped;
  if (shell.engine.settings().escapeControls) escaped.emplace();
  for (const Relation& relation : shell.engine.catalogue()) {
    std::string columns;
    for (const Attribute& column : relation.getAttributes()) {
      if (!columns.empty()) columns += " , ";
      columns += column.getName();
    }
    std::cout << msg::tableLine(relation.getTableName(), columns, relation.getRowCount());
  }
}
