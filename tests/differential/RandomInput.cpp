/*
 * Builds one script of random statement lines, mixing well-formed, malformed and oversized ones.
 * The script is a prelude that creates and fills relations, then 4 to 19 statements, then four
 * closing SHOW lines. Each statement takes its query from a recursive expression, whose operands
 * and lists go one level deeper until the depth is used up. Every choice comes from the caller's
 * engine, so one draw more or less shifts all that follows for a given seed.
 */
#include "RandomInput.h"

#include <sstream>

namespace {
class Generator {
 public:
  explicit Generator(std::mt19937_64& random) : random(random) {}

  std::vector<std::string> input() {
    std::vector<std::string> lines = prelude();
    int statements = 4 + below(16);
    for (int i = 0; i < statements; ++i) lines.push_back(statement());
    for (const char* name : {"A", "B", "Q", "R"}) lines.push_back(std::string("SHOW ") + name + " ;");
    return lines;
  }

 private:
  std::mt19937_64& random;

  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  // A repeated entry weighs more: {"A", "B", "C", "A"} gives A half the time. The reference points
  // into the caller's temporary array, so the result must be copied within the same full
  // expression.
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) { return items[below(static_cast<int>(N))]; }

  std::vector<std::string> prelude() {
    std::vector<std::string> lines;
    // Each table is left to chance, so later lines also meet relations that were never created.
    if (chance(70)) lines.push_back("CREATE TABLE A ( k INTEGER , v VARCHAR(8) ) ;");
    if (chance(70)) lines.push_back("CREATE TABLE B ( k INTEGER , v VARCHAR(8) ) ;");
    if (chance(50)) lines.push_back("CREATE TABLE C ( x VARCHAR(4) , k INTEGER , y VARCHAR(4) ) ;");
    if (chance(30)) lines.push_back("CREATE TABLE E ( k INTEGER , v VARCHAR(8) ) ;");
    int rows = below(8);
    for (int i = 0; i < rows; ++i) {
      const char* target = pick({"A", "B", "C", "A"});
      // Only -1 to 3, so that keys repeat within and across the tables.
      std::string value = std::to_string(below(5) - 1);
      if (target[0] == 'C') {
        lines.push_back("INSERT INTO C VALUES FROM ( \"" + value + "\" , " + value + " , \"q\" ) ;");
      } else {
        lines.push_back(std::string("INSERT INTO ") + target + " VALUES FROM ( " + value +
                        " , \"" + pick({"one", "two", "1", "x y"}) + "\" ) ;");
      }
    }
    // Tries to bind names that are also syntax; name() draws the same three, so a later "(" or "+"
    // may be either.
    if (chance(15)) lines.push_back("( <- A ;");
    if (chance(15)) lines.push_back("select <- B ;");
    if (chance(10)) lines.push_back("+ <- A ;");
    if (chance(20)) lines.push_back("A <- B ;");
    return lines;
  }

  std::string name() {
    return pick({"A", "B", "C", "E", "Nope", "(", "select", "+", "A", "B", ")", ";"});
  }

  std::string attribute() { return pick({"k", "v", "x", "y", "a", "zz", ",", "k", "v"}); }

  std::string comparison() {
    std::string left = attribute();
    std::string op = pick({"==", "!=", "<", ">", "<=", ">=", "=", "~"});
    std::string right = pick({"k", "v", "x", "\"1\"", "\"one\"", "2", "word", "\"-1\"", "\""});
    return left + " " + op + " " + right;
  }

  std::string condition() {
    std::string text = comparison();
    while (chance(35)) text += std::string(" ") + pick({"&&", "||", "&&", "||", "and"}) + " " + comparison();
    if (chance(5)) text += " &&";
    // Replaces the whole condition, a dangling "&&" included, with a lone attribute.
    if (chance(5)) text = attribute();
    return text;
  }

