#pragma once
// The SQL of a bound plan of the relsh language (plan/LogicalPlan.h): one
// query step per node, children first, switching on the node's operation.
// Each step's columns are those the executor gives the node: the relations
// of the catalogue have no rows, and the engine's own operators, run on them,
// give the names and types, so the SQL follows relsh in every choice that
// depends on them.

#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "plan/LogicalPlan.h"
#include "sql/Dialect.h"
#include "sql/QueryPlan.h"
#include "sql/SqlRelation.h"

class PlanWriter {
 public:
  // `tables` holds the SQL table of each relation of `catalogue`, in
  // catalogue order; `catalogue`'s relations have no rows.
  PlanWriter(DBEngine& catalogue, const std::vector<SqlTable>& tables, const Dialect& dialect,
             QueryPlan& plan)
      : catalogue(catalogue), tables(tables), dialect(dialect), plan(plan) {}

  // The step of `node`'s value. When a part cannot be translated, `refusal`
  // says why (the step is then of no use).
  SqlRelation walk(const PlanNode& node);

  std::string refusal;

 private:
  SqlRelation leaf(const PlanNode& node);
  SqlRelation unary(const PlanNode& node, SqlRelation operand);
  SqlRelation binary(const PlanNode& node, SqlRelation left, SqlRelation right);
  SqlRelation selection(const BoundCondition& condition, SqlRelation operand);
  SqlRelation projection(const PlanNode& node, SqlRelation operand);
  SqlRelation grouping(const PlanNode& node, SqlRelation operand);
  SqlRelation sorting(const PlanNode& node, SqlRelation operand);
  SqlRelation joining(const PlanNode& node, SqlRelation left, SqlRelation right);
  // leftjoin, rightjoin, fulljoin (in OuterJoinSql.cpp)
  SqlRelation outerJoining(const PlanNode& node, SqlRelation left, SqlRelation right);
  SqlRelation refused(std::string why, const PlanNode& node, std::string step);

  DBEngine& catalogue;
  const std::vector<SqlTable>& tables;
  const Dialect& dialect;
  QueryPlan& plan;
};
