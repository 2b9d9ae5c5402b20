#pragma once
// How an operator of the extended language refuses its operands: it writes
// `message`, reports it as an error diagnostic (for the line as a whole),
// abandons the running statement (so nothing is stored, and the run goes on)
// and yields the empty relation "TEMP", which no caller uses.

#include <string_view>

#include "engine/DBEngine.h"
#include "storage/Relation.h"

Relation refuseOperands(std::string_view message, DBEngine& engine);
