#pragma once
// Intersection of two union-compatible relations (the same column names in
// the same order), as a list: the rows of `left` that equal some row of
// `right`, in order, duplicates of left kept; left's columns, named "TEMP".
// Expected time linear in both. Relations that are not union-compatible are
// refused: the message, the statement abandoned, and the empty relation.

#include "engine/DBEngine.h"
#include "storage/Relation.h"

Relation intersectRows(const Relation& left, const Relation& right, DBEngine& engine);
