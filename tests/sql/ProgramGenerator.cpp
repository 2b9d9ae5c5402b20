/*
 * Builds random programs in chunks, each in two spellings at once: a compact text with varied
 * case, symbols, gaps and comments, and a canonical one with full parentheses. next copies the
 * engine's catalogue into stored, statement turns it into tokens that carry both spellings, and
 * render joins them once for each. Expressions grow by recursion and carry their columns along, so
 * that an outer operator can name columns its operand really has. The engine passed to next must
 * already have run the earlier chunks, or names and kinds will not fit. All choices come from one
 * seeded generator, so adding, dropping or moving a draw changes every program after it.
 */
#include "tests/sql/ProgramGenerator.h"

#include <algorithm>
#include <cctype>

namespace {
const std::vector<std::string> kTableNames = {"R", "S", "T", "U"};
const std::vector<std::string> kResultNames = {"R", "S", "V", "W", "X", "Y"};
// Each column name has one kind wherever a table declares it, so that
// natural joins and set operators meet columns of one kind.
const std::vector<std::string> kColumns = {"a", "b", "c", "d", "p"};
// Names are drawn from here with repetition, and a and c are also table columns, so a rename can
// give one relation two columns of the same name.
const std::vector<std::string> kRenames = {"a", "c", "e", "f", "g"};
// Holds both ends of the signed 64-bit range; kSmallIntegers is the same list without them, for
// the places where large numbers are not wanted.
const std::vector<std::string> kIntegers = {"1", "2", "7", "0", "-3", "1", "+5", "007", "-0",
                                            "9223372036854775807", "-9223372036854775808"};
const std::vector<std::string> kSmallIntegers = {"1", "2", "7", "0", "-3", "1", "+5", "007", "-0"};
const std::vector<std::string> kTexts = {"x", "y", "x y", "x\"y", "", "7", "a  b", "Ann Lee",
                                         "--", ";", "(", "x", "\xc3\xa9", "B"};
// DECIMAL(6,2) values, one with a place too many (refused in a row, exact
// in a condition) and one of more digits than the column holds.
const std::vector<std::string> kDecimals = {"1.5", "-0.25", "2", "0", "12.30", "-3.1", "1.50",
                                            "0.125", "9999.99", "-0.0", "+7.05", "123456.7"};
// Kept apart from kTexts because value leaves them out when plainQuotes is set.
const std::vector<std::string> kQuotingTexts = {"it's", "back\\slash"};
const std::vector<std::string> kComparisons = {"==", "==", "!=", "<", ">", "<=", ">="};

ProgramGenerator::Kind kindOfName(const std::string& column) {
  if (column == "a" || column == "b") return ProgramGenerator::Kind::Integer;
  return column == "p" ? ProgramGenerator::Kind::Decimal : ProgramGenerator::Kind::Text;
}

// Whether an INTEGER column holds a number beyond 10^12 either way.
bool holdsWide(const Attribute& column) {
  if (!column.isInteger()) return false;
  for (int row = 0; row < column.getSize(); ++row) {
    CellText cell = column.cell(row);
    // The length of the text decides, sign included: 1000000000000 has 13 characters and counts as
    // wide, 999999999999 has 12 and does not.
    if (cell.size() > 12 && cell != std::string_view("\0", 1)) return true;
  }
  return false;
}

// Goes by the stored column's type, not by its name as kindOfName does: after an assignment from a
// rename, a column called c may hold integers.
ProgramGenerator::Kind kindOf(const Attribute& column) {
  if (column.isInteger()) return ProgramGenerator::Kind::Integer;
  return column.isDecimal() ? ProgramGenerator::Kind::Decimal : ProgramGenerator::Kind::Text;
}

// The tokens that stand alone: a blank beside one of them may be left out.
bool standsAlone(const std::string& token) {
  static const std::vector<std::string> symbols = {"(", ")", ",", ";", "<-", "==", "!=", "<=", ">=",
                                                   "<", ">", "&&", "||", "+", "-", "*", "="};
  if (std::find(symbols.begin(), symbols.end(), token) != symbols.end()) return true;
  // The operator symbols outside ASCII, such as σ or ⋈, start with a byte of 0x80 or more in
  // UTF-8. They need no blank to part them from a word.
  return !token.empty() && static_cast<unsigned char>(token.front()) >= 0x80 && token.front() != '"';
}

// Whether two tokens may touch: one stands alone, and together they read as
// the same two tokens ("-" before "-" would open a comment).
bool mayTouch(const std::string& left, const std::string& right) {
  // Two words, such as SHOW and R, would run together into one, so at least one side must be a
  // symbol.
  if (!standsAlone(left) && !standsAlone(right)) return false;
  if (left == "-" && !right.empty() && right.front() == '-') return false;
  return true;
}

// A quote inside the text is doubled: x"y is written "x""y".
std::string quoted(const std::string& value) {
  std::string text = "\"";
  for (char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

// The kinds of columns by name: the first column of each name.
bool hasName(const std::vector<ProgramGenerator::Column>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(), [&](const auto& column) { return column.name == name; });
}

// Keeps the order of first appearance, so the columns a, c, a give a, c. Callers choose from this
// list so that a repeated name is not favoured.
std::vector<std::string> distinctNames(const std::vector<ProgramGenerator::Column>& columns) {
  std::vector<std::string> names;
  for (const auto& column : columns) {
    if (std::find(names.begin(), names.end(), column.name) == names.end()) names.push_back(column.name);
  }
  return names;
}

int countOf(const std::vector<ProgramGenerator::Column>& columns, const std::string& name) {
  return static_cast<int>(std::count_if(columns.begin(), columns.end(), [&](const auto& c) { return c.name == name; }));
}

// Tightness of the infix operators (the lower, the looser).
int precedenceOf(const std::string& word) {
  // These numbers are compared with Expression::level. Joins, "*" and divide share 3; relation
  // names and prefix forms have level 4 and so bind tighter than any infix operator.
  if (word == "+" || word == "-") return 1;
  if (word == "intersect") return 2;
  return 3;
}
}  // namespace

// One seed gives the same program again only if next is also called with engines in the same
// states, because the catalogue steers the draws.
ProgramGenerator::ProgramGenerator(unsigned seed, bool plainQuotes) : random(seed), plainQuotes(plainQuotes) {}

ProgramGenerator::Token ProgramGenerator::keyword(const std::string& word) {
  std::string text = word;
  // Of ten cases, two write the word in lower case, one capitalises it and seven leave it as
  // passed. The canonical spelling is the word as passed in each case.
  int casing = pick(10);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (casing < 2) text[i] = static_cast<char>(std::tolower(c));
    if (casing == 2) text[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return {text, word};
}

// One time in ten the symbol stands in the compact text, while the canonical spelling keeps the
// word: "⋈" in one is "join" in the other.
ProgramGenerator::Token ProgramGenerator::operatorWord(const std::string& word, const std::string& symbol) {
  if (chance(10)) return {symbol, word};
  Token token = keyword(word);
  token.canonical = word;
  // This overrides the case that keyword chose, since operator words are passed in lower case and
  // would otherwise not appear in capitals.
  if (chance(20)) {
    for (char& c : token.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return token;
}

// A literal is spelled alike in both forms. The flag wide matters only for integers, where it
// admits the ends of the 64-bit range; orNull puts NULL in the value's place in 12 of 100 cases.
ProgramGenerator::Token ProgramGenerator::value(Kind kind, bool orNull, bool wide) {
  if (orNull && chance(12)) return keyword("NULL");
  if (kind != Kind::Text) {
    std::string digits = among(kind == Kind::Decimal ? kDecimals : wide ? kIntegers : kSmallIntegers);
    return {digits, digits};
  }
  std::string text = among(kTexts);
  if (!plainQuotes && chance(8)) text = among(kQuotingTexts);
  return {quoted(text), quoted(text)};
}

ProgramGenerator::Tokens ProgramGenerator::nameList(const std::vector<std::string>& names) {
  // An empty list of names still yields "( )", which a group without keys relies on.
  Tokens tokens{{"(", "("}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) tokens.push_back({",", ","});
    tokens.push_back({names[i], names[i]});
  }
  tokens.push_back({")", ")"});
  return tokens;
}

// The expression as a term: in parentheses unless it is one already, and
// always in the canonical spelling.
ProgramGenerator::Tokens ProgramGenerator::asTerm(const Expression& expression) {
  // A level below 4 means an infix expression, which a prefix operator may not take bare. When the
  // parentheses are not needed, the compact text of their tokens is empty and render skips it,
  // while the canonical spelling still shows them.
  bool parenthesise = expression.level < 4 || chance(10);
  Tokens tokens;
  tokens.push_back({parenthesise ? "(" : "", "("});
  tokens.insert(tokens.end(), expression.tokens.begin(), expression.tokens.end());
  tokens.push_back({parenthesise ? ")" : "", ")"});
  return tokens;
}

std::string ProgramGenerator::render(const Tokens& tokens, bool canonical) {
  std::string text;
  std::string last;
  for (const Token& token : tokens) {
    const std::string& word = canonical ? token.canonical : token.text;
    // An empty spelling means that the token exists only in the other form. Skipping it before
    // last is updated makes mayTouch compare the words that really end up side by side.
    if (word.empty()) continue;
    if (!text.empty()) {
      // Drawn for the canonical spelling too, though unused there. In the compact one, a draw
      // below 40 leaves no gap if the words may touch; if they may not, it falls through to the
      // blank.
      int gap = pick(100);
      if (canonical) {
        text += ' ';
      } else if (gap < 40 && mayTouch(last, word)) {
      } else if (gap < 88) {
        text += ' ';
      } else if (gap < 94) {
        text += '\n';
      } else if (gap < 97) {
        text += "\t ";
      } else {
        // The line break belongs to the comment: without it the rest of the statement would be
        // commented out. The lone quote shows whether a reader wrongly starts a text inside a
        // comment.
        text += " -- a comment; with a \" quote\n";
      }
    }
    text += word;
    last = word;
  }
  return text;
}

// Draws one test by weight: of 100, 3 compare two constants, 8 test for null, 14 compare two
// columns, 2 mix kinds, 1 names an unknown column and the rest compare a column with a constant.
// Without columns only constants are possible. Some tokens leave with an empty canonical spelling,
// which condition fills in.
ProgramGenerator::Tokens ProgramGenerator::comparison(const std::vector<Column>& columns) {
  int kind = pick(100);
  if (kind < 3 || columns.empty()) {  // constants on both sides
    Kind both = chance(50) ? Kind::Text : (chance(50) ? Kind::Integer : Kind::Decimal);
    Kind other = both == Kind::Text ? Kind::Text : (chance(50) ? Kind::Integer : Kind::Decimal);
    return {value(both), {among(kComparisons), ""}, value(other)};
  }
  const Column& left = among(columns);
  if (kind < 11) {
    Tokens test = {{left.name, left.name}, keyword("is")};
    if (chance(50)) test.push_back(keyword("not"));
    test.push_back(keyword("null"));
    return test;
  }
  std::string op = among(kComparisons);
  // A number compares with an integer or a decimal, whatever its column's kind.
  Token right = value(left.numeric() ? (chance(50) ? Kind::Integer : Kind::Decimal) : Kind::Text);
  if (kind < 25) {
    std::vector<Column> same;
    for (const Column& column : columns) {
      if (column.numeric() == left.numeric()) same.push_back(column);
    }
    // The list cannot be empty, because the left column itself passes the test above; a column may
    // thus be compared with itself.
    right = {among(same).name, ""};
  } else if (kind < 27) {
    right = value(left.numeric() ? Kind::Text : Kind::Integer);  // two kinds: relsh refuses the statement
  } else if (kind < 28) {
    right = {"cat", ""};  // names no column
  }
  if (right.canonical.empty()) right.canonical = right.text;
  Tokens tokens = {{left.name, left.name}, {op, op}, right};
  // Only the operands change places, not the operator: a < 7 becomes 7 < a, which is another test
  // but equally valid.
  if (chance(15)) std::swap(tokens[0], tokens[2]);
  return tokens;
}

// condition := conjunction { || conjunction }, && binding tighter. The
// canonical spelling puts every && and || in parentheses; the compact one
// only where the grammar needs them, and now and then elsewhere.
ProgramGenerator::Tokens ProgramGenerator::condition(const std::vector<Column>& columns, int comparisons,
                                                     bool& compound) {
  // The flag compound tells the caller whether the result is an && or ||, so that it can decide
  // about parentheses; a single comparison never needs them.
  if (comparisons <= 1) {
    compound = false;
    Tokens tokens = comparison(columns);
    for (Token& token : tokens) {
      // Without this the operator would vanish from the canonical text, since render skips empty
      // spellings.
      if (token.canonical.empty()) token.canonical = token.text;
    }
    if (chance(8)) {
      tokens.insert(tokens.begin(), {"(", "("});
      tokens.push_back({")", ")"});
    }
    return tokens;
  }
  // Both sides get at least one comparison, so the recursion ends: with 4, the left gets 1 to 3
  // and the right the remainder.
  int leftCount = 1 + pick(comparisons - 1);
  bool leftCompound = false;
  bool rightCompound = false;
  Tokens left = condition(columns, leftCount, leftCompound);
  Tokens right = condition(columns, comparisons - leftCount, rightCompound);
  bool both = chance(50);
  std::string connective = both ? "&&" : "||";
  Tokens tokens{{"", "("}};
  // An || inside an && needs its parentheses, as does any right side.
  auto add = [&](Tokens side, bool sideCompound, bool isRight) {
    // With a || b on the left, && forces parentheses. With a && b on the left of ||, they are left
    // out except in 15 of 100 cases. A compound right side gets them under either connective.
    bool needs = sideCompound && (both || isRight || chance(15));
    // The canonical spelling stays empty here because a compound side already brings its own pair
    // of canonical parentheses.
    tokens.push_back({needs ? "(" : "", needs ? "" : ""});
    tokens.insert(tokens.end(), side.begin(), side.end());
    tokens.push_back({needs ? ")" : "", ""});
  };
  add(left, leftCompound, false);
  tokens.push_back({connective, connective});
  add(right, rightCompound, true);
  tokens.push_back({"", ")"});
  compound = true;
  return tokens;
}

ProgramGenerator::Expression ProgramGenerator::leaf() {
  // With nothing stored yet, a name without known columns stands in. The callers must therefore
  // cope with an empty column list.
  if (stored.empty()) return {{{"R", "R"}}, {}, 4};
  if (chance(3)) return {{{"Nope", "Nope"}}, {}, 4};  // names no relation
  return among(stored);
}

// Builds the operand first, since the argument list may only use the operand's columns, and
// appends it last, after that list. Each case must also set form.columns to what the operator
// yields, because the enclosing operators choose their names from it.
ProgramGenerator::Expression ProgramGenerator::prefixForm(int depth) {
  Expression operand = expression(depth - 1);
  Expression form;
  form.level = 4;
  const std::vector<Column>& columns = operand.columns;
  std::vector<std::string> names = distinctNames(columns);
  int kind = pick(6);
  // Without known columns there is no name to select, project, sort or group by, so distinct is
  // used, which takes none.
  if (columns.empty()) kind = 5;
  switch (kind) {
    case 0: {
      bool compound = false;
      form.tokens = {operatorWord("select", "σ"), {"(", "("}};
      Tokens test = condition(columns, 1 + pick(4), compound);
      form.tokens.insert(form.tokens.end(), test.begin(), test.end());
      form.tokens.push_back({")", ")"});
      form.columns = columns;
      break;
    }
    case 1: {
      std::vector<std::string> chosen;
      for (const std::string& name : names) {
        if (chance(55)) chosen.push_back(name);
      }
      if (chosen.empty()) chosen.push_back(among(names));
      // The shuffle uses the seeded generator too, which keeps the program repeatable; the order
      // of the names becomes the order of the result's columns.
      std::shuffle(chosen.begin(), chosen.end(), random);
      form.tokens = {operatorWord("project", "π")};
      Tokens list = nameList(chosen);
      form.tokens.insert(form.tokens.end(), list.begin(), list.end());
      // A name that occurs twice in the operand brings both of its columns: projecting a from a,
      // c, a is recorded as a, a.
      for (const std::string& name : chosen) {
        for (const Column& column : columns) {
          if (column.name == name) form.columns.push_back(column);
        }
      }
      break;
    }
    case 2: {
      std::vector<std::string> renamed;
      for (std::size_t i = 0; i < columns.size(); ++i) renamed.push_back(among(kRenames));
      if (chance(3)) renamed.push_back("h");  // one name too many
      form.tokens = {operatorWord("rename", "ρ")};
      Tokens list = nameList(renamed);
      form.tokens.insert(form.tokens.end(), list.begin(), list.end());
      // Kinds and width go by position, since only the names change. A surplus name "h" leaves no
      // column here.
      for (std::size_t i = 0; i < columns.size(); ++i) form.columns.push_back({renamed[i], columns[i].kind, columns[i].wide});
      break;
    }
    case 3: {
      form.tokens = {operatorWord("sort", "τ"), {"(", "("}};
      int keys = 1 + pick(2);
      for (int i = 0; i < keys; ++i) {
        if (i > 0) form.tokens.push_back({",", ","});
        form.tokens.push_back({among(names), ""});
        form.tokens.back().canonical = form.tokens.back().text;
        if (chance(40)) form.tokens.push_back(keyword("DESC"));
        if (chance(5)) form.tokens.push_back(keyword("ASC"));
      }
      form.tokens.push_back({")", ")"});
      form.columns = columns;
      break;
    }
    case 4: {
      std::vector<std::string> keys;
      for (const std::string& name : names) {
        // At most two keys, and possibly none, which makes the whole operand one group.
        if (chance(35) && keys.size() < 2) keys.push_back(name);
      }
      form.tokens = {operatorWord("group", "γ")};
      Tokens list = nameList(keys);
      form.tokens.insert(form.tokens.end(), list.begin(), list.end());
      for (const std::string& key : keys) {
        for (const Column& column : columns) {
          // Unlike project, a grouping key brings only the first column of its name.
          if (column.name == key) {
            form.columns.push_back(column);
            break;
          }
        }
      }

      // count * is in each group's list, so the list is never empty; the other aggregates are
      // added by chance, each under a name of its own.
      form.tokens.push_back({"(", "("});
      form.tokens.push_back(keyword("count"));
      form.tokens.push_back({"*", "*"});
      form.tokens.push_back(keyword("as"));
      form.tokens.push_back({"k", "k"});
      form.columns.push_back({"k", Kind::Integer});
      if (chance(40)) {
        std::string counted = among(names);
        form.tokens.insert(form.tokens.end(), {{",", ","}, keyword("count"), {counted, counted}, keyword("as"), {"n", "n"}});
        form.columns.push_back({"n", Kind::Integer});
      }
      // The kind of a name is that of its first column, which the aggregate reads.
      auto column = [&](const std::string& name) -> const Column& {
        return *std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == name; });
      };
      auto kindOfColumn = [&](const std::string& name) { return column(name).kind; };
      if (chance(60)) {
        std::string name = among(names);
        form.tokens.insert(form.tokens.end(), {{",", ","}, keyword(chance(50) ? "min" : "max"),
                                               {name, name}, keyword("as"), {"m", "m"}});
        // The smallest or largest value is one of the column's own, so it keeps both kind and
        // width.
        form.columns.push_back({"m", kindOfColumn(name), column(name).wide});
      }
      // Sums and means of the numbers that stay small.
      std::vector<std::string> summable;
      for (const std::string& name : names) {
        // Wide columns are left out because two values of 9223372036854775807 already add up to
        // more than 64 bits hold.
        if (kindOfColumn(name) != Kind::Text && !column(name).wide) summable.push_back(name);
      }
      if (!summable.empty() && chance(50)) {
        std::string name = among(summable);
        form.tokens.insert(form.tokens.end(), {{",", ","}, keyword("sum"), {name, name}, keyword("as"), {"s", "s"}});
        form.columns.push_back({"s", kindOfColumn(name)});
      }
      if (!summable.empty() && chance(40)) {
        std::string name = among(summable);
        form.tokens.insert(form.tokens.end(), {{",", ","}, keyword("avg"), {name, name}, keyword("as"), {"v", "v"}});
        // A mean is recorded as a decimal even when the column holds integers.
        form.columns.push_back({"v", Kind::Decimal});
      }
      form.tokens.push_back({")", ")"});
      break;
    }
    default:
      form.tokens = {operatorWord("distinct", "δ")};
      form.columns = columns;
      break;
  }
  Tokens term = asTerm(operand);
  form.tokens.insert(form.tokens.end(), term.begin(), term.end());
  return form;
}

// Finds a right side for "+", "-" or intersect: an expression whose columns have the same names in
// the same order as those of like. It tries a stored relation that fits as it is, a projection or
// a rename of a stored one; when the chosen way finds nothing, it falls through to like itself,
// filtered or made distinct, which always fits.
ProgramGenerator::Expression ProgramGenerator::compatible(const Expression& like, int depth) {
  std::vector<std::string> names;
  for (const Column& column : like.columns) names.push_back(column.name);
  int kind = pick(5);
  if (kind == 0) {
    for (const Expression& relation : stored) {
      std::vector<std::string> theirs;
      for (const Column& column : relation.columns) theirs.push_back(column.name);
      if (theirs == names) return relation;
    }
  }
  // A projection finds columns by name, so it cannot rebuild a list in which one name occurs
  // twice.
  bool repeats = distinctNames(like.columns).size() != names.size();
  if (kind == 1 && !repeats && !names.empty()) {
    std::vector<const Expression*> holders;
    for (const Expression& relation : stored) {
      bool holds = std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        // Exactly one column must bear the name: with two, the projection would yield a column too
        // many.
        return countOf(relation.columns, name) == 1;
      });
      if (holds) holders.push_back(&relation);
    }
    if (!holders.empty()) {
      Expression projected;
      projected.tokens = {operatorWord("project", "π")};
      Tokens list = nameList(names);
      projected.tokens.insert(projected.tokens.end(), list.begin(), list.end());
      // A copy, because it may be wrapped in a select below while the stored relation has to stay
      // as it is.
      Expression source = *holders[static_cast<std::size_t>(pick(static_cast<int>(holders.size())))];
      if (depth > 0 && chance(50)) {
        bool compound = false;
        Tokens test = condition(source.columns, 1 + pick(2), compound);
        Expression selected;
        selected.tokens = {operatorWord("select", "σ"), {"(", "("}};
        selected.tokens.insert(selected.tokens.end(), test.begin(), test.end());
        selected.tokens.push_back({")", ")"});
        Tokens term = asTerm(source);
        selected.tokens.insert(selected.tokens.end(), term.begin(), term.end());
        selected.columns = source.columns;
        source = selected;
      }
      Tokens term = asTerm(source);
      projected.tokens.insert(projected.tokens.end(), term.begin(), term.end());
      projected.columns = like.columns;
      for (Column& column : projected.columns) {
        // A column is wide if either side may bring large numbers, so that a later sum over the
        // combined rows leaves it out.
        for (const Column& from : source.columns) column.wide |= from.name == column.name && from.wide;
      }
      return projected;
    }
  }
  if (kind == 2) {
    for (const Expression& relation : stored) {
      if (relation.columns.size() != names.size() || names.empty()) continue;
      // Columns of two kinds under one name: the translation refuses a union
      // of them, so they are rare.
      bool sameKinds = true;
      // Compared by position, since the rename gives the columns the names of like in order.
      for (std::size_t i = 0; i < names.size(); ++i) sameKinds &= relation.columns[i].kind == like.columns[i].kind;
      if (!sameKinds && !chance(2)) continue;
      Expression renamed;
      renamed.tokens = {operatorWord("rename", "ρ")};
      Tokens list = nameList(names);
      renamed.tokens.insert(renamed.tokens.end(), list.begin(), list.end());
      Tokens term = asTerm(relation);
      renamed.tokens.insert(renamed.tokens.end(), term.begin(), term.end());
      renamed.columns = like.columns;
      for (std::size_t i = 0; i < names.size(); ++i) renamed.columns[i].wide |= relation.columns[i].wide;
      return renamed;
    }
  }
  // The same expression again, filtered: its rows overlap the other side's.
  Expression again;
  // A select needs a column to test; without one, distinct gives an expression with the same
  // columns.
  if (!like.columns.empty() && chance(70)) {
    bool compound = false;
    Tokens test = condition(like.columns, 1 + pick(3), compound);
    again.tokens = {operatorWord("select", "σ"), {"(", "("}};
    again.tokens.insert(again.tokens.end(), test.begin(), test.end());
    again.tokens.push_back({")", ")"});
  } else {
    again.tokens = {operatorWord("distinct", "δ")};
  }
  Tokens term = asTerm(like);
  again.tokens.insert(again.tokens.end(), term.begin(), term.end());
  again.columns = like.columns;
  return again;
}

