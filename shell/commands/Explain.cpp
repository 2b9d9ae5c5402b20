// .explain EXPRESSION ; : the expression's tree as it was evaluated.
#include "language/Explain.h"
#include "shell/commands/Handlers.h"

void explainCommand(const TokenList& arguments, Shell& shell) { explainExpression(arguments, shell.engine); }
