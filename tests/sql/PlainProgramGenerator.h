#pragma once
// Random programs of the plain language (relsh --seed) for the differential
// check of its SQL translation: tables whose rows repeat, every plain
// operator nested in every place its grammar allows, UPDATE, DELETE, CLOSE,
// SHOW, names used twice, and now and then a statement that relsh answers
// with a fallback, refuses or ends on.
//
// Column names carry their type (a, b INTEGER; c, d VARCHAR), so that most
// ordering comparisons are legal and most programs run to their end.

#include <random>
#include <string>
#include <vector>

#include "engine/DBEngine.h"

class PlainProgramGenerator {
 public:
  explicit PlainProgramGenerator(unsigned seed);

  // The next line for a program whose relations are now those of `engine`.
  std::string nextLine(const DBEngine& engine);

 private:
  std::string create();
  std::string insertRow(const Relation& target);
  std::string expression(const DBEngine& engine, int depth);
  std::string operand(const DBEngine& engine, int depth);
  std::string renameOperand(const DBEngine& engine, int depth);
  std::string condition(int comparisons);
  std::string value(bool integer);
  std::string update(const Relation& target);
  std::string relationName(const DBEngine& engine);

  int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T>
  const T& among(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
  }

  std::mt19937 random;
  int lineNumber = 0;
};