// A divisor: some of the dividend's columns, from a relation that has them.
ProgramGenerator::Expression ProgramGenerator::divisor(const Expression& dividend) {
  std::vector<std::string> names = distinctNames(dividend.columns);
  std::vector<std::string> chosen;
  for (const std::string& name : names) {
    if (chance(40)) chosen.push_back(name);
  }
  // At least one column is chosen whenever the dividend has any.
  if (chosen.empty() && !names.empty()) chosen.push_back(among(names));
  Expression like;
  for (const std::string& name : chosen) {
    for (const Column& column : dividend.columns) {
      if (column.name == name) {
        like.columns.push_back(column);
        break;
      }
    }
  }
  Expression projected;
  projected.tokens = {operatorWord("project", "π")};
  Tokens list = nameList(chosen);
  projected.tokens.insert(projected.tokens.end(), list.begin(), list.end());
  bool compound = false;
  // The divisor's rows are taken from the dividend itself, in 70 of 100 cases through a filter, so
  // that its values occur on both sides of the division.
  Expression source = dividend;
  if (!dividend.columns.empty() && chance(70)) {
    Tokens test = condition(dividend.columns, 1 + pick(2), compound);
    source.tokens = {operatorWord("select", "σ"), {"(", "("}};
    source.tokens.insert(source.tokens.end(), test.begin(), test.end());
    source.tokens.push_back({")", ")"});
    Tokens term = asTerm(dividend);
    source.tokens.insert(source.tokens.end(), term.begin(), term.end());
    // The copy still had the dividend's level. A select is a term of its own, so without this line
    // a select over an infix dividend would always get parentheses.
    source.level = 4;
  }
  Tokens term = asTerm(source);
  projected.tokens.insert(projected.tokens.end(), term.begin(), term.end());
  projected.columns = like.columns;
  return projected;
}

