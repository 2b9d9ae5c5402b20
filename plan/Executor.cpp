/*
 * Evaluates a plan tree bottom-up by mutual recursion: execute times and checks one node, and run
 * computes its value after calling execute on each child. A leaf lends its stored relation, and
 * unary or binary turns the operands of other nodes into a relation the result owns. An absent
 * value from any child stops its later siblings and passes up through every ancestor.
 */
#include "plan/Executor.h"

#include <chrono>

#include "engine/Distinct.h"
#include "engine/Division.h"
#include "engine/Intersect.h"
#include "engine/Join.h"
#include "engine/MemoryLimit.h"
#include "plan/OuterJoinRun.h"
#include "plan/RowFilter.h"

namespace {

// The rows of `relation` for which `condition` holds, as a relation of its
// own; an owned operand gives up nothing but its kept rows' copies.
Operand selected(const Operand& operand, const BoundCondition& condition, DBEngine& engine) {
  const Relation& relation = operand.get();
  // The filter yields row positions first, and the kept rows are then copied out in one step, so a
  // borrowed stored relation is left as it was.
  std::vector<std::uint32_t> rows = rowsWhere(condition, relation, engine.workers());
  return Operand::own(relation.withRows(relation.getTableName(), rows, engine.workers()));
}

Operand renamed(Operand operand, const std::vector<std::string>& names, DBEngine& engine) {
  // A borrowed operand is copied here before its columns change; otherwise the rename would reach
  // the relation in the catalogue.
  Relation& relation = operand.mutableCopy();
  engine.renameColumns(names, relation);
  return operand;
}

Operand unary(const PlanNode& node, Operand operand, DBEngine& engine) {
  const Relation& relation = operand.get();
  switch (node.op) {
    case PlanOp::Select:
      return selected(operand, *node.condition, engine);
    case PlanOp::Project:
      return Operand::own(engine.projection(node.names, relation));
    case PlanOp::Rename:
      // The move hands an owned relation on without copying its rows. `relation` refers into the
      // moved operand, so it must not be read after this.
      return renamed(std::move(operand), node.names, engine);
    case PlanOp::Group:
      return Operand::own(groupRows(relation, node.names, node.aggregates, engine));
    case PlanOp::Sort:
      return Operand::own(sortRows(relation, node.sortKeys, engine));
    default:  // distinct
      return Operand::own(distinctRows(relation, engine.workers()));
  }
}

Relation hashJoin(const PlanNode& node, const Relation& left, const Relation& right, DBEngine& engine) {
  std::vector<std::size_t> leftKeys, rightKeys;
  // Pairs are split by position, so entry i of one list must match entry i of the other: (0,2) and
  // (1,0) give left keys 0, 1 and right keys 2, 0.
  for (auto [l, r] : node.hashKeys) {
    leftKeys.push_back(l);
    rightKeys.push_back(r);
  }
  return equiJoin(left, right, leftKeys, rightKeys, engine);
}

Operand binary(const PlanNode& node, const Relation& left, const Relation& right, DBEngine& engine) {
  switch (node.op) {
    case PlanOp::Product:
      return Operand::own(engine.crossProduct(left, right));
    case PlanOp::Join:
      // Hash keys come first: a node that has them is joined on them alone, and its condition is
      // not read here.
      if (!node.hashKeys.empty()) return Operand::own(hashJoin(node, left, right, engine));
      // The whole product is built before the condition filters it, so two operands of 1000 rows
      // each make a million rows even if few are kept.
      if (node.condition) return selected(Operand::own(engine.crossProduct(left, right)), *node.condition, engine);
      return Operand::own(naturalJoin(left, right, engine));
    case PlanOp::LeftJoin:
    case PlanOp::RightJoin:
    case PlanOp::FullJoin:
      return Operand::own(runOuterJoin(node, left, right, engine));
    case PlanOp::Semijoin:
      return Operand::own(semiJoin(left, right, engine));
    case PlanOp::Antijoin:
      return Operand::own(antiJoin(left, right, engine));
    case PlanOp::Divide:
      return Operand::own(divideRows(left, right, engine));
    case PlanOp::Intersect:
      return Operand::own(intersectRows(left, right, engine));
    case PlanOp::Union:
      return Operand::own(engine.setUnion(left, right));
    default:  // difference
      return Operand::own(engine.setDiff(left, right));
  }
}

std::optional<Operand> run(PlanNode& node, DBEngine& engine) {
  if (node.op == PlanOp::Relation) return Operand::borrow(*node.relation);
  std::vector<Operand> operands;
  for (PlanNode& child : node.children) {
    std::optional<Operand> value = execute(child, engine);
    if (!value) return std::nullopt;
    operands.push_back(std::move(*value));
  }
  // The operand count picks the path, so a node that is not a leaf needs one or two children. The
  // operands live in this vector until binary returns, which keeps its references valid.
  if (operands.size() == 1) return unary(node, std::move(operands[0]), engine);
  return binary(node, operands[0].get(), operands[1].get(), engine);
}

}  // namespace

std::optional<Operand> execute(PlanNode& plan, DBEngine& engine) {
  auto start = std::chrono::steady_clock::now();
  std::optional<Operand> value = run(plan, engine);
  if (!value || engine.halted()) return std::nullopt;
  // Borrowed values skip this check because mutableCopy would duplicate the stored relation; on an
  // owned value it copies nothing.
  if (!value->isBorrowed() && refuseFailedAllocation(value->mutableCopy(), engine)) return std::nullopt;
  // The clock started before the children ran, so a node's time includes theirs. An abandoned node
  // returns earlier and records no run.
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  plan.run = PlanRun{static_cast<std::size_t>(value->get().getRowCount()), spent.count()};
  return value;
}
