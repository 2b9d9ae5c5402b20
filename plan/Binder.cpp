// The binder, one function per form. A form's result columns are what its
// engine operator gives for empty operands of its operands' columns: the plan
// and the engine can never disagree on them.
#include "plan/Binder.h"

#include <algorithm>

#include "engine/Distinct.h"
#include "engine/Division.h"
#include "engine/Intersect.h"
#include "engine/Join.h"
#include "plan/PlanMessages.h"
#include "plan/Suggest.h"

namespace {

// Binds a syntax tree from the leaves up: a node's operands are bound first, and the names the
// node uses are checked against their result columns. Plan nodes carry columns without cells, so
// an engine operator can be run over them just to learn its result columns. Errors go to one
// shared list and sibling operands are still bound after a failure, so one pass can report
// several; a node with a failed operand is not checked itself. The plan is handed out only when
// that list is empty.
struct Binder {
  DBEngine& engine;
  std::vector<BindError> errors;

  void fail(Span span, std::string text) { errors.push_back({span, std::move(text)}); }

  std::optional<PlanNode> bind(const SyntaxNode& tree);
  std::optional<PlanNode> bindLeaf(const SyntaxNode& tree);
  std::optional<PlanNode> bindPrefix(const SyntaxNode& tree, PlanNode operand);
  std::optional<PlanNode> bindInfix(const SyntaxNode& tree, PlanNode left, PlanNode right);
  bool bindProject(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand);
  bool bindRename(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand);
  bool bindGroup(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand);
  bool bindSort(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand);
  bool sameColumns(const SyntaxNode& tree, const PlanNode& left, const PlanNode& right);
  std::optional<std::size_t> column(const SyntaxWord& word, const std::vector<Attribute>& columns);
};

std::vector<std::string> namesOf(const std::vector<Attribute>& columns) {
  std::vector<std::string> names;
  for (const Attribute& column : columns) names.push_back(column.getName());
  return names;
}

// The relation has no rows because a node's columns hold no cells: they come from withoutCells or
// are copied from an operand.
Relation emptyOf(const PlanNode& node) { return Relation(kTempName, node.columns); }

std::vector<Attribute> withoutCells(const Relation& relation) { return relation.emptyAttributes(); }

std::string labelOf(const SyntaxNode& tree) { return tree.label.empty() ? tree.name.text : tree.label; }

// A name that two columns bear (after a product) names neither.
std::optional<std::size_t> Binder::column(const SyntaxWord& word,
                                          const std::vector<Attribute>& columns) {
  // The search goes on after a match, because only a full pass shows whether the name is unique:
  // in a, b, a the name a is found at 0 and refused at 2. An empty result has already been
  // reported, so callers add no error for it.
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].getName() != word.text) continue;
    if (found) {
      fail(word.span, msg::columnNamedByTwo(word.text));
      return std::nullopt;
    }
    found = i;
  }
  if (found) return found;
  std::vector<std::string> names = namesOf(columns);
  fail(word.span, msg::noColumn(word.text, closestName(word.text, names), columnList(columns)));
  return std::nullopt;
}

std::optional<PlanNode> Binder::bindLeaf(const SyntaxNode& tree) {
  const Relation* stored = engine.findRelation(tree.name.text);
  if (stored == nullptr) {
    fail(tree.span, noRelationText(tree.name.text, engine));
    return std::nullopt;
  }
  PlanNode node;
  node.op = PlanOp::Relation;
  node.span = tree.span;
  // The node points to the engine's relation and copies no rows, so the relation must stay in
  // place as long as the plan is in use.
  node.relation = stored;
  node.relationName = tree.name.text;
  node.columns = withoutCells(*stored);
  node.label = labelOf(tree);
  return node;
}

