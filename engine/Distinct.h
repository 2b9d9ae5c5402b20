#pragma once
// The rows of `relation` with every later duplicate of a row removed: first
// occurrences in order, all columns, under the relation's own name. Expected
// time linear in the relation; up to `threads` threads find the rows and copy
// them, with the same result for every count.

#include "storage/Relation.h"

Relation distinctRows(const Relation& relation, Workers threads = 1);
