#pragma once
// The relsh language's lexer. Tokens need no blanks between them:
//
//   ( ) , ; = <- == != <= >= < > && || + - *   stand alone
//   "a ""quoted"" value"                      a quoted value: blanks and "" (a quote) inside, on one line
//   123                                       an unsigned integer (a sign is the parser's)
//   12.50                                     an unsigned decimal: digits, a point, digits
//   -- to the end of the line                 a comment
//   σ π ρ ∪ − × ∩ ⋈ ⋉ ▷ ÷ γ τ δ               the operator table's symbols
//   any other run of bytes                    a word: a name, or a statement or operator word
//
// Words are compared without case where they are keywords (the parser's
// business); the lexer keeps them as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plan/SyntaxTree.h"

enum class TokenKind {
  Word,
  Quoted,   // `text` is the value, its quotes removed and each "" made one "
  Integer,  // `text` is the digits
  Decimal,  // `text` is the digits, a point and the digits after it
  Symbol,   // punctuation and operators, also the textbook symbols
  End,      // after the last token
};

struct LexToken {
  TokenKind kind = TokenKind::End;
  std::string text;
  Span span;  // the bytes of the token as written
};

struct LexError {
  Span span;
  std::string text;
};

struct Lexed {
  std::vector<LexToken> tokens;  // the last is always End
  std::vector<LexError> errors;
};

Lexed lex(std::string_view text);

// Whether `token` is the word `keyword` (upper case) in any case.
bool isKeyword(const LexToken& token, std::string_view keyword);

// Whether `name` is the word NULL in any case: a value, which names nothing.
bool isNullWord(std::string_view name);

// Whether `name` reads back as one word, the same name: no blank, quote,
// comment or byte that stands alone. Statements and the shell's commands
// take a relation or column name only when it is one.
bool isOneWord(std::string_view name);
