// .explain [written] EXPRESSION ; : the expression's plan as it ran (or as
// written), with each node's columns, rows and time.
#include "language/relsh/Runner.h"
#include "shell/commands/Handlers.h"

void explainCommand(const TokenList&, Shell& shell) {
  runExplain(shell.engine.diagnosticContext().lineText, shell.engine);
}
