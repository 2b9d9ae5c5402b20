#pragma once
// Which rows of a stored relation the condition of UPDATE or DELETE chose: a
// row is chosen when its values are among the rows that the condition keeps.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "language/Outcome.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

struct ChosenRows {
  Outcome outcome = Outcome::Done;
  std::vector<bool> flags;  // Done: one per row of the relation, true for a chosen row
};

// The rows of `stored` that `condition` chooses; writes the condition's
// messages. Not Done, so that nothing is changed, when the run halted, or
// (Refused) when a comparison of the condition tests no row (an unknown
// attribute or operator, an unquoted value): it would choose every row, so
// `statement` ("update" or "delete") refuses it with a message of its own.
ChosenRows chosenRows(const TokenList& condition, const Relation& stored, DBEngine& engine,
                      std::string_view statement);
