#include "plan/Optimiser.h"

#include <utility>

#include "plan/ConditionText.h"

namespace {

using Conjuncts = std::vector<BoundCondition>;

void splitConjuncts(BoundCondition condition, Conjuncts& out) {
  if (condition.kind != BoundCondition::Kind::And) {
    out.push_back(std::move(condition));
    return;
  }
  for (BoundCondition& child : condition.children) splitConjuncts(std::move(child), out);
}

BoundCondition constant(bool value) {
  BoundCondition folded;
  folded.kind = BoundCondition::Kind::Constant;
  folded.constant = value;
  return folded;
}

bool isConstant(const BoundCondition& condition, bool value) {
  return condition.kind == BoundCondition::Kind::Constant && condition.constant == value;
}

// The condition with constant parts folded away.
BoundCondition folded(BoundCondition condition) {
  using Kind = BoundCondition::Kind;
  if (condition.kind != Kind::And && condition.kind != Kind::Or) return condition;
  bool isAnd = condition.kind == Kind::And;
  Conjuncts kept;
  for (BoundCondition& child : condition.children) {
    BoundCondition part = folded(std::move(child));
    if (isConstant(part, !isAnd)) return constant(!isAnd);  // false && x, true || x
    if (!isConstant(part, isAnd)) kept.push_back(std::move(part));
  }
  if (kept.empty()) return constant(isAnd);
  if (kept.size() == 1) return std::move(kept.front());
  condition.children = std::move(kept);
  return condition;
}

BoundCondition allOf(Conjuncts parts) {
  if (parts.empty()) return constant(true);
  if (parts.size() == 1) return std::move(parts.front());
  BoundCondition joined;
  joined.kind = BoundCondition::Kind::And;
  joined.children = std::move(parts);
  return joined;
}

// Calls `visit` on every column operand of the condition.
template <typename Visit>
void eachColumn(BoundCondition& condition, const Visit& visit) {
  if (condition.left.kind == BoundOperand::Kind::Column) visit(condition.left.column);
  if (condition.right.kind == BoundOperand::Kind::Column) visit(condition.right.column);
  for (BoundCondition& child : condition.children) eachColumn(child, visit);
}

// Whether every column the condition reads lies in [begin, end).
bool readsOnly(BoundCondition condition, std::size_t begin, std::size_t end) {
  bool inside = true;
  eachColumn(condition, [&](std::size_t& column) { inside = inside && column >= begin && column < end; });
  return inside;
}

BoundCondition shifted(BoundCondition condition, std::size_t by) {
  eachColumn(condition, [&](std::size_t& column) { column -= by; });
  return condition;
}

BoundCondition remapped(BoundCondition condition, const std::vector<std::size_t>& positions) {
  eachColumn(condition, [&](std::size_t& column) { column = positions[column]; });
  return condition;
}

PlanNode selectOver(PlanNode operand, BoundCondition condition);

// A select of `condition` over `node` that stays where it is.
PlanNode keptSelect(PlanNode node, BoundCondition condition) {
  PlanNode select;
  select.op = PlanOp::Select;
  select.span = node.span;
  select.columns = node.columns;
  select.label = "select ( " + conditionText(condition, node.columns) + " )";
  select.condition = std::move(condition);
  select.children.push_back(std::move(node));
  return select;
}

// An equality between a column of each side, as the hash join's keys.
bool isKeyPair(const BoundCondition& condition, std::size_t leftWidth) {
  if (condition.kind != BoundCondition::Kind::Compare || condition.op != CompareOp::Equal) return false;
  if (condition.left.kind != BoundOperand::Kind::Column || condition.right.kind != BoundOperand::Kind::Column) {
    return false;
  }
  // The hash join matches equal cells: numbers of two scales ("1" and
  // "1.00") are equal but their cells are not.
  if (condition.left.scale != condition.right.scale || condition.left.decimal != condition.right.decimal) return false;
  return (condition.left.column < leftWidth) != (condition.right.column < leftWidth);
}

// Select of `parts` over the pair of `left` and `right` side by side (a
// product): the parts of one side move into it, equalities across make a
// hash join, the rest filters the pairs.
PlanNode pairsWhere(PlanNode node, Conjuncts parts) {
  std::size_t leftWidth = node.children[0].columns.size();
  std::size_t width = node.columns.size();
  Conjuncts leftParts, rightParts, keys, rest;
  for (BoundCondition& part : parts) {
    if (readsOnly(part, 0, leftWidth)) {
      leftParts.push_back(std::move(part));
    } else if (readsOnly(part, leftWidth, width)) {
      rightParts.push_back(shifted(std::move(part), leftWidth));
    } else if (isKeyPair(part, leftWidth)) {
      keys.push_back(std::move(part));
    } else {
      rest.push_back(std::move(part));
    }
  }
  if (!leftParts.empty()) node.children[0] = selectOver(std::move(node.children[0]), allOf(std::move(leftParts)));
  if (!rightParts.empty()) node.children[1] = selectOver(std::move(node.children[1]), allOf(std::move(rightParts)));
  node.condition.reset();
  if (!keys.empty()) {
    node.op = PlanOp::Join;
    for (const BoundCondition& key : keys) {
      bool leftFirst = key.left.column < leftWidth;
      node.hashKeys.push_back({leftFirst ? key.left.column : key.right.column,
                               (leftFirst ? key.right.column : key.left.column) - leftWidth});
    }
    node.label = "hash join ( " + conditionText(allOf(keys), node.columns) + " )";
  } else {
    node.op = PlanOp::Product;
    node.label = std::string(operatorOf(PlanOp::Product).name);
  }
  if (rest.empty()) return node;
  return keptSelect(std::move(node), allOf(std::move(rest)));
}

// Select of `parts` over a natural join: the parts that read only the left
// operand's columns (the join's first ones) move into it, those that read
// only columns the right operand adds move into that one.
PlanNode naturalJoinWhere(PlanNode node, Conjuncts parts) {
  std::size_t leftWidth = node.children[0].columns.size();
  const std::vector<Attribute>& rightColumns = node.children[1].columns;
  std::vector<std::size_t> rightPosition(node.columns.size(), 0);
  for (std::size_t i = leftWidth; i < node.columns.size(); ++i) {
    for (std::size_t j = 0; j < rightColumns.size(); ++j) {
      if (rightColumns[j].getName() == node.columns[i].getName()) rightPosition[i] = j;
    }
  }
  Conjuncts leftParts, rightParts, rest;
  for (BoundCondition& part : parts) {
    if (readsOnly(part, 0, leftWidth)) {
      leftParts.push_back(std::move(part));
    } else if (readsOnly(part, leftWidth, node.columns.size())) {
      rightParts.push_back(remapped(std::move(part), rightPosition));
    } else {
      rest.push_back(std::move(part));
    }
  }
  if (!leftParts.empty()) node.children[0] = selectOver(std::move(node.children[0]), allOf(std::move(leftParts)));
  if (!rightParts.empty()) node.children[1] = selectOver(std::move(node.children[1]), allOf(std::move(rightParts)));
  if (rest.empty()) return node;
  return keptSelect(std::move(node), allOf(std::move(rest)));
}

// Select of `parts` over a left join: the parts that read only the left
// operand's columns (the join's first ones, never NULL-filled) move into it;
// the rest stays above, as a filter of the right operand would keep rows
// the join must then fill with NULL.
PlanNode leftJoinWhere(PlanNode node, Conjuncts parts) {
  std::size_t leftWidth = node.children[0].columns.size();
  Conjuncts leftParts, rest;
  for (BoundCondition& part : parts) {
    (readsOnly(part, 0, leftWidth) ? leftParts : rest).push_back(std::move(part));
  }
  if (!leftParts.empty()) node.children[0] = selectOver(std::move(node.children[0]), allOf(std::move(leftParts)));
  if (rest.empty()) return node;
  return keptSelect(std::move(node), allOf(std::move(rest)));
}

// The positions in the project's operand of the project's columns.
std::vector<std::size_t> projectedPositions(const PlanNode& project) {
  const std::vector<Attribute>& from = project.children[0].columns;
  std::vector<std::size_t> positions;
  for (const std::string& name : project.names) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (from[i].getName() == name) {
        positions.push_back(i);
        break;
      }
    }
  }
  return positions;
}

