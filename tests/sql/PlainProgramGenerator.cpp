/*
 * Writes a random program of the plain language one line at a time, drawing each choice from one
 * seeded generator. nextLine picks the kind of statement by weight and hands over to a helper that
 * returns text; expressions nest through expression, operand and renameOperand, which pass on a
 * smaller depth until a bare relation name ends the nesting. Table names and insert columns come
 * from the engine passed in, so the caller must have run the earlier lines on it before asking for
 * the next. The generator and the line counter are the only state kept between calls.
 */
#include "tests/sql/PlainProgramGenerator.h"

namespace {
const std::vector<std::string> kTableNames = {"R", "S", "T", "U"};
const std::vector<std::string> kResultNames = {"R", "S", "T", "V", "W", "X", "Y"};
const std::vector<std::string> kColumns = {"a", "b", "c", "d"};
const std::vector<std::string> kIntegerValues = {"1",  "2",   "07",          "7",   "-3",
                                                 "12abc", "x", "2147483648", "+5", "-2147483648",
                                                 "0",  "1"};
const std::vector<std::string> kTextValues = {"x", "y", "7", "07", "", "12abc", "-0", "x"};
const std::vector<std::string> kQuotedTextValues = {"it's", "back\\slash"};
const std::vector<std::string> kOperators = {"==", "==", "!=", "<", ">", "<=", ">="};

bool isIntegerName(const std::string& column) { return column == "a" || column == "b"; }
}  // namespace

PlainProgramGenerator::PlainProgramGenerator(unsigned seed) : random(seed) {}

std::string PlainProgramGenerator::create() {
  std::string line = "CREATE TABLE " + among(kTableNames) + " (";
  // A mask from 1 to 15 chooses at least one of the four columns: mask 5 takes bits 1 and 4, so it
  // gives "( a INTEGER , c VARCHAR(8) )".
  int mask = 1 + pick(15);
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if ((mask & (1 << i)) == 0) continue;
    line += " " + kColumns[i] + (isIntegerName(kColumns[i]) ? " INTEGER" : " VARCHAR(8)") + " ,";
  }
  // Each column ended in a comma; the last one becomes the closing parenthesis.
  line.back() = ')';
  if (chance(30)) line += " PRIMARY KEY ( a )";
  return line + " ;";
}

// Integers go out unquoted, and some in the list are not plain numbers; texts are put in quotes as
// they stand, without escaping.
std::string PlainProgramGenerator::value(bool integer) {
  if (integer) return among(kIntegerValues);
  std::string text = among(kTextValues);
  if (chance(10)) text = among(kQuotedTextValues);
  return "\"" + text + "\"";
}

std::string PlainProgramGenerator::insertRow(const Relation& target) {
  std::string line = "INSERT INTO " + target.getTableName() + " VALUES FROM (";
  // One value per column, in the order of the target's columns, of the type the engine holds for
  // it rather than the type its name suggests.
  for (const Attribute& column : target.getAttributes()) {
    bool integer = column.getType() == "INTEGER";
    if (chance(1)) integer = !integer;  // a fatal type error, now and then
    line += " " + value(integer) + " ,";
  }
  // A target without columns leaves the line ending in "(", which has to stay.
  if (line.back() == ',') line.pop_back();
  return line + " ) ;";
}

std::string PlainProgramGenerator::relationName(const DBEngine& engine) {
  const std::vector<Relation>& relations = engine.catalogue();
  // The test for an empty catalogue comes first because among cannot choose from an empty list:
  // pick(0) would ask for the range 0 to -1.
  if (relations.empty() || chance(4)) return among(kResultNames);  // perhaps not stored
  return among(relations).getTableName();
}

std::string PlainProgramGenerator::condition(int comparisons) {
  std::string column = among(kColumns);
  std::string op = among(kOperators);
  bool ordering = op != "==" && op != "!=";
  // An ordering test on a text column is moved to a or b in 97 of 100 cases, which leaves a few
  // illegal ones in the programs.
  if (ordering && !isIntegerName(column) && !chance(3)) column = chance(50) ? "a" : "b";
  std::string right;
  if (chance(25)) {
    right = among(kColumns);
    if (ordering && !isIntegerName(right)) right = "b";
  } else {
    // The constant is quoted text even beside an integer column.
    right = value(false);
    if (chance(2)) right = "7";  // unquoted: tests no row
  }
  std::string text = column + " " + op + " " + right;
  if (comparisons <= 1) return text;
  // Further comparisons are chained without parentheses, so how && and || group is left to the
  // reader of the line.
  return text + (chance(50) ? " && " : " || ") + condition(comparisons - 1);
}

