#pragma once
// The rows of `relation` with every later duplicate of a row removed: first
// occurrences in order, all columns, under the relation's own name. Expected
// time linear in the relation.

#include "storage/Relation.h"

Relation distinctRows(const Relation& relation);
