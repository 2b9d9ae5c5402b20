#pragma once
// Which rows of a stored relation the condition of UPDATE or DELETE chose: a
// row is chosen when its values are among the rows that the condition keeps.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

// One flag per row of `stored`, true for a chosen row; writes the condition's
// messages. Nullopt, so that nothing is changed, when the run halted, or when
// a comparison of the condition tests no row (an unknown attribute or
// operator, an unquoted value): it would choose every row, so `statement`
// ("update" or "delete") refuses it with a message of its own.
std::optional<std::vector<bool>> chosenRows(const TokenList& condition, const Relation& stored,
                                            DBEngine& engine, std::string_view statement);
