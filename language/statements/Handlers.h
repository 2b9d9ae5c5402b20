#pragma once
// The statement handlers' internal face. Each reads its statement from the
// front of `tokens` (the keyword removed; a query whole), leaves there the
// tokens it did not consume, and says how the statement ended; par_line
// records that on the engine. The handlers of Parser.h (createCMD, ...) are
// these with the outcome left out.

#include "engine/DBEngine.h"
#include "language/Outcome.h"
#include "language/TokenList.h"

Outcome createStatement(TokenList& tokens, DBEngine& engine);
Outcome insertStatement(TokenList& tokens, DBEngine& engine);
Outcome updateStatement(TokenList& tokens, DBEngine& engine);
Outcome deleteStatement(TokenList& tokens, DBEngine& engine);
Outcome showStatement(TokenList& tokens, DBEngine& engine);
Outcome exitStatement(TokenList& tokens, DBEngine& engine);
Outcome openStatement(TokenList& tokens, DBEngine& engine);
Outcome saveStatement(TokenList& tokens, DBEngine& engine);
Outcome closeStatement(TokenList& tokens, DBEngine& engine);
Outcome queryStatement(TokenList& tokens, DBEngine& engine);