ProgramGenerator::Expression ProgramGenerator::infix(int depth) {
  // Pairs listed twice are drawn twice as often: join, "+" and "-" each have 2 chances in 14, the
  // others 1.
  static const std::vector<std::pair<std::string, std::string>> operators = {
      {"*", "×"},         {"join", "⋈"},   {"join", "⋈"},  {"semijoin", "⋉"}, {"antijoin", "▷"},
      {"divide", "÷"},    {"intersect", "∩"}, {"+", "∪"},   {"+", "∪"},         {"-", "−"}, {"-", "−"},
      {"leftjoin", "⟕"},  {"rightjoin", "⟖"}, {"fulljoin", "⟗"}};
  const auto& [word, symbol] = among(operators);
  return infixOf(word, symbol, depth);
}

// A separate entry for statement, which asks for an outer join at the top of a quarter of its SHOW
// statements, more often than infix would give one.
ProgramGenerator::Expression ProgramGenerator::outerJoin(int depth) {
  static const std::vector<std::pair<std::string, std::string>> operators = {
      {"leftjoin", "⟕"}, {"rightjoin", "⟖"}, {"fulljoin", "⟗"}};
  const auto& [word, symbol] = among(operators);
  return infixOf(word, symbol, depth);
}

// Builds both operands, works out the result's columns by the rules of the operator and then sets
// the parentheses by tightness. The left side has to come first, because a set operator or a
// division shapes its right side after it.
ProgramGenerator::Expression ProgramGenerator::infixOf(const std::string& word, const std::string& symbol,
                                                       int depth) {
  int precedence = precedenceOf(word);
  Expression left = expression(depth - 1);
  Expression right;
  Tokens joinCondition;
  std::vector<Column> columns;
  if (word == "+" || word == "-" || word == "intersect") {
    // Set operators need matching columns on both sides; an independent expression would seldom
    // have them.
    right = compatible(left, depth - 1);
    columns = left.columns;
    for (std::size_t i = 0; i < columns.size() && i < right.columns.size(); ++i) columns[i].wide |= right.columns[i].wide;
  } else if (word == "divide") {
    right = divisor(left);
    for (const Column& column : left.columns) {
      // A quotient keeps the dividend's columns that the divisor lacks: a, c, p divided by c
      // leaves a, p.
      if (!hasName(right.columns, column.name)) columns.push_back(column);
    }
  } else {
    right = expression(depth - 1);
    // Semijoin and antijoin only filter the left rows, so for them this list is already complete.
    columns = left.columns;
    if (word == "join" || word == "leftjoin" || word == "rightjoin" || word == "fulljoin") {
      std::vector<Column> unambiguous;
      for (const Column& column : left.columns) {
        // A join condition may use only names found on one side. For a, c joined with a, e these
        // are c and e, since a could mean either column. If no name is left, comparison falls back
        // to constants.
        if (!hasName(right.columns, column.name)) unambiguous.push_back(column);
      }
      for (const Column& column : right.columns) {
        if (!hasName(left.columns, column.name)) unambiguous.push_back(column);
      }
      if (chance(45)) {
        bool compound = false;
        joinCondition = condition(unambiguous, 1 + pick(3), compound);
        // With a condition both sides keep all their columns: a, c and a, e give a, c, a, e. The
        // natural join below has the shared column once: a, c, e.
        columns.insert(columns.end(), right.columns.begin(), right.columns.end());
      } else {
        for (const Column& column : right.columns) {
          if (!hasName(left.columns, column.name)) columns.push_back(column);
        }
      }
    } else if (word == "*") {
      columns.insert(columns.end(), right.columns.begin(), right.columns.end());
    }
  }
  Expression result;
  result.level = precedence;
  result.columns = columns;
  // Left-associative: the left operand may be a chain of the same tightness,
  // the right one must bind tighter.
  bool leftParens = left.level < precedence || chance(10);
  // For R - (S - T) the right side has level 1, equal to that of "-", and needs its parentheses:
  // without them the text would read as (R - S) - T. On the left an equal level needs none.
  bool rightParens = right.level <= precedence || chance(10);
  result.tokens.push_back({leftParens ? "(" : "", "("});
  result.tokens.insert(result.tokens.end(), left.tokens.begin(), left.tokens.end());
  result.tokens.push_back({leftParens ? ")" : "", ")"});
  result.tokens.push_back(operatorWord(word, symbol));
  if (!joinCondition.empty()) {
    result.tokens.push_back({"(", "("});
    result.tokens.insert(result.tokens.end(), joinCondition.begin(), joinCondition.end());
    result.tokens.push_back({")", ")"});
  }
  result.tokens.push_back({rightParens ? "(" : "", "("});
  result.tokens.insert(result.tokens.end(), right.tokens.begin(), right.tokens.end());
  result.tokens.push_back({rightParens ? ")" : "", ")"});
  // The canonical spelling wraps the whole chain link too.
  result.tokens.insert(result.tokens.begin(), {"", "("});
  result.tokens.push_back({"", ")"});
  return result;
}

