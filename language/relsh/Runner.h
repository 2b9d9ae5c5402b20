#pragma once
// Running relsh statements: what parse does when the engine's `extensions`
// setting is on.
//
// A text may hold several statements and a statement several lines; each
// statement is logged as one line (its tokens, a blank where the text had
// white space or a comment), parsed, bound against the catalogue and only then
// run. Every error a statement has is reported as a diagnostic at its place,
// and a statement with an error changes nothing, stores nothing and is never
// saved; the next statement runs all the same. SHOW, OPEN and SAVE lines are
// not saved either.

#include <string_view>

#include "engine/DBEngine.h"
#include "language/relsh/Statement.h"
#include "plan/LogicalPlan.h"

void runRelshText(std::string_view text, DBEngine& engine);

// What running one statement needs: the engine, the text its spans count in,
// and whether it failed.
struct StatementRun {
  DBEngine& engine;
  std::string_view text;
  bool failed = false;

  void error(Span span, std::string message);
  void warning(Span span, std::string message);
};

// One function per statement; each reports its errors through `run`.
void runCreate(const Statement& statement, StatementRun& run);
void runInsertValues(const Statement& statement, StatementRun& run);
void runInsertRelation(const Statement& statement, StatementRun& run);
void runUpdate(const Statement& statement, StatementRun& run);
void runDelete(const Statement& statement, StatementRun& run);
void runShow(const Statement& statement, StatementRun& run);
void runQuery(const Statement& statement, StatementRun& run);
void runOpen(const Statement& statement, StatementRun& run);
void runSave(const Statement& statement, StatementRun& run);
void runClose(const Statement& statement, StatementRun& run);
void runExit(const Statement& statement, StatementRun& run);

// `.explain EXPRESSION ;` (the whole line, its first `skipped` tokens the
// command's own): runs the expression and prints its plan with each node's
// rows and time.
void runExplain(std::string_view line, DBEngine& engine, std::size_t skipped = 1);

// The plan of `expression`, bound and (unless `asWritten`, or the engine's
// setting says otherwise) optimised; nullopt with its errors reported.
std::optional<PlanNode> planOf(const SyntaxNode& expression, StatementRun& run, bool asWritten = false);

// The stored relation named `name`, or null with the error reported.
Relation* storedRelation(const SyntaxWord& name, StatementRun& run);
