// The grammar of relational expressions, one reading function per form.
// Each form reads at most one operator; deeper operators stand in
// parenthesised operands, which recurse (one nesting level each, see
// NestingGuard). Every form reads its operand last, so a form's own checks and
// look-ups come before those of its operand, as the messages must.
//
// The tokens left over (ReadExpression::rest) follow the forms' own rules:
// an infix form leaves its right operand in the list, a select form only its
// operand's "(", a project form what its operand left, a rename form its
// operand less one token. No caller reads them, but the interface gives them.
#include "language/ExpressionReader.h"

#include "language/Abandon.h"
#include "language/ExpressionDiagnostics.h"
#include "language/ExpressionOperators.h"
#include "language/InterpreterState.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"

namespace {
ReadExpression emptyRead(TokenList rest) { return {Outcome::Done, std::move(rest), {}}; }

// The empty relation where an operand was needed and the first of `rest` is
// none: the plain language says nothing, the diagnostic says what is missing.
ReadExpression noOperand(TokenList rest, DBEngine& engine) {
  if (engine.diagnosing()) diagnoseNoOperand(rest, engine);
  return emptyRead(std::move(rest));
}

ReadExpression haltedRead(Outcome outcome, TokenList rest) {
  return {outcome, std::move(rest), {}};
}

ReadExpression fatalRead(std::string_view message, TokenList rest, DBEngine& engine) {
  return haltedRead(failStatement(engine, message), std::move(rest));
}

ExpressionNode leaf(Relation& relation, std::string_view name, bool lookupFailed) {
  ExpressionNode node;
  node.kind = NodeKind::Relation;
  node.word = name;
  node.relation = &relation;
  node.lookupFailed = lookupFailed;
  return node;
}

ExpressionNode unary(NodeKind kind, std::string_view word, ExpressionNode operand) {
  ExpressionNode node;
  node.kind = kind;
  node.word = word;
  node.children.push_back(std::move(operand));
  return node;
}

// The operand of a form, at the front of `tokens`.
struct ReadOperand {
  enum class Kind { Stored, Parenthesised, None };
  Outcome outcome = Outcome::Done;
  Kind kind = Kind::None;
  ExpressionNode node;
  TokenList rest;  // Parenthesised: what the inner expression left over
};

// operand -> N | "(" expression
// A stored relation's name is a leaf. After "(" the inner expression is read
// from the "(" itself, or from the token behind it with `skipParenthesis`
// (the operand of rename may be any expression; after the "(" of the others
// the next token is taken as a relation name). Anything else is no operand.
ReadOperand readOperand(const TokenList& tokens, DBEngine& engine, bool skipParenthesis) {
  if (abandonAtEnd(tokens, engine)) return {Outcome::Abandoned, ReadOperand::Kind::None, {}, {}};
  if (Relation* stored = engine.findRelation(tokens.front())) {
    return {Outcome::Done, ReadOperand::Kind::Stored, leaf(*stored, tokens.front(), false), {}};
  }
  if (!nextIs(tokens, "(")) return {Outcome::Done, ReadOperand::Kind::None, {}, {}};
  TokenList inner = tokens;
  if (skipParenthesis) inner.pop_front();
  ReadExpression read = readExpression(std::move(inner), engine);
  return {read.outcome, ReadOperand::Kind::Parenthesised, std::move(read.tree),
          std::move(read.rest)};
}

// operator step -> [ op ( N | "(" expression ) ]   op from the operator table
ReadExpression operatorStep(TokenList tokens, ExpressionNode left, DBEngine& engine) {
  const InfixOperator* infix =
      tokens.empty() ? nullptr : findInfixOperator(tokens.front(), engine.settings());
  if (infix == nullptr) return {Outcome::Done, std::move(tokens), std::move(left)};
  ExpressionNode node;
  node.kind = NodeKind::Infix;
  node.word = take(tokens);
  node.infix = infix;
  ReadOperand right = readOperand(tokens, engine, false);
  if (right.outcome != Outcome::Done) return haltedRead(right.outcome, std::move(tokens));
  if (right.kind == ReadOperand::Kind::None) return noOperand(std::move(tokens), engine);
  node.children.push_back(std::move(left));
  node.children.push_back(std::move(right.node));
  return {Outcome::Done, std::move(tokens), std::move(node)};
}

// relation -> N [ operator step ]
ReadExpression relationForm(TokenList tokens, Relation& stored, DBEngine& engine) {
  ExpressionNode left = leaf(stored, take(tokens), false);
  return operatorStep(std::move(tokens), std::move(left), engine);
}

// parenthesised -> "(" N [ operator step ]
// N is looked up without a test first: an unknown name writes the lookup's
// message, and its fallback relation is the left operand.
ReadExpression parenthesisedForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return haltedRead(Outcome::Abandoned, std::move(tokens));
  Relation* stored = engine.findRelation(tokens.front());
  ExpressionNode left = stored != nullptr
                            ? leaf(*stored, tokens.front(), false)
                            : leaf(engine.getTableFromName(tokens.front()), tokens.front(), true);
  tokens.pop_front();
  return operatorStep(std::move(tokens), std::move(left), engine);
}

// The list inside "(" ... ")" at the front of `tokens`, which is left behind
// the ")". Abandoned ("Syntax error!") when the "(" is the last token or no
// ")" closes the list.
struct ReadList {
  Outcome outcome = Outcome::Done;
  TokenList inside;
};
ReadList readParenthesisedList(TokenList& tokens, DBEngine& engine) {
  tokens.pop_front();  // "("
  std::optional<std::size_t> closing = findClosingParenthesis(tokens);
  if (!closing) {
    if (engine.diagnosing()) diagnoseListNotClosed(tokens, engine);
    abandonStatement(engine, msg::kSyntaxError);
    tokens = TokenList();
    return {Outcome::Abandoned, {}};
  }
  TokenList inside = tokens.slice(0, *closing);
  tokens = tokens.slice(*closing + 1, tokens.size());
  return {Outcome::Done, std::move(inside)};
}