ProgramGenerator::Expression ProgramGenerator::expression(int depth) {
  // Each step down lowers the depth and depth 0 gives a leaf, so the recursion ends; the early
  // leaf in 20 of 100 cases varies the shapes.
  if (depth <= 0 || chance(20)) return leaf();
  int kind = pick(100);
  if (kind < 40) return prefixForm(depth);
  if (kind < 92) return infix(depth);
  Expression inner = expression(depth - 1);
  Expression grouped;
  grouped.tokens.push_back({"(", "("});
  grouped.tokens.insert(grouped.tokens.end(), inner.tokens.begin(), inner.tokens.end());
  grouped.tokens.push_back({")", ")"});
  grouped.columns = inner.columns;
  return grouped;
}

// Ignores stored, asking the engine directly which names are taken, and writes between one and
// five columns.
ProgramGenerator::Tokens ProgramGenerator::create(const DBEngine& engine) {
  std::string name = among(kTableNames);
  // A name already in use is swapped for a free one nine times in ten; the last free name in the
  // list wins. If all four are taken, the name stays and the statement meets an existing relation.
  if (engine.isRelation(name) && !chance(10)) {
    for (const std::string& other : kTableNames) {
      if (!engine.isRelation(other)) name = other;
    }
  }
  Tokens tokens = {keyword("CREATE"), keyword("TABLE"), {name, name}, {"(", "("}};
  // One bit per column, from 1 to 31 so that at least one is set: mask 17 takes a and p.
  int mask = 1 + pick(31);
  bool first = true;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if ((mask & (1 << i)) == 0) continue;
    if (!first) tokens.push_back({",", ","});
    first = false;
    tokens.push_back({kColumns[i], kColumns[i]});
    if (kindOfName(kColumns[i]) == Kind::Integer) {
      tokens.push_back(keyword("INTEGER"));
    } else if (kindOfName(kColumns[i]) == Kind::Decimal) {
      // Each symbol and number is a token of its own, so the compact spelling may put blanks, line
      // breaks or comments even inside the type.
      tokens.insert(tokens.end(), {keyword("DECIMAL"), {"(", "("}, {"6", "6"}, {",", ","}, {"2", "2"}, {")", ")"}});
    } else {
      tokens.insert(tokens.end(), {keyword("VARCHAR"), {"(", "("}, {"8", "8"}, {")", ")"}});
    }
  }
  tokens.push_back({")", ")"});
  // The key names a, so it is written only when the first bit has put that column into the table.
  if ((mask & 1) != 0 && chance(20)) {
    tokens.insert(tokens.end(), {keyword("PRIMARY"), keyword("KEY"), {"(", "("}, {"a", "a"}, {")", ")"}});
  }
  return tokens;
}

