/*
 * Cuts a text into tokens and goes on after an error, so one pass can report several. lex calls
 * Lexer::next until the text is used up, and each call moves `at` past at least one byte. add
 * takes a token's end from `at`, so `at` must already stand behind the token. isNullWord and
 * isOneWord apply the same token rules to bare names.
 */
#include "language/relsh/Lexer.h"

#include <cctype>

#include "language/relsh/RelshMessages.h"
#include "plan/OperatorTable.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Symbols, longest first where one begins another.
constexpr std::string_view kSymbols[] = {"<-", "==", "!=", "<=", ">=", "&&", "||", "(", ")", ",",
                                         ";",  "=",  "<",  ">",  "+",  "-",  "*"};

// The textbook symbol at the start of `rest`, or "".
std::string_view operatorSymbolAt(std::string_view rest) {
  for (const OperatorInfo& row : operatorTable()) {
    if (rest.starts_with(row.symbol)) return row.symbol;
  }
  return {};
}

std::string_view symbolAt(std::string_view rest) {
  // The first match wins, hence the order of kSymbols: with "<" before "<=", the latter would
  // never be found.
  for (std::string_view symbol : kSymbols) {
    if (rest.starts_with(symbol)) return symbol;
  }
  return operatorSymbolAt(rest);
}

bool endsWord(std::string_view rest) {
  // `rest` must not be empty.
  char c = rest.front();
  return isBlank(c) || c == '"' || c == '!' || c == '&' || c == '|' || !symbolAt(rest).empty();
}

bool allDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

bool isDecimalNumber(std::string_view text) {
  // A point ends no word, so "12.50" arrives here in one piece. "1.2.3" splits at its first point,
  // "2.3" is not all digits, and it stays a word.
  std::size_t point = text.find('.');
  return point != std::string_view::npos && allDigits(text.substr(0, point)) && allDigits(text.substr(point + 1));
}

TokenKind wordKind(std::string_view text) {
  if (allDigits(text)) return TokenKind::Integer;
  return isDecimalNumber(text) ? TokenKind::Decimal : TokenKind::Word;
}

struct Lexer {
  std::string_view text;
  std::size_t at = 0;
  Lexed out;

  void add(TokenKind kind, std::string value, std::size_t begin) {
    out.tokens.push_back({kind, std::move(value), {begin, at}});
  }

  void quoted() {
    std::size_t begin = at++;
    std::string value;
    // A value ends on its line: a statement is saved as one line, and a line
    // break inside a value would cut it in two.
    while (at < text.size() && text[at] != '\n') {
      if (text[at] != '"') {
        value.push_back(text[at++]);
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        value.push_back('"');
        at += 2;
      } else {
        ++at;
        add(TokenKind::Quoted, std::move(value), begin);
        return;
      }
    }
    // The error marks the opening quote alone. The token is added all the same, and lexing resumes
    // at the line break.
    out.errors.push_back({{begin, begin + 1}, std::string(msg::kQuoteNotClosed)});
    add(TokenKind::Quoted, std::move(value), begin);
  }

  void word() {
    std::size_t begin = at;
    while (at < text.size() && !endsWord(text.substr(at))) ++at;
    std::string value(text.substr(begin, at - begin));
    TokenKind kind = wordKind(value);
    add(kind, std::move(value), begin);
  }

  // A lone !, & or |: the operator it begins is written twice, or with =.
  void stray() {
    std::size_t begin = at++;
    out.errors.push_back({{begin, at}, msg::strayCharacter(text[begin])});
  }

  void next() {
    // The order of the tests matters: "--" comes before the symbols because "-" is one, and a lone
    // "!" after them because "!=" is one.
    char c = text[at];
    if (isBlank(c)) {
      ++at;
    } else if (text.substr(at).starts_with("--")) {
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '"') {
      quoted();
    } else if (std::string_view symbol = symbolAt(text.substr(at)); !symbol.empty()) {
      std::size_t begin = at;
      at += symbol.size();
      add(TokenKind::Symbol, std::string(symbol), begin);
    } else if (c == '!' || c == '&' || c == '|') {
      stray();
    } else {
      word();
    }
  }
};

}  // namespace

Lexed lex(std::string_view text) {
  Lexer lexer{text, 0, {}};
  while (lexer.at < text.size()) lexer.next();
  // `at` is at the end by now, so End has an empty span there.
  lexer.add(TokenKind::End, "", text.size());
  return std::move(lexer.out);
}

bool isKeyword(const LexToken& token, std::string_view keyword) {
  if (token.kind != TokenKind::Word || token.text.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    // The cast is needed because std::toupper is undefined for negative values, and words may hold
    // bytes above 127.
    if (std::toupper(static_cast<unsigned char>(token.text[i])) != keyword[i]) return false;
  }
  return true;
}

bool isNullWord(std::string_view name) { return isKeyword({TokenKind::Word, std::string(name), {}}, "NULL"); }

bool isOneWord(std::string_view name) {
  Lexed lexed = lex(name);
  // Two tokens are the word and End. Comparing the text refuses "a " and "a--x", which both lex to
  // the single word a; "12" fails as an Integer, and an empty name has only End.
  return lexed.errors.empty() && lexed.tokens.size() == 2 && lexed.tokens[0].kind == TokenKind::Word &&
         lexed.tokens[0].text == name;
}