// The result columns follow the order in which the names are written, not the operand's. A bad
// name does not stop the loop, so later ones are still checked.
bool Binder::bindProject(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand) {
  bool bound = true;
  for (std::size_t i = 0; i < tree.names.size(); ++i) {
    const SyntaxWord& name = tree.names[i];
    std::optional<std::size_t> position = column(name, operand.columns);
    // Only the names before position i are searched, so the first use stands: for a, b, a the
    // third name is refused.
    bool repeated = std::any_of(tree.names.begin(), tree.names.begin() + static_cast<std::ptrdiff_t>(i),
                                [&](const SyntaxWord& earlier) { return earlier.text == name.text; });
    if (repeated) fail(name.span, msg::columnNamedTwice(name.text));
    if (!position || repeated) {
      bound = false;
      continue;
    }
    node.columns.push_back(operand.columns[*position]);  // one column: a name two bear is refused
    node.names.push_back(name.text);
  }
  return bound;
}

// Renaming goes by position: the names x, y over columns a, b turn a into x and b into y. Hence
// the counts must agree before the loop indexes the columns.
bool Binder::bindRename(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand) {
  if (tree.names.size() != operand.columns.size()) {
    fail(tree.span, msg::renameCount(tree.names.size(), operand.columns.size()));
    return false;
  }
  node.columns = operand.columns;
  for (std::size_t i = 0; i < tree.names.size(); ++i) {
    node.columns[i].setName(tree.names[i].text);
    node.names.push_back(tree.names[i].text);
  }
  return true;
}

// Matches without regard to case. A star is accepted with count alone, where it selects CountRows;
// `sum` with a star gives an empty result.
std::optional<AggregateFunction> aggregateFunction(std::string_view word, bool star) {
  std::string lower;
  // The cast matters: tolower is undefined for negative values other than EOF, and a plain char
  // can be negative.
  for (char c : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "count") return star ? AggregateFunction::CountRows : AggregateFunction::Count;
  if (star) return std::nullopt;
  if (lower == "sum") return AggregateFunction::Sum;
  if (lower == "min") return AggregateFunction::Min;
  if (lower == "max") return AggregateFunction::Max;
  if (lower == "avg") return AggregateFunction::Avg;
  return std::nullopt;
}

bool Binder::bindGroup(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand) {
  bool bound = true;
  std::vector<std::string> resultNames;
  // Group columns and aggregate results share one set of names, since both become columns of the
  // result: grouping by a and naming a sum a as well is refused.
  auto named = [&](const SyntaxWord& word) {
    if (std::find(resultNames.begin(), resultNames.end(), word.text) != resultNames.end()) {
      fail(word.span, msg::columnNamedTwice(word.text));
      bound = false;
    }
    resultNames.push_back(word.text);
  };
  for (const SyntaxWord& name : tree.names) {
    named(name);
    if (!column(name, operand.columns)) bound = false;
    node.names.push_back(name.text);
  }
  for (const SyntaxAggregate& written : tree.aggregates) {
    named(written.as);
    bool star = written.column.text.empty();
    std::optional<AggregateFunction> function = aggregateFunction(written.function.text, star);
    if (!function) {
      // Asked again as if a column were given, to choose the message: sum with a star is a known
      // function that lacks its column, while an unknown word fails both times.
      bool counting = aggregateFunction(written.function.text, false).has_value();
      fail(written.function.span, counting ? msg::aggregateNeedsColumn(written.function.text)
                                           : msg::notAnAggregate(written.function.text));
      bound = false;
      continue;
    }
    if (!star) {
      std::optional<std::size_t> position = column(written.column, operand.columns);
      if (!position) {
        bound = false;
        continue;
      }
      // Count, min and max take a column of any kind; only sum and avg need numbers.
      bool numeric = *function == AggregateFunction::Sum || *function == AggregateFunction::Avg;
      if (numeric && !operand.columns[*position].isNumeric()) {
        fail(written.column.span, msg::aggregateNeedsInteger(written.function.text, written.column.text));
        bound = false;
      }
    }
    node.aggregates.push_back({*function, written.column.text, written.as.text});
  }
  // The engine operator below is reached only with names that were found and are unique, and with
  // kinds that fit.
  if (!bound) return false;
  node.columns = withoutCells(groupRows(emptyOf(operand), node.names, node.aggregates, engine));
  return true;
}

