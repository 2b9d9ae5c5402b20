// .explain EXPRESSION ; : the expression's plan, run, with each node's rows
// and time.
#include <iostream>

#include "language/relsh/Runner.h"
#include "plan/Binder.h"
#include "plan/Executor.h"
#include "plan/PlanExplain.h"

void runExplain(std::string_view line, DBEngine& engine) {
  StatementRun run{engine, line};
  Lexed lexed = lex(line);
  for (const LexError& error : lexed.errors) run.error(error.span, error.text);
  if (run.failed) return;
  TokenCursor cursor{lexed.tokens, 1, {}, 0};  // after the command's own word
  std::unique_ptr<SyntaxNode> tree = parseExpression(cursor);
  if (tree && !cursor.takeSymbol(";") && cursor.peek().kind != TokenKind::End) cursor.expected(";");
  if (tree && cursor.errors.empty() && cursor.peek().kind != TokenKind::End) cursor.expected("the end of the line");
  for (const LexError& error : cursor.errors) run.error(error.span, error.text);
  if (run.failed || !tree) return;
  BoundPlan bound = bindExpression(*tree, engine);
  for (const BindError& error : bound.errors) run.error(error.span, error.text);
  if (!bound.plan) return;
  std::optional<Operand> value = execute(*bound.plan, engine);
  if (engine.halted()) engine.endHalt();
  if (value) std::cout << explainText(*bound.plan);
}
