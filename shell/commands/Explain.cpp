// .explain EXPRESSION ; : the expression's tree as it was evaluated.
#include "language/Explain.h"
#include "language/relsh/Runner.h"
#include "shell/commands/Handlers.h"

void explainCommand(const TokenList& arguments, Shell& shell) {
  if (!shell.engine.settings().extensions) {
    explainExpression(arguments, shell.engine);
    return;
  }
  runExplain(shell.engine.diagnosticContext().lineText, shell.engine);
}
