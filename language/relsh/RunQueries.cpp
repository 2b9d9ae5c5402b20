// The statements whose expression is bound into a plan and run: SHOW and
// queries.
#include <optional>

#include "engine/MemoryLimit.h"
#include "language/LanguageMessages.h"
#include "language/relsh/Runner.h"
#include "language/statements/ShowRelation.h"
#include "plan/Binder.h"
#include "plan/Executor.h"
#include "plan/Optimiser.h"

std::optional<PlanNode> planOf(const SyntaxNode& expression, StatementRun& run, bool asWritten) {
  BoundPlan bound = bindExpression(expression, run.engine);
  for (const BindError& error : bound.errors) run.error(error.span, error.text);
  if (!bound.plan || asWritten || !run.engine.settings().optimise) return std::move(bound.plan);
  return optimise(std::move(*bound.plan));
}

void runShow(const Statement& statement, StatementRun& run) {
  std::optional<PlanNode> plan = planOf(*statement.expression, run);
  if (!plan) return;
  std::optional<Operand> value = execute(*plan, run.engine);
  if (value) showRelation(value->get(), run.engine, statement.expression->span.begin + 1);
}

// The result replaces a stored relation of its name in its place in the
// catalogue, or is added after the others.
void runQuery(const Statement& statement, StatementRun& run) {
  std::optional<PlanNode> plan = planOf(*statement.expression, run);
  if (!plan) return;
  std::optional<Operand> value = execute(*plan, run.engine);
  if (!value) return;
  Relation result = std::move(*value).release();
  if (refuseFailedAllocation(result, run.engine)) return;
  result.setTableName(statement.name.text);
  if (Relation* stored = run.engine.findRelation(statement.name.text)) {
    *stored = std::move(result);
    return;
  }
  run.engine.createTable(std::move(result));
}
