#pragma once
// The SQL of an expression tree (language/ExpressionTree.h): one query step
// per node, children first, each with the columns relsh's evaluation gives
// that node. The column names and types of every node come from relsh's own
// operators, applied to relations without rows, so the translation follows
// relsh in every choice that depends on them (union compatibility, which
// columns a projection takes, where a comparison looks).

#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "language/ExpressionTree.h"
#include "plan/OperatorTable.h"
#include "sql/Dialect.h"
#include "sql/QueryPlan.h"
#include "sql/SqlRelation.h"

// The operation of an infix node, as the operator table knows its token
// (Relation for a token it does not know).
PlanOp operationOf(const ExpressionNode& node);

// A relation's columns (names, types) without its rows.
Relation withoutRows(const Relation& relation);
inline int columnCount(const SqlRelation& relation) { return relation.schema.getSize(); }

class ExpressionWriter {
 public:
  // `tables` holds the SQL table of each relation of `catalogue`, in
  // catalogue order; `catalogue`'s relations have no rows.
  ExpressionWriter(DBEngine& catalogue, const std::vector<SqlTable>& tables,
                   const Dialect& dialect, QueryPlan& plan)
      : catalogue(catalogue), tables(tables), dialect(dialect), plan(plan) {}

  // The step of `node`'s value. When a part cannot be translated, `refusal`
  // says why (the step is then of no use).
  SqlRelation walk(const ExpressionNode& node);

  std::string refusal;

 private:
  SqlRelation leaf(const ExpressionNode& node);
  SqlRelation selection(const ExpressionNode& node);
  SqlRelation projection(const ExpressionNode& node);
  SqlRelation renaming(const ExpressionNode& node);
  SqlRelation infix(const ExpressionNode& node);
  // Refuses the statement: `why` says what cannot be translated.
  SqlRelation refused(std::string why, SqlRelation fallback);
  SqlRelation empty();

  DBEngine& catalogue;
  const std::vector<SqlTable>& tables;
  const Dialect& dialect;
  QueryPlan& plan;
};
