/*
 * Holds one constant row per relational operator and looks rows up by token or by operation,
 * scanning from the top. Rows are filled by position, and several neighbouring fields are strings,
 * so two swapped ones would still compile. Prefix forms carry precedence 0, below the loosest
 * infix level; among infix ones the higher number binds first, so R + S * T groups as R + ( S * T
 * ). The `using enum` lines let rows name enumerators bare, which requires that the three enums
 * share no enumerator name.
 */
#include "plan/OperatorTable.h"

#include <cctype>

namespace {
using enum PlanOp;
using enum OperatorShape;
using enum FormLists;

// The examples run on the sample relation Food (Breakfast, Lunch, Dinner):
// a test runs every one of them.
constexpr OperatorInfo kOperators[] = {
    {Select, "select", "σ", Prefix, Condition, 0, "select", "select ( condition ) R",
     "the rows of R for which the condition holds, in order",
     "select ( Lunch == \"Pizza\" || Dinner != \"Ribs\" ) Food"},
    {Project, "project", "π", Prefix, Names, 0, "project", "project ( a , b ) R",
     "the named columns of R, in the order named, every row kept",
     "project ( Dinner , Breakfast ) Food"},
    {Rename, "rename", "ρ", Prefix, Names, 0, "rename", "rename ( a , b ) R",
     "R with its columns renamed in order, one name a column",
     "rename ( morning , noon , evening ) Food"},
    {Group, "group", "γ", Prefix, NamesAndAggregates, 0, "group",
     "group ( a ) ( count * as n , sum b as s ) R",
     "one row per group of equal named columns, in order, with count, sum, min, max or avg",
     "group ( Dinner ) ( count * as n , max Lunch as last ) Food"},
    {Sort, "sort", "τ", Prefix, SortKeys, 0, "sort", "sort ( a desc , b ) R",
     "the rows of R ordered by the keys, desc for descending; ties keep their order",
     "sort ( Lunch desc ) Food"},
    {Distinct, "distinct", "δ", Prefix, None, 0, "distinct", "distinct R",
     "the rows of R with later duplicates removed", "distinct project ( Dinner ) Food"},
    {Product, "*", "×", Infix, None, 3, "product", "R * S",
     "every row of R beside every row of S, R's rows first",
     "project ( Breakfast ) Food * project ( Dinner ) Food"},
    {Join, "join", "⋈", Infix, OptionalCondition, 3, "join", "R join S, R join ( condition ) S",
     "pairs of rows that agree on the shared column names, or satisfy the condition",
     "Food join ( Breakfast == morning ) rename ( morning , noon , evening ) Food"},
    {LeftJoin, "leftjoin", "⟕", Infix, OptionalCondition, 3, "left join",
     "R leftjoin S, R leftjoin ( condition ) S",
     "as join, and each row of R that has no partner, with NULL in S's columns",
     "Food leftjoin rename ( Lunch , Supper ) project ( Lunch , Dinner ) select ( Lunch == \"Pizza\" ) Food"},
    {RightJoin, "rightjoin", "⟖", Infix, OptionalCondition, 3, "right join",
     "R rightjoin S, R rightjoin ( condition ) S",
     "as join, then each row of S that has no partner, with NULL in R's columns",
     "select ( Lunch == \"Pizza\" ) Food rightjoin rename ( Lunch , Supper ) project ( Lunch , Dinner ) Food"},
    {FullJoin, "fulljoin", "⟗", Infix, OptionalCondition, 3, "full join",
     "R fulljoin S, R fulljoin ( condition ) S",
     "as leftjoin, then each row of S that has no partner, with NULL in R's columns",
     "select ( Dinner != \"Ribs\" ) Food fulljoin rename ( Breakfast , Noon , Dinner ) select ( Dinner != \"Steak\" ) Food"},
    {Semijoin, "semijoin", "⋉", Infix, None, 3, "semijoin", "R semijoin S",
     "the rows of R that agree with some row of S on the shared column names",
     "Food semijoin select ( Lunch == \"Pizza\" ) Food"},
    {Antijoin, "antijoin", "▷", Infix, None, 3, "antijoin", "R antijoin S",
     "the rows of R that agree with no row of S on the shared column names",
     "Food antijoin select ( Lunch == \"Pizza\" ) Food"},
    {Divide, "divide", "÷", Infix, None, 3, "divide", "R divide S",
     "the values of R's other columns that stand in R with every row of S",
     "Food divide project ( Dinner ) Food"},
    {Intersect, "intersect", "∩", Infix, None, 2, "intersect", "R intersect S",
     "the rows of R that are also rows of S (the same columns)",
     "Food intersect select ( Dinner == \"Ribs\" ) Food"},
    {Union, "+", "∪", Infix, None, 1, "union", "R + S",
     "the rows of R, then the rows of S that R lacks (the same columns)",
     "select ( Lunch == \"Pizza\" ) Food + Food"},
    {Difference, "-", "−", Infix, None, 1, "difference", "R - S",
     "the rows of R that S lacks (the same columns)",
     "Food - select ( Lunch == \"Pizza\" ) Food"},
};

// Compares without regard to case by lowering the token alone, so the table's words must be in
// lower case: a row spelt "Join" would match no token at all.
bool sameWord(std::string_view token, std::string_view word) {
  // Equal lengths are settled first, which keeps token[i] in range below and stops "join" from
  // matching the start of a longer word.
  if (token.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // The cast matters because tolower is undefined for negative values other than EOF, and bytes
    // of a UTF-8 symbol can be negative as plain char.
    if (std::tolower(static_cast<unsigned char>(token[i])) != word[i]) return false;
  }
  return true;
}
}  // namespace

// The span views an array with static storage, so it and the views in its rows stay valid for the
// whole run.
std::span<const OperatorInfo> operatorTable() { return kOperators; }

// An empty token matches nothing, since no row has an empty word or symbol. The pointer leads into
// the static table, so callers neither free it nor worry about its lifetime.
const OperatorInfo* findOperator(std::string_view token) {
  for (const OperatorInfo& row : kOperators) {
    // The word ignores case but the symbol must match byte for byte: "SELECT" finds its row
    // through the word, while "σ" fails on length there and matches as a symbol.
    if (sameWord(token, row.word) || token == row.symbol) return &row;
  }
  return nullptr;
}

const OperatorInfo& operatorOf(PlanOp op) {
  for (const OperatorInfo& row : kOperators) {
    if (row.op == op) return row;
  }
  // Relation has no row and ends up here with the select row, so a caller must deal with leaves
  // before asking. The fallback is tied to position: putting another row first in the table
  // changes what it returns.
  return kOperators[0];
}
