#pragma once
// SQL names for relsh's relations and columns. relsh takes any token as a
// name and tells names apart by case; SQL identifiers are written unquoted
// here (Spark reads "a" as a string), so each name becomes a plain
// identifier: letters, digits and "_", not a reserved word, not one of the
// translator's own names, and distinct, ignoring case, from every other name
// of its set.

#include <string>
#include <string_view>
#include <unordered_set>

// The names already given in one scope (the tables of the script, or the
// columns of one table), compared without regard to case.
class SqlNameSet {
 public:
  // An identifier for `wanted` that no name of the set has, ignoring case,
  // and that is then part of the set: `wanted` itself when it is a plain,
  // unreserved identifier, else a spelling of it in plain characters; a
  // suffix _2, _3, ... tells it from names taken already.
  std::string claim(std::string_view wanted);
  // Makes `name` free again (a dropped table).
  void release(std::string_view name);

 private:
  std::unordered_set<std::string> taken;  // lower case
};

// True when `word`, in any case, is a word that some SQL engine reserves or
// that the translator uses for names of its own (ord, w1, w2, ...).
bool isReservedName(std::string_view word);
