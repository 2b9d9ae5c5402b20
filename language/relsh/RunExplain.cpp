// .explain EXPRESSION ; : the expression's plan, run, with each node's rows
// and time.
#include <iostream>

#include "language/relsh/Runner.h"
#include "plan/Binder.h"
#include "plan/Executor.h"
#include "plan/PlanExplain.h"

// `skipped` is the number of tokens before the expression. The whole line is lexed and the cursor
// starts past them, so that spans in errors still count from the start of the line.
void runExplain(std::string_view line, DBEngine& engine, std::size_t skipped) {
  StatementRun run{engine, line};
  Lexed lexed = lex(line);
  for (const LexError& error : lexed.errors) run.error(error.span, error.text);
  if (run.failed) return;
  TokenCursor cursor{lexed.tokens, skipped, {}, 0};
  // `.explain written EXPRESSION ;`: the plan as written, not as optimised.
  bool asWritten = cursor.atKeyword("WRITTEN") && cursor.peek(1).kind != TokenKind::Symbol;
  if (asWritten) cursor.take();
  std::unique_ptr<SyntaxNode> tree = parseExpression(cursor);
  if (tree && !cursor.takeSymbol(";") && cursor.peek().kind != TokenKind::End) cursor.expected(";");
  if (tree && cursor.errors.empty() && cursor.peek().kind != TokenKind::End) cursor.expected("the end of the line");
  for (const LexError& error : cursor.errors) run.error(error.span, error.text);
  if (run.failed || !tree) return;
  std::optional<PlanNode> plan = planOf(*tree, run, asWritten);
  if (!plan) return;
  // Executed before printing, because the rows and times shown come from this run; without a value
  // nothing is printed.
  std::optional<Operand> value = execute(*plan, engine);
  if (engine.halted()) engine.endHalt();
  if (value) std::cout << explainText(*plan);
}
