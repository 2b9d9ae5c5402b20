#pragma once
// The value of an expression while it is evaluated: either a stored relation,
// borrowed from the catalogue without a copy, or a relation the evaluator
// computed and owns. A borrowed operand is valid while the catalogue neither
// gains nor loses a relation, which no expression does while it is evaluated.

#include <optional>
#include <utility>

#include "storage/Relation.h"

class Operand {
 public:
  static Operand borrow(const Relation& stored) { return Operand(&stored); }
  static Operand own(Relation computed) { return Operand(std::move(computed)); }
  // The empty relation: "TEMP", no attributes, no rows.
  static Operand empty() { return own(Relation(kTempName)); }

  const Relation& get() const { return owned ? *owned : *borrowed; }
  bool isBorrowed() const { return !owned; }
  // The operand as a relation of its own: moved out when owned, copied once
  // when borrowed.
  Relation release() && { return owned ? std::move(*owned) : *borrowed; }
  // A relation the caller may change: a borrowed operand is copied first, so
  // the stored relation never changes through it.
  Relation& mutableCopy() {
    if (!owned) owned.emplace(*borrowed);
    return *owned;
  }

 private:
  explicit Operand(const Relation* stored) : borrowed(stored) {}
  explicit Operand(Relation computed) : owned(std::move(computed)) {}

  const Relation* borrowed = nullptr;
  std::optional<Relation> owned;
};
