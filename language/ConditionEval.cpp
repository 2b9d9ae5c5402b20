// Conditions. The chain is read whole first, then evaluated left to right:
// an "&&" narrows the rows the rest of the chain is tested on, and an "||"
// sets its left side aside until the rest of the chain has its value, which
// is then united with it, innermost first. That is the right grouping of the
// connectives without one recursion per connective.
#include "language/ConditionDiagnostics.h"
#include "language/ConditionEval.h"


#include "engine/MemoryLimit.h"
#include "engine/RowIndex.h"
#include "language/Abandon.h"
#include "language/Comparison.h"
#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace {
enum class Connective { And, Or, End };

struct ChainLink {
  Comparison comparison;
  Connective next = Connective::End;
};

// comparison -> left operator ( attribute | literal | other token )
// The right operand is an attribute when the relation has one of that name,
// else a literal when it begins with a double quote; any other token is left
// in place, and so ends the chain.
Comparison readComparison(TokenList& tokens, const Relation& relation) {
  Comparison comparison;
  comparison.left = tokens[0];
  comparison.op = tokens[1];
  std::string_view right = tokens[2];
  comparison.right = right;
  tokens.pop_front();
  tokens.pop_front();
  comparison.rightIndex = relation.attributeIndex(right);
  if (comparison.rightIndex >= 0) {
    comparison.rightKind = RightOperand::Attribute;
  } else if (isQuoted(right)) {
    comparison.rightKind = RightOperand::Literal;
    comparison.literal = literalValue(right);
  } else {
    return comparison;
  }
  tokens.pop_front();
  return comparison;
}

Connective connectiveOf(const TokenList& tokens) {
  if (nextIs(tokens, "&&")) return Connective::And;
  if (nextIs(tokens, "||")) return Connective::Or;
  return Connective::End;
}

// condition -> comparison [ ( "&&" | "||" ) condition ]
// Tokens after the chain's end are ignored. A comparison of fewer than three
// tokens, or a connective with nothing behind it, abandons the statement.
std::optional<std::vector<ChainLink>> readChain(TokenList tokens, const Relation& relation,
                                                DBEngine& engine) {
  std::vector<ChainLink> chain;
  while (true) {
    if (tokens.size() < 3) {
      diagnoseShortComparison(tokens, engine);
      abandonStatement(engine, msg::kSyntaxError);
      return std::nullopt;
    }
    ChainLink link{readComparison(tokens, relation)};
    if (link.comparison.rightKind != RightOperand::None) link.next = connectiveOf(tokens);
    chain.push_back(link);
    if (link.next == Connective::End) {
      if (link.comparison.rightKind != RightOperand::None) warnOfConditionRest(tokens, engine);
      return chain;
    }
    tokens.pop_front();
  }
}

// The rows of `first`, then those of `second` whose values are not among
// them yet: the union of two sides of one relation, as setUnion unites them.
std::vector<std::uint32_t> unite(const Relation& relation, std::vector<std::uint32_t> first,
                                 const std::vector<std::uint32_t>& second, Workers threads) {
  std::vector<std::uint32_t> added =
      positionsOfNewRows(RowSequence(relation, first), RowSequence(relation, second), threads);
  for (std::uint32_t position : added) first.push_back(second[position]);
  return first;
}

}  // namespace

std::optional<KeptRows> keptRows(const TokenList& tokens, const Relation& relation,
                                 DBEngine& engine) {
  std::optional<std::vector<ChainLink>> chain = readChain(tokens, relation, engine);
  if (!chain) return std::nullopt;
  // Every row until an "&&" narrows them: no list of all rows is made.
  std::optional<std::vector<std::uint32_t>> tested;
  std::vector<std::vector<std::uint32_t>> pendingLeftSides;
  KeptRows result;
  for (const ChainLink& link : *chain) {
    if (result.untested.empty()) result.untested = untestedPart(link.comparison, relation);
    std::optional<std::vector<std::uint32_t>> filtered =
        filterRows(link.comparison, relation,
                   TestedRows{tested ? &*tested : nullptr, static_cast<std::size_t>(relation.getRowCount())}, engine);
    if (!filtered) return std::nullopt;
    std::vector<std::uint32_t> kept = std::move(*filtered);
    if (link.next == Connective::And) tested = std::move(kept);
    if (link.next == Connective::Or) pendingLeftSides.push_back(std::move(kept));
    if (link.next == Connective::End) result.rows = std::move(kept);
  }
  if (pendingLeftSides.empty()) return result;
  for (auto side = pendingLeftSides.rbegin(); side != pendingLeftSides.rend(); ++side) {
    result.rows = unite(relation, std::move(*side), result.rows, engine.workers());
  }
  result.united = true;
  return result;
}

Relation selectedRows(const Relation& relation, const KeptRows& kept, Workers workers) {
  return relation.withRows(kept.united ? kTempName : relation.getTableName(), kept.rows, workers);
}

Relation evaluateCondition(const TokenList& tokens, const Relation& relation, DBEngine& engine) {
  // The result is at most the relation again; the rows kept and their hashes
  // take a few words a row.
  std::size_t workBytes = static_cast<std::size_t>(relation.getRowCount()) * 4 * sizeof(std::uint64_t);
  if (refuseBeyondMemory(relationBytes(relation) + workBytes, engine)) return Relation(kTempName);
  std::optional<KeptRows> kept = keptRows(tokens, relation, engine);
  if (!kept) return Relation(kTempName);
  Relation selected = selectedRows(relation, *kept, engine.workers());
  if (refuseFailedAllocation(selected, engine)) return Relation(kTempName);
  return selected;
}

Relation condition(TokenList tokens, Relation& relation, DBEngine& engine) {
  return evaluateCondition(tokens, relation, engine);
}