ProgramGenerator::Tokens ProgramGenerator::insertValues(const Relation& target) {
  Tokens tokens = {keyword("INSERT"), keyword("INTO"), {target.getTableName(), target.getTableName()},
                   keyword("VALUES"), keyword("FROM"), {"(", "("}};
  bool first = true;
  for (const Attribute& column : target.getAttributes()) {
    if (!first) tokens.push_back({",", ","});
    first = false;
    Kind kind = kindOf(column);
    if (chance(1)) kind = kind == Kind::Text ? Kind::Integer : Kind::Text;  // relsh refuses the row
    // Only the column named a receives the ends of the 64-bit range. next relies on this when it
    // marks columns as wide, so both places must change together.
    Token cell = value(kind, true, column.getName() == "a");
    // A number beyond the signed 64-bit range, which an INTEGER cell cannot hold.
    if (kind == Kind::Integer && chance(1)) cell = {"99999999999999999999", "99999999999999999999"};
    tokens.push_back(cell);
  }
  if (chance(1)) tokens.insert(tokens.end(), {{",", ","}, value(Kind::Integer)});  // a value too many
  tokens.push_back({")", ")"});
  return tokens;
}

ProgramGenerator::Tokens ProgramGenerator::update(const Relation& target) {
  Tokens tokens = {keyword("UPDATE"), {target.getTableName(), target.getTableName()}, keyword("SET"), {"(", "("}};
  for (int count = 1 + pick(2), i = 0; i < count; ++i) {
    if (i > 0) tokens.push_back({",", ","});
    // Needs a target with at least one column; statement turns the draw into a SHOW for a relation
    // without any. The same column may be drawn for both assignments.
    const Attribute& column = target.getAttributes()[static_cast<std::size_t>(pick(target.getSize()))];
    Kind kind = kindOf(column);
    if (chance(3)) kind = kind == Kind::Text ? Kind::Decimal : Kind::Text;
    tokens.insert(tokens.end(), {{column.getName(), column.getName()}, {"=", "="}, value(kind, true, column.getName() == "a")});
  }
  tokens.push_back({")", ")"});
  if (chance(80)) {
    std::vector<Column> columns;
    // The width is not passed on, because a condition looks only at names and kinds.
    for (const Attribute& column : target.getAttributes()) columns.push_back({column.getName(), kindOf(column)});
    bool compound = false;
    Tokens test = condition(columns, 1 + pick(3), compound);
    tokens.insert(tokens.end(), {keyword("WHERE"), {"(", "("}});
    tokens.insert(tokens.end(), test.begin(), test.end());
    tokens.push_back({")", ")"});
  }
  return tokens;
}