// A select of `condition` over `operand`, moved as far down as it goes.
PlanNode selectOver(PlanNode operand, BoundCondition condition) {
  condition = folded(std::move(condition));
  if (isConstant(condition, true)) return operand;
  switch (operand.op) {
    case PlanOp::Select: {
      BoundCondition inner = std::move(*operand.condition);
      PlanNode below = std::move(operand.children[0]);
      Conjuncts parts;
      splitConjuncts(std::move(inner), parts);
      splitConjuncts(std::move(condition), parts);
      return selectOver(std::move(below), allOf(std::move(parts)));
    }
    case PlanOp::Union:
    case PlanOp::Difference:
    case PlanOp::Intersect:
      operand.children[0] = selectOver(std::move(operand.children[0]), condition);
      operand.children[1] = selectOver(std::move(operand.children[1]), std::move(condition));
      return operand;
    case PlanOp::Rename:
    case PlanOp::Sort:
    case PlanOp::Distinct:
    case PlanOp::Semijoin:
    case PlanOp::Antijoin:
      operand.children[0] = selectOver(std::move(operand.children[0]), std::move(condition));
      return operand;
    case PlanOp::Project: {
      std::vector<std::size_t> positions = projectedPositions(operand);
      operand.children[0] = selectOver(std::move(operand.children[0]), remapped(std::move(condition), positions));
      return operand;
    }
    case PlanOp::LeftJoin: {
      Conjuncts parts;
      splitConjuncts(std::move(condition), parts);
      return leftJoinWhere(std::move(operand), std::move(parts));
    }
    case PlanOp::Product:
    case PlanOp::Join: {
      if (operand.op == PlanOp::Join && !operand.condition && operand.hashKeys.empty()) {
        Conjuncts parts;
        splitConjuncts(std::move(condition), parts);
        return naturalJoinWhere(std::move(operand), std::move(parts));
      }
      if (!operand.hashKeys.empty()) break;
      Conjuncts parts;
      if (operand.condition) splitConjuncts(std::move(*operand.condition), parts);
      splitConjuncts(std::move(condition), parts);
      return pairsWhere(std::move(operand), std::move(parts));
    }
    default:
      break;
  }
  return keptSelect(std::move(operand), std::move(condition));
}

}  // namespace

PlanNode optimise(PlanNode plan) {
  for (PlanNode& child : plan.children) child = optimise(std::move(child));
  if (plan.op == PlanOp::Select) {
    PlanNode operand = std::move(plan.children[0]);
    return selectOver(std::move(operand), std::move(*plan.condition));
  }
  if (plan.op == PlanOp::Join && plan.condition) {
    BoundCondition condition = std::move(*plan.condition);
    plan.condition.reset();
    plan.op = PlanOp::Product;
    return selectOver(std::move(plan), std::move(condition));
  }
  return plan;
}
