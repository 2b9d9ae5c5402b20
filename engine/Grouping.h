#pragma once
// Grouping with aggregates: one row per distinct value of the named columns,
// in order of first appearance, holding those columns and then one column per
// aggregate, in the order given. Without names there is one group, the whole
// relation (one row, also when the relation has no rows). The result is named
// "TEMP"; the operand is never changed.
//
// Aggregates over a group's rows:
//   count *            the number of rows (INTEGER)
//   count c            the number of rows whose c is not NULL (INTEGER)
//   sum c              the sum of an INTEGER column (INTEGER), of a
//                      DECIMAL(p,s) column (DECIMAL(18,s))
//   avg c              the mean of an INTEGER or DECIMAL(p,s) column, as a
//                      DECIMAL(18,s+4) (at most 18), rounded half away from 0
//   min c, max c       the least or greatest cell, with c's type: INTEGER and
//                      DECIMAL columns compare as numbers, any other in byte
//                      order; the first such cell as it is stored
// Every aggregate but count skips NULL cells and gives NULL where no cell is
// left. INTEGER cells are read by readIntegerCell.
//
// Refused, with the message, the statement abandoned and the empty relation:
// a name or an aggregate's column that the relation lacks; sum or avg of a
// column that is not INTEGER or DECIMAL; two result columns of one name; an
// INTEGER cell that sum, avg, min or max cannot read; a sum beyond the signed
// 64-bit range, a DECIMAL sum or mean beyond 18 digits.
// Expected time linear in the relation.

#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "storage/Relation.h"

enum class AggregateFunction { CountRows, Count, Sum, Min, Max, Avg };

struct Aggregate {
  AggregateFunction function;
  std::string column;  // the column aggregated; empty for count *
  std::string name;    // the result column's name
};

// The word that names `function` in the language ("count", "sum", ...).
std::string_view aggregateWord(AggregateFunction function);

Relation groupRows(const Relation& relation, const std::vector<std::string>& names,
                   const std::vector<Aggregate>& aggregates, DBEngine& engine);