ProgramGenerator::Tokens ProgramGenerator::remove(const Relation& target) {
  Tokens tokens = {keyword("DELETE"), keyword("FROM"), {target.getTableName(), target.getTableName()}};
  // The remaining 15 in 100 have no WHERE and so apply to the whole relation.
  if (chance(85)) {
    std::vector<Column> columns;
    for (const Attribute& column : target.getAttributes()) columns.push_back({column.getName(), kindOf(column)});
    bool compound = false;
    Tokens test = condition(columns, 1 + pick(3), compound);
    tokens.insert(tokens.end(), {keyword("WHERE"), {"(", "("}});
    tokens.insert(tokens.end(), test.begin(), test.end());
    tokens.push_back({")", ")"});
  }
  return tokens;
}

// Chooses one statement by cumulative weights and returns it without its ";", which next adds. It
// sets show for a proper query, so that next ends the chunk there.
ProgramGenerator::Tokens ProgramGenerator::statement(const DBEngine& engine, bool& show) {
  ++lineNumber;
  show = false;
  const std::vector<Relation>& relations = engine.catalogue();
  // The first two statements create tables, and so does any other while fewer than two relations
  // exist, which also guarantees a target for the draw below.
  if (relations.size() < 2 || lineNumber <= 2) return create(engine);
  const Relation& target = relations[static_cast<std::size_t>(pick(static_cast<int>(relations.size())))];
  int kind = pick(100);
  if (target.getSize() == 0 && kind >= 72 && kind < 87) kind = 60;  // no column to change or test: a SHOW
  if (kind < 34) return insertValues(target);
  if (kind < 54) {
    std::string name = among(kResultNames);
    Tokens tokens = {{name, name}, {"<-", "<-"}};
    Expression value = expression(1 + pick(4));
    tokens.insert(tokens.end(), value.tokens.begin(), value.tokens.end());
    return tokens;
  }
  if (kind < 66) {
    show = true;
    Tokens tokens = {keyword("SHOW")};
    Expression value = chance(25) ? outerJoin(1 + pick(3)) : expression(1 + pick(4));
    tokens.insert(tokens.end(), value.tokens.begin(), value.tokens.end());
    return tokens;
  }
  if (kind < 72) {
    Expression like;
    like.tokens = {{target.getTableName(), target.getTableName()}};
    for (const Attribute& column : target.getAttributes()) like.columns.push_back({column.getName(), kindOf(column)});
    // Mostly rows whose columns match the target's; in 30 of 100 cases any expression, whose
    // columns may not fit.
    Expression rows = chance(70) ? compatible(like, 2) : expression(1 + pick(2));
    Tokens tokens = {keyword("INSERT"), keyword("INTO"), {target.getTableName(), target.getTableName()},
                     keyword("VALUES"), keyword("FROM"), keyword("RELATION")};
    tokens.insert(tokens.end(), rows.tokens.begin(), rows.tokens.end());
    return tokens;
  }
  if (kind < 80) return update(target);
  if (kind < 87) return remove(target);
  if (kind < 90) {
    std::string name = chance(80) ? target.getTableName() : among(kResultNames);
    return {keyword("CLOSE"), {name, name}};
  }
  if (kind < 94) return create(engine);
  if (kind < 95) return {keyword("SHOW"), {"R", "R"}, {"R", "R"}};  // relsh refuses what follows R
  return insertValues(target);
}

