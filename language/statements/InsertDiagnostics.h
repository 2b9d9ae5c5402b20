#pragma once
// What INSERT INTO reports on the diagnostics channel beside its plain
// messages. Call only when engine.diagnosing() is true.

#include <span>
#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

// The first of `tokens` is a value of the wrong kind for column `index` of
// `target` (the plain message is written): what to write instead.
void diagnoseWrongKind(const Relation& target, std::size_t index, const TokenList& tokens, DBEngine& engine);
// `tokens` (after the name) do not begin with VALUES FROM.
void diagnoseValuesFrom(const TokenList& tokens, DBEngine& engine);
// The literal row ran out of tokens before every column had a value, or
// has more values than `target` has columns (`at` is the first extra one).
void diagnoseRanOut(const Relation& target, std::size_t valuesRead, const TokenList& rest, DBEngine& engine);
void diagnoseTooManyValues(const Relation& target, Token at, DBEngine& engine);
// A literal row about to be added: a key that repeats an earlier row's, a
// value longer than its column's size. `values` view the statement's tokens.
void warnOfRowProblems(const Relation& target, std::span<const std::string_view> values, DBEngine& engine);
// False when warnOfRowProblems has nothing to say of the row: no string
// value has more bytes than its column's size, and `target` has no key or
// the key watch tells at once that the row's key is new (and records the
// row, which the caller adds next, as warnOfRowProblems would). Inline, as a
// load asks it of every row.
inline bool mayWarnOfRow(const Relation& target, std::span<const std::string_view> values, DBEngine& engine) {
  const std::vector<Attribute>& columns = target.getAttributes();
  bool keyed = false;
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const Attribute& column = columns[index];
    keyed = keyed || column.isKey();
    if (!column.isInteger() && values[index].size() > static_cast<std::size_t>(column.getTypeSize())) return true;
  }
  if (!keyed) return false;
  DiagnosticContext& place = engine.diagnosticContext();
  if (!place.keyWatch.takesNewKey(target, values, place.edits)) return true;
  place.keyWatch.lookAhead(place.aheadText);
  return false;
}
// A source whose rows do not fit `target`: no row is added.
void diagnoseSourceWidth(const Relation& target, const Relation& source, Token at, DBEngine& engine);
