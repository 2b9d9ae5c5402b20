#pragma once
// The condition evaluator's internal face. `condition` (Parser.h) is
// evaluateCondition; UPDATE and DELETE may use keptRows to learn which rows of
// a stored relation a condition keeps without building the filtered copy.
//
// A condition is a chain of comparisons joined by "&&" and "||", grouped to
// the right: in `p && q || r`, q and r are both tested on the rows that p
// kept, and the two results are united. It is evaluated with a loop and a
// stack of pending left sides, so a chain of any length costs no recursion.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

struct KeptRows {
  // Indices into the relation, in the order of the result. A union keeps its
  // first side's rows and appends the other side's rows whose values are not
  // there yet, so a row whose values equal a kept row's may be left out.
  std::vector<std::uint32_t> rows;
  bool united = false;  // an "||" united two sides: the result is named "TEMP"
  // The token of the first comparison that tested no row (see untestedPart), if any.
  std::string untested;
};

// The rows of `relation` that satisfy the condition `tokens`, writing the
// condition's messages. Nullopt when the run halted: an ordering comparison on
// an attribute that is not INTEGER (fatal), or a condition that ends before a
// comparison is complete or with a connective ("Syntax error!", abandoned).
std::optional<KeptRows> keptRows(const TokenList& tokens, const Relation& relation,
                                 DBEngine& engine);

// The relation for those rows: `relation`'s attributes holding the kept rows
// (copied on up to `workers` threads), named as `relation`, or "TEMP" after a
// union.
Relation selectedRows(const Relation& relation, const KeptRows& kept, Workers workers);

// keptRows and selectedRows; the empty relation "TEMP" when the run halted.
Relation evaluateCondition(const TokenList& tokens, const Relation& relation, DBEngine& engine);
