// Evaluation of an expression tree: one function per node kind, children
// first. A node whose child halted returns that halt at once, applying
// nothing, so the messages stop where a one-pass evaluation would stop.
#include "language/ExpressionEval.h"

#include "language/ConditionEval.h"
#include "language/RenameJournal.h"

namespace {
NodeValue evaluateNode(const ExpressionNode& node, DBEngine& engine, int depth,
                       std::vector<NodeReport>* reports);

NodeValue haltedValue(Outcome outcome) { return {outcome, Operand::empty()}; }

NodeValue selectValue(const ExpressionNode& node, NodeValue operand, DBEngine& engine) {
  std::optional<KeptRows> kept = keptRows(node.condition, operand.value.get(), engine);
  // No value here means the condition halted the statement, which differs from a condition that
  // keeps zero rows; the engine knows which halt it was.
  if (!kept) return haltedValue(haltOutcome(engine));
  return {Outcome::Done, Operand::own(selectedRows(operand.value.get(), *kept, engine.workers()))};
}

NodeValue projectValue(const ExpressionNode& node, NodeValue operand, DBEngine& engine) {
  Relation value = engine.projection(node.names, operand.value.get());
  // projection returns a relation in either case, so only the engine's halt state tells a failure
  // from a result.
  if (Outcome outcome = haltOutcome(engine); outcome != Outcome::Done) return haltedValue(outcome);
  return {Outcome::Done, Operand::own(std::move(value))};
}

NodeValue renameValue(const ExpressionNode& node, NodeValue operand, DBEngine& engine) {
  // The operand may be a borrowed stored relation, as in "rename ( a ) ( R )", where the
  // parentheses make the node not in place. The names therefore go to the operand's mutable copy
  // and not to `R`.
  if (!engine.renameColumns(node.names, operand.value.mutableCopy())) {
    return haltedValue(Outcome::Fatal);
  }
  return operand;
}

// A stored relation takes the new names itself; the old ones are journalled
// so that a statement that fails later can put them back. The operand is a
// leaf, evaluated only for its report.
NodeValue renameInPlace(const ExpressionNode& node, DBEngine& engine, int depth,
                        std::vector<NodeReport>* reports) {
  // Runs before the rename, so the leaf's report shows the old column names. Without reports the
  // leaf's value is not needed and the step is skipped.
  if (reports != nullptr) (void)evaluateNode(node.children.front(), engine, depth + 1, reports);
  Relation& stored = *node.children.front().relation;
  // Journalled before renameColumns runs, because afterwards `stored` no longer has the old names.
  recordRename(engine, stored);
  if (!engine.renameColumns(node.names, stored)) return haltedValue(Outcome::Fatal);
  return {Outcome::Done, Operand::borrow(stored)};
}

// A form of one operand: the operand's value, then `apply` to it.
NodeValue unaryValue(const ExpressionNode& node, DBEngine& engine, int depth,
                     std::vector<NodeReport>* reports,
                     NodeValue (*apply)(const ExpressionNode&, NodeValue, DBEngine&)) {
  NodeValue operand = evaluateNode(node.children.front(), engine, depth + 1, reports);
  // A halted operand is passed up unchanged, so `apply` receives only Done values.
  if (operand.outcome != Outcome::Done) return operand;
  return apply(node, std::move(operand), engine);
}

NodeValue infixValue(const ExpressionNode& node, DBEngine& engine, int depth,
                     std::vector<NodeReport>* reports) {
  NodeValue left = evaluateNode(node.children[0], engine, depth + 1, reports);
  // Left is finished before right begins; if it halts, right is not evaluated and writes no
  // messages.
  if (left.outcome != Outcome::Done) return left;
  NodeValue right = evaluateNode(node.children[1], engine, depth + 1, reports);
  if (right.outcome != Outcome::Done) return right;
  NodeValue value = node.infix->evaluate(node, left.value.get(), right.value.get(), engine);
  // The operator functions return Done themselves, so a failure inside the engine shows only in
  // its halt state.
  if (Outcome outcome = haltOutcome(engine); outcome != Outcome::Done) return haltedValue(outcome);
  return value;
}

NodeValue nodeValue(const ExpressionNode& node, DBEngine& engine, int depth,
                    std::vector<NodeReport>* reports) {
  switch (node.kind) {
    case NodeKind::Relation:
      // The leaf lends the relation the reader found instead of copying it.
      return {Outcome::Done, Operand::borrow(*node.relation)};
    case NodeKind::Empty:
      return {};
    case NodeKind::Select:
      return unaryValue(node, engine, depth, reports, selectValue);
    case NodeKind::Project:
      return unaryValue(node, engine, depth, reports, projectValue);
    case NodeKind::Rename:
      if (node.inPlace) return renameInPlace(node, engine, depth, reports);
      return unaryValue(node, engine, depth, reports, renameValue);
    case NodeKind::Infix:
      return infixValue(node, engine, depth, reports);
  }
  return {};
}

// Without reports the clock is not read and nothing is recorded. With them, the entry is appended
// after nodeValue returns, so the children's entries precede it; a halted node gets an entry too,
// taken from its empty value. Each entry points at its node, so the tree must live as long as the
// reports are used.
NodeValue evaluateNode(const ExpressionNode& node, DBEngine& engine, int depth,
                       std::vector<NodeReport>* reports) {
  if (reports == nullptr) return nodeValue(node, engine, depth, nullptr);
  auto start = std::chrono::steady_clock::now();
  NodeValue value = nodeValue(node, engine, depth, reports);
  const Relation& relation = value.value.get();
  reports->push_back({&node, depth, relation.getAttributeNames(), relation.getRowCount(),
                      std::chrono::steady_clock::now() - start});
  return value;
}
}  // namespace

NodeValue evaluateTree(const ExpressionNode& tree, DBEngine& engine,
                       std::vector<NodeReport>* reports) {
  return evaluateNode(tree, engine, 0, reports);
}
