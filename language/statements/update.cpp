// UPDATE: reads the assignments and the WHERE clause, evaluates the
// condition over the first stored relation of the name, and only then, when
// the whole statement was sound and every assignment fits its column, gives
// the chosen rows their new values. Each changed column is rebuilt once.

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MemoryLimit.h"
#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/Tokens.h"
#include "language/statements/ColumnRebuild.h"
#include "language/statements/RowSelection.h"
#include "language/statements/WhereClause.h"
#include "language/LanguageMessages.h"

namespace {

struct Assignment {
  PAttribute column;  // only its name is used
  std::string value;  // the value token as written
  bool hasValue = false;
};

// assignment -> name "=" value [ "," ]
// Without "=" the assignment has no value, and the token found in its place
// is read next. False when the list ends inside the assignment.
bool readAssignment(TokenList& tokens, std::vector<Assignment>& assignments, DBEngine& engine) {
  Assignment assignment;
  Token column = tokens.front();
  assignment.column.setPAttributeName(take(tokens));
  if (tokens.empty()) return false;
  if (nextIs(tokens, "=")) {
    tokens.pop_front();
    if (tokens.empty()) return false;
    assignment.value = take(tokens);
    assignment.hasValue = true;
  } else {
    std::cout << msg::kSyntaxError2;
    if (engine.diagnosing()) reportError(engine, tokens.front(), msg::expectedAfter("=", column, tokens.front()));
  }
  if (nextIs(tokens, ",")) tokens.pop_front();
  assignments.push_back(std::move(assignment));
  return true;
}

// set-clause -> SET [ "(" assignment ... ")" ]
// False, after "Syntax error!", when the list is not closed before the end.
bool readSetClause(TokenList& tokens, std::vector<Assignment>& assignments, DBEngine& engine) {
  tokens.pop_front();  // "SET"
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) diagnoseMissingWord(tokens, "( after SET", engine);
    return true;
  }
  tokens.pop_front();
  while (!nextIs(tokens, ")")) {
    if (tokens.empty() || !readAssignment(tokens, assignments, engine)) {
      std::cout << msg::kSyntaxError;
      diagnoseAtEnd(engine, tokens, msg::kSetListNotClosed);
      return false;
    }
  }
  tokens.pop_front();
  return true;
}

// The line that refuses `assignment` for `target`, or "" when it fits: the
// column must exist, an INTEGER column takes an unquoted value and every
// other column a quoted one.
std::string refusal(const Relation& target, const Assignment& assignment) {
  std::string name = assignment.column.getPAttribute();
  int index = target.attributeIndex(name);
  if (index < 0) return msg::updateNoColumn(name);
  bool integer = target.getAttributes()[static_cast<std::size_t>(index)].isInteger();
  if (integer && isQuoted(assignment.value)) return msg::updateNeedsUnquoted(name);
  if (!integer && !isQuoted(assignment.value)) return msg::updateNeedsQuoted(name);
  return {};
}

// Gives the flagged rows their values; of several assignments to one column
// the last wins, so each changed column is rebuilt once. Every assignment
// has passed `refusal`.
bool assign(Relation& target, const std::vector<Assignment>& assignments,
            const std::vector<bool>& flags) {
  std::vector<std::optional<std::string_view>> finalValues(target.getAttributes().size());
  for (const Assignment& assignment : assignments) {
    auto index = static_cast<std::size_t>(target.attributeIndex(assignment.column.getPAttribute()));
    bool integer = target.getAttributes()[index].isInteger();
    finalValues[index] =
        integer ? std::string_view(assignment.value) : literalValue(assignment.value);
  }
  std::vector<CellAssignment> changes;
  for (std::size_t index = 0; index < finalValues.size(); ++index) {
    if (finalValues[index]) changes.push_back({index, *finalValues[index]});
  }
  return assignCells(target, flags, changes);
}

bool allHaveValues(const std::vector<Assignment>& assignments) {
  for (const Assignment& assignment : assignments) {
    if (!assignment.hasValue) return false;
  }
  return true;
}

// Checks every assignment, then changes the chosen rows of `target`.
Outcome applyUpdate(Relation& target, const std::vector<Assignment>& assignments,
                    const WhereClause& where, const ChosenRows& chosen, DBEngine& engine) {
  for (const Assignment& assignment : assignments) {
    if (std::string line = refusal(target, assignment); !line.empty()) {
      sayAndReport(engine, line, "");
      return Outcome::Refused;
    }
  }
  std::vector<bool> flags =
      where.form == WhereClause::Form::EveryRow
          ? std::vector<bool>(static_cast<std::size_t>(target.getRowCount()), true)
          : chosen.flags;
  if (std::find(flags.begin(), flags.end(), true) == flags.end()) return Outcome::Done;
  if (assign(target, assignments, flags)) return Outcome::Done;
  refuseOutOfMemory(engine);
  return Outcome::Abandoned;
}

}  // namespace

// UPDATE name set-clause where-clause
// An unknown name is reported first, by the lookup; the statement is still
// read (its condition over the lookup's fallback), but changes nothing.
Outcome updateStatement(TokenList& tokens, DBEngine& engine) {
  if (tokens.empty()) {
    diagnoseAtEnd(engine, tokens, msg::needsName("UPDATE"));
    return refuse(msg::kSyntaxError);
  }
  Token nameToken = tokens.front();
  std::string name = take(tokens);
  bool known = engine.isRelation(name);
  Relation& searched = engine.getTableFromName(nameToken);
  if (!nextIs(tokens, "SET")) {
    if (engine.diagnosing()) diagnoseMissingWord(tokens, "SET", engine);
    return refuse(tokens.empty() ? msg::kSyntaxError : msg::kSyntaxError1);
  }
  std::vector<Assignment> assignments;
  if (!readSetClause(tokens, assignments, engine)) return Outcome::Refused;
  WhereClause where = readWhereClause(tokens, engine);
  ChosenRows chosen;
  if (where.form == WhereClause::Form::Condition) {
    chosen = chosenRows(where.condition, searched, engine, "update");
    if (chosen.outcome != Outcome::Done) return chosen.outcome;
  }
  bool sound =
      where.form == WhereClause::Form::EveryRow || where.form == WhereClause::Form::Condition;
  if (!known || !sound || !allHaveValues(assignments)) return Outcome::Refused;
  return applyUpdate(*engine.findRelation(name), assignments, where, chosen, engine);
}
