#pragma once
// Which rows of a stored relation the condition of UPDATE or DELETE chose: a
// row is chosen when its values are among the rows that the condition keeps.

#include <optional>
#include <vector>

#include "engine/DBEngine.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

// One flag per row of `stored`, true for a chosen row; writes the condition's
// messages. Nullopt when the run halted, so that nothing is changed.
std::optional<std::vector<bool>> chosenRows(const TokenList& condition, const Relation& stored,
                                            DBEngine& engine);
