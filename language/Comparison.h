#pragma once
// One comparison of a condition: left operand, operator, right operand.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "storage/Relation.h"

enum class RightOperand {
  Attribute,  // an attribute of the relation
  Literal,    // a token that begins with a double quote
  None,       // neither: the comparison removes no rows and ends the condition
};

struct Comparison {
  std::string_view left;  // an attribute name, if the relation has it
  std::string_view op;    // "==", "!=", ">=", "<=", ">", "<", or any other token
  std::string_view right; // the right operand's token
  RightOperand rightKind = RightOperand::None;
  int rightIndex = -1;       // the attribute operand's index
  std::string_view literal;  // the literal operand's value, quotes removed
};

// The rows a comparison tests: every row of the relation, or some of them.
struct TestedRows {
  const std::vector<std::uint32_t>* list = nullptr;  // null: rows 0 .. count - 1
  std::size_t count = 0;
  std::size_t size() const { return list != nullptr ? list->size() : count; }
  std::uint32_t operator[](std::size_t index) const {
    return list != nullptr ? (*list)[index] : static_cast<std::uint32_t>(index);
  }
};

// The rows among `rows` (indices into `relation`) for which `comparison`
// holds, in order; runs of rows are tested on the engine's threads. A left operand that names no attribute writes the lookup
// message and removes no rows. An ordering operator on an attribute (left, or
// right) that is not of type INTEGER, or on a missing left attribute, writes
// the type message, halts the run with status 1 and gives nullopt. An
// ordering comparison holds only when both values begin with a 32-bit
// integer (see leadingInteger).
std::optional<std::vector<std::uint32_t>> filterRows(const Comparison& comparison,
                                                     const Relation& relation,
                                                     TestedRows rows, DBEngine& engine);

// The first token of `comparison` that keeps it from testing any row, or ""
// when it tests rows: a left operand that names no attribute of `relation`,
// an operator that is none of the six, or a right operand that is neither an
// attribute nor a literal. Such a comparison removes no rows.
std::string_view untestedPart(const Comparison& comparison, const Relation& relation);

// The integer at the start of `text`: optional white space, an optional sign
// and at least one decimal digit, up to the first other character ("12abc" is
// 12). Nullopt without digits or outside the signed 32-bit range.
std::optional<std::int32_t> leadingInteger(std::string_view text);