bool Binder::bindSort(const SyntaxNode& tree, PlanNode& node, const PlanNode& operand) {
  bool bound = true;
  for (const SyntaxSortKey& key : tree.sortKeys) {
    if (!column(key.column, operand.columns)) bound = false;
    node.sortKeys.push_back({key.column.text, key.descending});
  }
  node.columns = operand.columns;
  return bound;
}

// The helpers read the operand's columns, so it is moved into the node only at the end, after the
// last of those reads.
std::optional<PlanNode> Binder::bindPrefix(const SyntaxNode& tree, PlanNode operand) {
  PlanNode node;
  node.op = tree.op->op;
  node.span = tree.span;
  node.label = labelOf(tree);
  bool bound = true;
  switch (node.op) {
    case PlanOp::Select:
      node.columns = operand.columns;
      node.condition = bindCondition(*tree.condition, operand.columns, errors);
      bound = node.condition.has_value();
      break;
    case PlanOp::Project:
      bound = bindProject(tree, node, operand);
      break;
    case PlanOp::Rename:
      bound = bindRename(tree, node, operand);
      break;
    case PlanOp::Group:
      bound = bindGroup(tree, node, operand);
      break;
    case PlanOp::Sort:
      bound = bindSort(tree, node, operand);
      break;
    default:  // distinct
      node.columns = operand.columns;
      break;
  }
  if (!bound) return std::nullopt;
  node.children.push_back(std::move(operand));
  return node;
}

// Serves the case where the names agree and only the kinds differ, in which a plain list of names
// would read the same for both operands.
static std::string typedColumnList(const std::vector<Attribute>& columns) {
  std::string list;
  for (const Attribute& column : columns) list += (list.empty() ? "" : ", ") + column.getName() + " " + column.typeLine();
  return list;
}

// Whether two columns hold cells of one kind: text, INTEGER, or DECIMAL of
// one scale, whose equal values are equal cells.
static bool sameKind(const Attribute& left, const Attribute& right) {
  return left.isInteger() == right.isInteger() && left.isDecimal() == right.isDecimal() &&
         left.decimalType().scale == right.decimalType().scale;
}

bool Binder::sameColumns(const SyntaxNode& tree, const PlanNode& left, const PlanNode& right) {
  // The sizes are compared first because this form of std::equal takes no end for the right-hand
  // range and would read past a shorter one.
  bool kinds = left.columns.size() == right.columns.size() &&
               std::equal(left.columns.begin(), left.columns.end(), right.columns.begin(), sameKind);
  // Names are matched by position, so a, b and b, a do not fit although they hold the same names.
  if (kinds && namesOf(left.columns) == namesOf(right.columns)) return true;
  if (namesOf(left.columns) == namesOf(right.columns)) {
    fail(tree.name.span, msg::kindsDiffer(tree.name.text, typedColumnList(left.columns), typedColumnList(right.columns)));
    return false;
  }
  fail(tree.name.span, msg::notCompatible(tree.name.text, columnList(left.columns), columnList(right.columns)));
  return false;
}

// The columns of both operands side by side, for a theta join's condition; a
// name that both hold is refused where the condition names it.
std::vector<Attribute> sideBySide(const PlanNode& left, const PlanNode& right) {
  // The left operand's columns come first, so if it has two, the right operand's first column is
  // at position 2 in the bound condition.
  std::vector<Attribute> columns = left.columns;
  columns.insert(columns.end(), right.columns.begin(), right.columns.end());
  return columns;
}

// A null test takes the first branch, so the name it tests is not gathered; if both operands hold
// that name, sideOf refuses it during binding. The pointers lead into the condition, which must
// outlive `names`.
void collectNames(const SyntaxCondition& condition, std::vector<const SyntaxValue*>& names) {
  if (condition.kind != SyntaxCondition::Kind::Compare) {
    for (const SyntaxCondition& child : condition.children) collectNames(child, names);
    return;
  }
  if (condition.left.kind == SyntaxValue::Kind::Name) names.push_back(&condition.left);
  if (condition.right.kind == SyntaxValue::Kind::Name) names.push_back(&condition.right);
}

