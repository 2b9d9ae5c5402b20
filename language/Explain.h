#pragma once
// EXPLAIN: an expression's tree as it was evaluated, one node a line.

#include <ostream>
#include <vector>

#include "engine/DBEngine.h"
#include "language/ExpressionEval.h"
#include "language/ExpressionTree.h"
#include "language/TokenList.h"

// Writes `tree` to `out`, one node a line in the order written, indented two
// blanks per level: the operator and its arguments, then the node's columns,
// "rows N" and, for a node that applied an operator, the time it took with
// its children. `reports` are evaluateTree's for this tree; a node without
// one shows no figures.
void printExplanation(const ExpressionNode& tree, const std::vector<NodeReport>& reports,
                      std::ostream& out);

// Reads and evaluates the expression `tokens` (which end with ";") as SHOW
// would, writing the same messages, and prints its tree to standard output.
// Nothing is stored or logged: a rename in place is undone, and a halt is
// cleared again unless the exit policy ended the process. A list that does
// not end with ";" gets the dispatcher's message.
void explainExpression(const TokenList& tokens, DBEngine& engine);
