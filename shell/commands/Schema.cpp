// .schema [NAME]: for each relation (or the first named NAME), the CREATE
// TABLE line that makes a relation of its name and columns again.
#include <iostream>
#include <optional>

#include "language/Diagnose.h"
#include "language/io/ImportSteps.h"
#include "engine/EngineMessages.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "storage/Printable.h"

namespace {
// CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) PRIMARY KEY ( id ) ;
std::string createLine(const Relation& relation) { return createTableLine(relation) + "\n"; }
}  // namespace

void schemaCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 1, msg::kHelpSchema, shell)) return;
  const DBEngine& engine = shell.engine;
  // Names are data: on a terminal their control characters are shown
  // escaped, as SHOW shows cells.
  std::optional<EscapedControls> escaped;
  if (shell.engine.settings().escapeControls) escaped.emplace();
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
