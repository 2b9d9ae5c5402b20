#pragma once
// .sql STATEMENT: prints the SQL that does what STATEMENT would do to the
// session's relations (relsh --to-sql's translation of that one line, with
// the session's relations as tables that exist). Nothing runs.

#include "language/TokenList.h"
#include "engine/DBEngine.h"

void sqlCommand(const TokenList& arguments, DBEngine& engine);
