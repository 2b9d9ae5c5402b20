/*
 * Turns statement text into data that a caller can act on without running it. statementPlan lexes
 * the text, cuts the tokens after the first ";", parses that piece and passes the statement to
 * bind, which fills the fields its kind needs from the engine's catalogue. statementTexts stands
 * apart: it lexes a whole text and cuts it into statements with their places, without parsing
 * them. Failures come back as `bound` false, so callers read that field before the others.
 */
#include "python/bindings/StatementPlan.h"

#include <algorithm>

#include "language/relsh/Lexer.h"
#include "language/relsh/Runner.h"
#include "language/relsh/Statement.h"
#include "plan/Binder.h"
#include "plan/Optimiser.h"

namespace {
bool isEnd(const LexToken& token) { return token.kind == TokenKind::Symbol && token.text == ";"; }

const char* kindName(StatementKind kind) {
  switch (kind) {
    case StatementKind::Create: return "create";
    case StatementKind::InsertValues: return "insert_values";
    case StatementKind::InsertRelation: return "insert_relation";
    case StatementKind::Update: return "update";
    case StatementKind::Delete: return "delete";
    case StatementKind::Show: return "show";
    case StatementKind::Open: return "open";
    case StatementKind::Save: return "save";
    case StatementKind::Close: return "close";
    case StatementKind::Exit: return "exit";
    case StatementKind::Query: return "query";
  }
  return "exit";
}

// The plan as the engine would run it: bound, and optimised unless the
// engine's setting says otherwise.
std::optional<PlanNode> boundPlan(const SyntaxNode& expression, DBEngine& engine) {
  BoundPlan bound = bindExpression(expression, engine);
  // A failed bind and a switched-off optimiser share this return: the first gives nullopt, the
  // second the plan just as it was bound.
  if (!bound.plan || !engine.settings().optimise) return std::move(bound.plan);
  return optimise(std::move(*bound.plan));
}

// UPDATE and DELETE: the target's condition and assigned positions.
bool bindChange(const Statement& statement, const Relation& target, StatementPlan& plan) {
  // An unknown column ends the loop with the earlier assignments already in the plan, so the list
  // is complete only when `bound` is true.
  for (const Assignment& assignment : statement.assignments) {
    int index = target.attributeIndex(assignment.column.text);
    if (index < 0) return false;
    plan.assignments.emplace_back(static_cast<std::size_t>(index), assignment.value);
  }
  // No WHERE leaves `where` empty and succeeds, while a condition that does not bind leaves it
  // empty and fails. An empty `where` therefore means every row only when `bound` is true.
  if (!statement.where) return true;
  std::vector<BindError> errors;
  plan.where = bindCondition(*statement.where, target.getAttributes(), errors);
  return plan.where.has_value();
}

bool bind(const Statement& statement, DBEngine& engine, StatementPlan& plan) {
  switch (statement.kind) {
    case StatementKind::InsertRelation:
    case StatementKind::Show:
    case StatementKind::Query:
      plan.plan = boundPlan(*statement.expression, engine);
      return plan.plan.has_value();
    case StatementKind::Update:
    case StatementKind::Delete: {
      const Relation* target = std::as_const(engine).findRelation(statement.name.text);
      return target != nullptr && bindChange(statement, *target, plan);
    }
    // The values are copied as parsed, without looking up the relation, so `bound` says only that
    // the statement parsed. The kinds under default are treated likewise.
    case StatementKind::InsertValues:
      plan.values = statement.values;
      return true;
    default:
      return true;
  }
}
}  // namespace

StatementPlan statementPlan(const std::string& text, DBEngine& engine) {
  StatementPlan plan;
  Lexed lexed = lex(text);
  // An error anywhere in the text, even after the first ";", returns a plan with no kind.
  if (!lexed.errors.empty()) return plan;
  auto end = std::find_if(lexed.tokens.begin(), lexed.tokens.end(), isEnd);
  // The count takes in the ";" itself: with it at index 2, three tokens go to the parser. Without
  // one, the whole list goes.
  std::size_t count = end == lexed.tokens.end() ? lexed.tokens.size() : static_cast<std::size_t>(end - lexed.tokens.begin()) + 1;
  TokenCursor cursor{std::span<const LexToken>(lexed.tokens).first(count), 0, {}, 0};
  std::optional<Statement> statement = parseStatement(cursor);
  if (!statement || cursor.failed()) return plan;
  plan.kind = kindName(statement->kind);
  plan.name = statement->name.text;
  // Kind and name are set before this, so a statement that parses but does not bind still says
  // what it is.
  plan.bound = bind(*statement, engine, plan);
  return plan;
}

std::vector<StatementText> statementTexts(const std::string& text) {
  std::vector<StatementText> statements;
  Lexed lexed = lex(text);
  std::size_t begin = 0;
  const std::vector<LexToken>& tokens = lexed.tokens;
  while (begin < tokens.size() && tokens[begin].kind != TokenKind::End) {
    std::size_t last = begin;
    while (tokens[last].kind != TokenKind::End && !isEnd(tokens[last])) ++last;
    // Skipped so that ";;" yields no empty statement. The scan above has no size check and relies
    // on the End token closing the list.
    if (last == begin && isEnd(tokens[last])) {  // a lone ";"
      begin = last + 1;
      continue;
    }
    std::size_t from = tokens[begin].span.begin;
    std::size_t to = tokens[last].kind == TokenKind::End ? text.size() : tokens[last].span.end;
    auto start = text.begin() + static_cast<std::ptrdiff_t>(from);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), start, '\n'));
    std::size_t lineStart = text.rfind('\n', from == 0 ? 0 : from - 1);
    std::size_t column = lineStart == std::string::npos || from == 0 ? from : from - lineStart - 1;
    statements.push_back({text.substr(from, to - from), line, column});
    begin = last + 1;
  }
  return statements;
}