// operand -> N | "(" N [ op operand ]   (after this "(" relsh reads a name)
std::string PlainProgramGenerator::operand(const DBEngine& engine, int depth) {
  // Depth drops by one for each parenthesis, so depth 2 allows at most "( R + ( S - T ) )".
  if (depth <= 0 || chance(50)) return relationName(engine);
  std::string inner = relationName(engine);
  if (chance(70)) inner += " " + among<std::string>({"+", "-", "*", "+", "-"}) + " " +
                           operand(engine, depth - 1);
  return "( " + inner + " )";
}

// The operand of rename may be any expression in parentheses.
std::string PlainProgramGenerator::renameOperand(const DBEngine& engine, int depth) {
  if (depth <= 0 || chance(40)) return relationName(engine);
  return "( " + expression(engine, depth - 1) + " )";
}

std::string PlainProgramGenerator::expression(const DBEngine& engine, int depth) {
  // At depth 0 pick(1) can only give 0, which lands in the default case, a bare name; this ends
  // the recursion.
  switch (pick(depth > 0 ? 6 : 1)) {
    case 1:
      return relationName(engine) + " " + among<std::string>({"+", "-", "*"}) + " " +
             operand(engine, depth - 1);
    case 2:
      return "select ( " + condition(1 + pick(3)) + " ) " + operand(engine, depth - 1);
    case 3: {
      std::string names = among(kColumns);
      for (int more = pick(3); more > 0; --more) names += (chance(50) ? " , " : " ") + among(kColumns);
      return "project ( " + names + " ) " + operand(engine, depth - 1);
    }
    case 4: {
      // As many names as a stored relation has columns, mostly; new names or
      // the typed ones (which may make an ordering comparison illegal later).
      std::string renamed = renameOperand(engine, depth - 1);
      // The lookup can succeed only when the operand is a bare name; for an expression in
      // parentheses the number of names is 1 to 3 by chance.
      const Relation* stored = engine.findRelation(renamed);
      int count = stored != nullptr && !chance(3) ? stored->getSize() : 1 + pick(3);
      std::string names;
      for (int i = 0; i < count; ++i) {
        names += (i ? " , " : "") + among<std::string>({"e", "f", "g", "a", "c"});
      }
      return "rename ( " + names + " ) " + renamed;
    }
    case 5:
      return relationName(engine) + " " + among<std::string>({"+", "-", "*"}) + " " +
             relationName(engine);
    default:
      return relationName(engine);
  }
}

std::string PlainProgramGenerator::update(const Relation& target) {
  std::string line = "UPDATE " + target.getTableName() + " SET (";
  for (int count = 1 + pick(2); count > 0; --count) {
    std::string column = among(kColumns);
    // The type follows the column's name, except that a text column gets an integer value in 3 of
    // 100 cases.
    line += " " + column + " = " + value(isIntegerName(column) || chance(3)) + " ,";
  }
  line.back() = ')';
  if (chance(80)) line += " WHERE ( " + condition(1 + pick(2)) + " )";
  return line + " ;";
}

std::string PlainProgramGenerator::nextLine(const DBEngine& engine) {
  ++lineNumber;
  const std::vector<Relation>& relations = engine.catalogue();
  // The first two lines create tables, and so does any later line while fewer than two relations
  // are stored; among below therefore has something to choose from.
  if (relations.size() < 2 || lineNumber <= 2) return create();
  const Relation& target = among(relations);
  // The bounds are cumulative: 35 to 54 is an assignment, 20 in 100. Row inserts take the first 35
  // and the last 6, so 41 in 100.
  int kind = pick(100);
  if (kind < 35) return insertRow(target);
  if (kind < 55) return among(kResultNames) + " <- " + expression(engine, 1 + pick(3)) + " ;";
  if (kind < 63) return "SHOW " + expression(engine, 1 + pick(3)) + " ;";
  if (kind < 70) return "INSERT INTO " + target.getTableName() + " VALUES FROM RELATION " +
                        expression(engine, 1 + pick(2)) + " ;";
  if (kind < 78) return update(target);
  if (kind < 85) {
    std::string line = "DELETE FROM " + target.getTableName();
    if (chance(85)) line += " WHERE ( " + condition(1 + pick(2)) + " )";
    return line + " ;";
  }
  if (kind < 89) return "CLOSE " + relationName(engine) + " ;";
  if (kind < 93) return create();
  if (kind < 94) return "SHOW " + target.getTableName();  // no ";"
  return insertRow(target);
}
