#pragma once
// A statement of the relsh language as another engine needs it to do the
// same work: its kind, the relation it names, and what the binder makes of
// it against the catalogue as it stands (the optimised plan of its
// expression, the bound WHERE of an UPDATE or DELETE, the positions its
// assignments change). Nothing runs and nothing is reported: a statement that
// does not parse or bind has `bound` false, and running it tells why.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DBEngine.h"
#include "plan/LogicalPlan.h"

struct StatementPlan {
  std::string kind;  // create, insert_values, insert_relation, update, delete, show, query, open, save, close, exit
  std::string name;  // the relation (or file) the statement names
  bool bound = false;
  std::optional<PlanNode> plan;                                // insert_relation, show, query
  std::optional<BoundCondition> where;                         // update, delete: absent for every row
  std::vector<std::pair<std::size_t, SyntaxValue>> assignments;  // update: column position, value
  std::vector<SyntaxValue> values;                             // insert_values
};

// The first statement of `text` (up to its ";"), bound against `engine`.
StatementPlan statementPlan(const std::string& text, DBEngine& engine);

struct StatementText {
  std::string text;         // from its first token to its ";" (or the end)
  std::size_t line = 1;     // the line it begins on, counted from 1
  std::size_t column = 0;   // the bytes before it on that line
};

// The statements of `text`, in order.
std::vector<StatementText> statementTexts(const std::string& text);