// select-form -> "select" "(" condition ")" ( N | "(" expression )
ReadExpression selectForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return haltedRead(Outcome::Abandoned, std::move(tokens));
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) diagnoseFormWithoutList("select", tokens, engine);
    return emptyRead(std::move(tokens));
  }
  ReadList condition = readParenthesisedList(tokens, engine);
  if (condition.outcome != Outcome::Done) return haltedRead(condition.outcome, std::move(tokens));
  ReadOperand operand = readOperand(tokens, engine, false);
  if (operand.outcome != Outcome::Done) return haltedRead(operand.outcome, std::move(tokens));
  if (operand.kind == ReadOperand::Kind::None) return noOperand(std::move(tokens), engine);
  tokens.pop_front();  // the name, or the operand's "("
  ExpressionNode node = unary(NodeKind::Select, "select", std::move(operand.node));
  node.condition = std::move(condition.inside);
  return {Outcome::Done, std::move(tokens), std::move(node)};
}

// project-form -> "project" "(" names ")" ( N | "(" expression )
// Every token of the list is a name, "," included (it names no attribute).
ReadExpression projectForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return haltedRead(Outcome::Abandoned, std::move(tokens));
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) diagnoseFormWithoutList("project", tokens, engine);
    return fatalRead(msg::kProjectionSyntax, std::move(tokens), engine);
  }
  ReadList names = readParenthesisedList(tokens, engine);
  if (names.outcome != Outcome::Done) return haltedRead(names.outcome, std::move(tokens));
  ReadOperand operand = readOperand(tokens, engine, false);
  if (operand.outcome != Outcome::Done) return haltedRead(operand.outcome, std::move(tokens));
  if (operand.kind == ReadOperand::Kind::None) return noOperand(std::move(tokens), engine);
  if (operand.kind == ReadOperand::Kind::Stored) tokens.pop_front();
  ExpressionNode node = unary(NodeKind::Project, "project", std::move(operand.node));
  node.names = names.inside.toVector();
  TokenList rest = operand.kind == ReadOperand::Kind::Stored ? std::move(tokens) : operand.rest;
  return {Outcome::Done, std::move(rest), std::move(node)};
}

// names -> { [ "," ] name } ")": a "," before a name is skipped, and the token
// behind it is a name whatever it is. Abandoned when the list is not closed.
Outcome readRenameNames(TokenList& tokens, std::vector<std::string>& names, DBEngine& engine) {
  while (!nextIs(tokens, ")")) {
    if (nextIs(tokens, ",")) tokens.pop_front();
    if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
    names.push_back(take(tokens));
  }
  tokens.pop_front();
  return Outcome::Done;
}

// rename-form -> "rename" "(" names ")" ( N | "(" expression )
ReadExpression renameForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return haltedRead(Outcome::Abandoned, std::move(tokens));
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) diagnoseFormWithoutList("rename", tokens, engine);
    return fatalRead(msg::kRenameSyntax, std::move(tokens), engine);
  }
  tokens.pop_front();
  std::vector<std::string> names;
  if (Outcome outcome = readRenameNames(tokens, names, engine); outcome != Outcome::Done) {
    return haltedRead(outcome, std::move(tokens));
  }
  ReadOperand operand = readOperand(tokens, engine, true);
  if (operand.outcome != Outcome::Done) {
    if (operand.kind == ReadOperand::Kind::Parenthesised) tokens.pop_front();
    return haltedRead(operand.outcome, std::move(tokens));
  }
  if (operand.kind == ReadOperand::Kind::None) return noOperand(std::move(tokens), engine);
  tokens.pop_front();  // the name, or the operand's "("
  if (operand.kind == ReadOperand::Kind::Parenthesised) tokens.pop_front();
  ExpressionNode node = unary(NodeKind::Rename, "rename", std::move(operand.node));
  node.names = std::move(names);
  node.inPlace = operand.kind == ReadOperand::Kind::Stored;
  return {Outcome::Done, std::move(tokens), std::move(node)};
}

struct PrefixForm {
  std::string_view word;
  ReadExpression (*read)(TokenList tokens, DBEngine& engine);
};

// The forms that begin with a word, tested before the catalogue: a relation
// named "select" is read as the word.
constexpr PrefixForm kPrefixForms[] = {
    {"select", selectForm},
    {"project", projectForm},
    {"rename", renameForm},
};

const PrefixForm* findPrefixForm(std::string_view word) {
  for (const PrefixForm& form : kPrefixForms) {
    if (form.word == word) return &form;
  }
  return nullptr;
}
}  // namespace

// expression -> prefix-form | relation | parenthesised
// Anything else is the empty relation, with nothing written.
ReadExpression readExpression(TokenList tokens, DBEngine& engine) {
  NestingGuard level(engine, interpreterState(engine).expressionDepth);
  if (level.outcome() != Outcome::Done) return haltedRead(level.outcome(), std::move(tokens));
  if (tokens.empty()) return emptyRead(std::move(tokens));
  if (const PrefixForm* form = findPrefixForm(tokens.front())) {
    return form->read(std::move(tokens), engine);
  }
  if (Relation* stored = engine.findRelation(tokens.front())) {
    return relationForm(std::move(tokens), *stored, engine);
  }
  if (nextIs(tokens, "(")) return parenthesisedForm(std::move(tokens), engine);
  return noOperand(std::move(tokens), engine);
}
