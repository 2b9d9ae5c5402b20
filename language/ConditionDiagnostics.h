#pragma once
// What conditions report on the diagnostics channel (Diagnose.h) beside the
// plain messages: comparisons that test nothing, and why.

#include "engine/DBEngine.h"
#include "language/Comparison.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

// A comparison about to be tested on `relation`: a column it lacks, an
// operator that is none of the six, a right operand that is neither a column
// nor a quoted value. Call only when diagnosing.
void diagnoseComparison(const Comparison& comparison, const Relation& relation, bool unknownOperator,
                        DBEngine& engine);
// An ordering operator on a column that is not INTEGER (the plain message
// follows). Call only when diagnosing.
void diagnoseOrdering(const Comparison& comparison, const Relation& relation, DBEngine& engine);
// Fewer than three tokens where a comparison must stand.
void diagnoseShortComparison(const TokenList& tokens, DBEngine& engine);
// Tokens left after a complete comparison that no && or || follows.
void warnOfConditionRest(const TokenList& rest, DBEngine& engine);
