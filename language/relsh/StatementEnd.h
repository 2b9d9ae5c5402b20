#pragma once
// Where a relsh statement ends, line by line, without lexing: a ";" outside
// quotes and comments. Lines are fed as they are read; the text fed so far is
// complete when its last byte that is not white space or comment is a ";"
// (or it has none). A quoted value ends on its line (the lexer refuses one
// that does not), so a line's quotes matter only for a "--" inside them;
// "" inside a value turns the quote state twice, so changes nothing.

#include <string_view>

class StatementEnd {
 public:
  // Takes one line, without its line feed.
  void feed(std::string_view line);
  bool complete() const { return last == 0 || last == ';'; }
  // Nothing but white space and comments fed.
  bool empty() const { return last == 0; }
  void reset() { *this = StatementEnd(); }

 private:
  char last = 0;  // the last byte that counts, 0 for none
};

// The bytes of `text` up to and with the last ";" that ends a statement
// (outside quotes and comments); 0 for none.
std::size_t lastStatementEnd(std::string_view text);
