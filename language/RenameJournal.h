#pragma once
// A rename form on a stored relation renames the catalogue's relation itself.
// When the statement then fails, it must leave that relation as it was: the
// rename form records the old column names here first, and parse puts them
// back for a line that halted. Entries belong to the line that made them.

#include <cstddef>

#include "engine/DBEngine.h"
#include "storage/Relation.h"

// Records the column names of `stored`, a relation in the catalogue.
void recordRename(DBEngine& engine, const Relation& stored);

// Puts back the column names recorded since the journal held `mark` entries,
// newest first.
void undoRenamesSince(DBEngine& engine, std::size_t mark);

// Forgets the entries recorded since the journal held `mark` entries.
void dropRenamesSince(DBEngine& engine, std::size_t mark);