ProgramChunk ProgramGenerator::next(const DBEngine& engine) {
  // Rebuilt on each call, since the last chunk may have created, replaced or closed relations. It
  // then stays unchanged for the whole chunk.
  stored.clear();
  for (const Relation& relation : engine.catalogue()) {
    Expression leaf{{{relation.getTableName(), relation.getTableName()}}, {}, 4};
    for (const Attribute& column : relation.getAttributes()) {
      // Column a counts as wide whatever it holds now, because an INSERT or UPDATE earlier in the
      // same chunk may give it a large number before a query sums it. Other columns are judged by
      // their present rows, which may hold large numbers copied from a.
      leaf.columns.push_back({column.getName(), kindOf(column), column.getName() == "a" || holdsWide(column)});
    }
    stored.push_back(std::move(leaf));
  }
  ProgramChunk chunk;
  // Several statements share a chunk only while the catalogue they were
  // written for stands: before anything but a query or a change of rows.
  int count = chance(25) ? 2 + pick(2) : 1;
  // A SHOW ends the chunk, so a chunk has at most one such query and it comes last.
  for (int i = 0; i < count && !chunk.endsInShow; ++i) {
    bool show = false;
    Tokens tokens = statement(engine, show);
    tokens.push_back({";", ";"});
    // The test reads the canonical spelling because the compact one may be "create" or "Create".
    // An assignment is known by its second token.
    bool changesCatalogue = !tokens.empty() && (tokens[0].canonical == "CREATE" || tokens[0].canonical == "CLOSE" ||
                                                (tokens.size() > 1 && tokens[1].canonical == "<-"));
    // Even no gap at all is fine here, as the statement before ends in ";".
    if (!chunk.text.empty()) chunk.text += chance(50) ? " " : (chance(50) ? "" : "\n");
    chunk.text += render(tokens, false);
    // The same tokens are rendered a second time, so both spellings hold the same statements in
    // the same order.
    chunk.canonical += (chunk.canonical.empty() ? "" : "\n") + render(tokens, true);
    chunk.endsInShow = show;
    if (changesCatalogue) break;
  }
  // Only the compact text gets this ending. It has no line break after it, so the text stops
  // inside a comment.
  if (chance(10)) chunk.text += "  -- ends here; \"really\"";
  return chunk;
}
