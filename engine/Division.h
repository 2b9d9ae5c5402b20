#pragma once
// Relational division. Every column name of `right` must name a column of
// `left`; the result has left's other columns (in left's order, named "TEMP")
// and one row for each distinct value over them such that, for every row of
// `right`, that value combined with the row is a row of `left`. Rows come in
// the order of their first appearance in left. An empty right keeps every
// distinct value; when right names all of left's columns the result has no
// columns and so no rows.
//
// A column name of right that left lacks is refused: the message, the
// statement abandoned and the empty relation. Expected time linear in both.

#include "engine/DBEngine.h"
#include "storage/Relation.h"

Relation divideRows(const Relation& left, const Relation& right, DBEngine& engine);
