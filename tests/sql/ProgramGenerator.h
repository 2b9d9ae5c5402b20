#pragma once
// Random relsh programs for the differential check of the SQL translation:
// tables whose rows repeat, every operator nested in every place the grammar
// allows, UPDATE, DELETE, CLOSE, SHOW, names used twice, and now and then a
// statement that relsh answers with a fallback, refuses or ends on.
//
// Column names carry their type (a, b INTEGER; c, d VARCHAR), so that most
// ordering comparisons are legal and most programs run to their end.

#include <random>
#include <string>
#include <vector>

#include "engine/DBEngine.h"

class ProgramGenerator {
 public:
  // `plainQuotes`: values hold no ' and no \ (for a dialect that escapes them
  // in its own way, run on an engine that does not). `extended`: the forms
  // of the extended language too.
  ProgramGenerator(unsigned seed, bool plainQuotes, bool extended);

  // The next line for a program whose relations are now those of `engine`.
  std::string nextLine(const DBEngine& engine);

 private:
  std::string create();
  std::string insertRow(const Relation& target);
  std::string expression(const DBEngine& engine, int depth);
  std::string extendedForm(const DBEngine& engine, int depth);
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
  bool plainQuotes;
  bool extended;
  int lineNumber = 0;
};
