#pragma once
// Random programs of the relsh language for the differential check of the
// SQL translation. Expressions nest a form at every operand and chain infix
// operators of mixed precedence, with parentheses where the grammar needs
// them and now and then where it does not; conditions mix && and || with and
// without parentheses; values hold blanks and "" (a quote); tokens often
// stand without blanks, words in any case, operators now and then as their
// textbook symbols; a statement may span lines and a line hold several.
// Columns are INTEGER, DECIMAL or VARCHAR; values are now and then NULL,
// conditions test it (is null), groups sum, average and take extremes of
// numbers. The tables repeat rows (small domains), some stay empty, and now and then
// a statement is one relsh refuses (a kind mismatch, a missing name, an
// integer out of range), which must change nothing on either side.
//
// The generator knows the columns (names and kinds) of everything it writes,
// so most statements bind. Each piece of text also comes in a canonical
// spelling: every form and operand in parentheses, tokens between blanks,
// words in one case. The check runs one spelling in relsh and translates the
// other, so a program agrees only when relsh reads the compact spelling as
// the generator meant it (precedence, nesting, tokens without blanks).

#include <random>
#include <string>
#include <vector>

#include "engine/DBEngine.h"

// One piece of a program: one or more statements, in two spellings.
struct ProgramChunk {
  std::string text;       // as written: compact, across lines, several statements
  std::string canonical;  // the same statements, fully parenthesised, one a line
  bool endsInShow = false;  // its last statement is a SHOW (no other one is)
};

class ProgramGenerator {
 public:
  // `plainQuotes`: values hold no ' and no \ (for a dialect that escapes them
  // in its own way).
  ProgramGenerator(unsigned seed, bool plainQuotes);

  // The next chunk for a program whose relations are now those of `engine`.
  ProgramChunk next(const DBEngine& engine);

  enum class Kind { Text, Integer, Decimal };
  struct Column {
    std::string name;
    Kind kind = Kind::Text;
    // May hold an integer near the 64-bit limits: never summed or averaged,
    // where relsh and the engine each refuse an overflow in their own way.
    bool wide = false;
    bool numeric() const { return kind != Kind::Text; }
  };
  // A token in both spellings.
  struct Token {
    std::string text;
    std::string canonical;
  };
  using Tokens = std::vector<Token>;
  // An expression: its tokens, its columns, and how tightly it binds (4 for
  // a term: a name, a prefix form or a parenthesised expression; else the
  // precedence of its outermost infix operator).
  struct Expression {
    Tokens tokens;
    std::vector<Column> columns;
    int level = 4;
  };

 private:
  Tokens statement(const DBEngine& engine, bool& show);
  Tokens create(const DBEngine& engine);
  Tokens insertValues(const Relation& target);
  Tokens update(const Relation& target);
  Tokens remove(const Relation& target);

  Expression expression(int depth);
  Expression leaf();
  Expression prefixForm(int depth);
  Expression infix(int depth);
  // An infix form of `word` (or of its `symbol`): its operands and, for the
  // joins, their condition or none.
  Expression infixOf(const std::string& word, const std::string& symbol, int depth);
  // An outer join, natural or with a condition. Only SHOW shows one, at the
  // top of its expression: its NULLs reach no other operator here (the
  // sqlite peer test, tests/sqlite_peer, feeds them to the joins).
  Expression outerJoin(int depth);
  // An expression with exactly the column names of `like` (for union,
  // difference, intersect, INSERT ... RELATION).
  Expression compatible(const Expression& like, int depth);
  Expression divisor(const Expression& dividend);
  Tokens condition(const std::vector<Column>& columns, int comparisons, bool& compound);
  Tokens comparison(const std::vector<Column>& columns);
  // A value of a column of `kind`; with `orNull`, now and then NULL.
  // Integers near the 64-bit limits only when `wide`.
  Token value(Kind kind, bool orNull = false, bool wide = true);
  Token keyword(const std::string& word);
  Token operatorWord(const std::string& word, const std::string& symbol);
  Tokens asTerm(const Expression& expression);
  Tokens nameList(const std::vector<std::string>& names);

  int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T>
  const T& among(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
  }
  std::string render(const Tokens& tokens, bool canonical);

  std::mt19937 random;
  bool plainQuotes;
  int lineNumber = 0;
  std::vector<Expression> stored;  // the relations of the catalogue, as leaves
};