std::optional<PlanNode> Binder::bindInfix(const SyntaxNode& tree, PlanNode left, PlanNode right) {
  PlanNode node;
  node.op = tree.op->op;
  node.span = tree.span;
  node.label = labelOf(tree);
  Relation l = emptyOf(left);
  Relation r = emptyOf(right);
  switch (node.op) {
    case PlanOp::Product:
      node.columns = withoutCells(engine.crossProduct(l, r));
      break;
    case PlanOp::Join:
    case PlanOp::LeftJoin:
    case PlanOp::RightJoin:
    case PlanOp::FullJoin:
      if (tree.condition) {
        bool unambiguous = true;
        std::vector<const SyntaxValue*> names;
        collectNames(*tree.condition, names);
        for (const SyntaxValue* name : names) {
          if (l.isAttribute(name->text) && r.isAttribute(name->text)) {
            fail(name->span, msg::ambiguousColumn(name->text));
            unambiguous = false;
          }
        }
        node.columns = sideBySide(left, right);
        // An ambiguous condition is not bound at all, since sideOf would report the same names a
        // second time. node.condition then stays empty, and the next check ends the join for
        // either reason.
        if (unambiguous) node.condition = bindCondition(*tree.condition, node.columns, errors);
        if (!node.condition) return std::nullopt;
      } else {
        // Without a condition the join is natural, and the outer forms take their columns from
        // this same call.
        node.columns = withoutCells(naturalJoin(l, r, engine));
      }
      break;
    case PlanOp::Semijoin:
    case PlanOp::Antijoin:
      node.columns = left.columns;
      break;
    case PlanOp::Divide: {
      bool bound = true;
      // Missing divisor columns are all reported before giving up: a, b divided by b, c fails on
      // c.
      for (const Attribute& column : right.columns) {
        if (!l.isAttribute(column.getName())) {
          fail(tree.children[1].span, msg::divisorColumnMissing(column.getName()));
          bound = false;
        }
      }
      if (!bound) return std::nullopt;
      node.columns = withoutCells(divideRows(l, r, engine));
      break;
    }
    default:  // intersect, union, difference
      if (!sameColumns(tree, left, right)) return std::nullopt;
      node.columns = left.columns;
      break;
  }
  // Left goes before right: difference, division and the one-sided joins depend on which is which.
  node.children.push_back(std::move(left));
  node.children.push_back(std::move(right));
  return node;
}

std::optional<PlanNode> Binder::bind(const SyntaxNode& tree) {
  if (tree.op == nullptr) return bindLeaf(tree);
  std::vector<std::optional<PlanNode>> operands;
  // All operands are bound before any is tested for failure, so a join of two unknown relations
  // reports both.
  for (const SyntaxNode& child : tree.children) operands.push_back(bind(child));
  for (const std::optional<PlanNode>& operand : operands) {
    if (!operand) return std::nullopt;
  }
  // The operands are taken by index, so a prefix node must have one child and any other operator
  // two.
  if (tree.op->shape == OperatorShape::Prefix) return bindPrefix(tree, std::move(*operands[0]));
  return bindInfix(tree, std::move(*operands[0]), std::move(*operands[1]));
}

}  // namespace

BoundPlan bindExpression(const SyntaxNode& tree, DBEngine& engine) {
  Binder binder{engine, {}};
  std::optional<PlanNode> plan = binder.bind(tree);
  if (!binder.errors.empty()) plan.reset();
  return {std::move(plan), std::move(binder.errors)};
}

std::string noRelationText(std::string_view name, const DBEngine& engine) {
  std::vector<std::string> names;
  for (const Relation& relation : engine.catalogue()) names.push_back(relation.getTableName());
  return msg::noRelation(name, closestName(name, names), engine.relationNames());
}

std::string columnList(const std::vector<Attribute>& columns) {
  std::string list;
  for (const Attribute& column : columns) {
    // The separator goes before each name but the first, so no list ends in a comma and no columns
    // give an empty string.
    if (!list.empty()) list += ", ";
    list += column.getName();
  }
  return list;
}