  std::string nameList(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && chance(50)) text += ", ";
      text += attribute() + " ";
    }
    return text;
  }

  std::string closing() { return chance(92) ? " )" : ""; }

  // Only the bracketed form recurses, and with depth - 1, so the mutual recursion with
  // expression() ends: at depth 0 a plain name is all that is left.
  std::string operand(int depth) {
    if (depth <= 0 || chance(45)) return name();
    if (chance(4)) return pick({"", ")", "( (", "project", "rename ( k ,"});
    return "( " + expression(depth - 1) + closing();
  }

  std::string listForm(const char* word, int depth) {
    std::string text = word;
    if (chance(6)) return text + " " + operand(depth);  // no "(": empty or fatal
    text += " ( ";
    // The first letter tells select, which takes a condition, from project and rename, which take
    // 0 to 3 names.
    text += word[0] == 's' ? condition() : nameList(below(4));
    if (chance(94)) text += " )";
    return text + " " + operand(depth);
  }

  std::string expression(int depth) {
    int kind = below(10);
    if (kind < 2) return name();
    if (kind < 4) return name() + " " + pick({"+", "-", "*", "+", "-", "intersect"}) + " " + operand(depth);
    // This bracket gets no closing one of its own, unlike those operand() opens.
    if (kind < 5) return "( " + name() + " " + pick({"+", "-", "*", "/"}) + " " + operand(depth);
    if (kind < 7) return listForm("select", depth);
    if (kind < 8) return listForm("project", depth);
    if (kind < 9) return listForm("rename", depth);
    return pick({"", "(", "Nope + A", "A + Nope", "( Nope + A", "select A", "( A +", "A +", "( ( A"});
  }

  // Nesting near and past the bound, or one very long line.
  std::string huge() {
    int depth = 990 + below(20);
    std::ostringstream text;
    switch (below(4)) {
      case 0:
        for (int i = 0; i < depth; ++i) text << "A + ( ";
        text << "A";
        break;
      case 1:
        for (int i = 0; i < depth; ++i) text << "rename ( k v ) ( ";
        text << "B";
        break;
      case 2:
        for (int i = 0; i < depth; ++i) text << "select ( k == k ) ( ";
        text << "A";
        break;
      default:
        text << "select ( ";
        // Length without nesting: 20000 terms of 12 characters make a line of some 240000.
        for (int i = 0; i < 20000; ++i) text << "k >= \"0\" && ";
        text << "k == k ) A";
    }
    return text.str();
  }

  std::string statement() {
    // Drawn before the form is chosen, so forms that ignore it, such as DELETE, still use up its
    // draws.
    std::string expressionText = chance(3) ? huge() : expression(below(5));
    std::string end = chance(96) ? " ;" : "";
    switch (below(14)) {
      case 0: case 1: case 2: case 3:
        return std::string(pick({"Q", "R", "A", "("})) + " <- " + expressionText + end;
      case 4: case 5: case 6:
        return "SHOW " + expressionText + end;
      case 7:
        return std::string("INSERT INTO ") + pick({"A", "B", "Nope"}) + " VALUES FROM RELATION " +
               expressionText + end;
      case 8:
        return std::string("DELETE FROM ") + pick({"A", "B"}) + " WHERE ( " + condition() + " ) ;";
      case 9:
        return std::string("UPDATE ") + pick({"A", "B"}) + " SET ( k = 1 ) WHERE ( " + condition() +
               " ) ;";
      case 10:
        return std::string(pick({"SAVE", "OPEN", "CLOSE"})) + " " + pick({"A", "B", "Q"}) + " ;";
      case 11:
        return "Q <- " + expressionText + " " + pick({"+ A", "- B", "junk", ")"}) + end;
      case 12:
        return std::string(pick({"EXIT ;", "garbage here ;", "SHOW ;", "Q <- ;"}));
      default:
        return "SHOW " + expressionText + " ;";
    }
  }
};
}  // namespace

std::vector<std::string> randomInput(std::mt19937_64& random) { return Generator(random).input(); }
