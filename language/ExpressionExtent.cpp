/*
 * Finds where an expression ends by walking token indexes, without looking up relations or
 * evaluating anything. The scanner starts at token 0 and follows word forms, parentheses and at
 * most one infix step per level, recursing into parenthesised operands. On the way it notes where
 * the rightmost operand begins.
 */
#include "language/ExpressionExtent.h"

#include <string_view>

#include "language/ExpressionOperators.h"

namespace {
struct PrefixWord {
  std::string_view word;
  int lists;  // how many "(" ... ")" lists come before its operand
};
constexpr PrefixWord kPrefixWords[] = {{"select", 1}, {"project", 1}, {"rename", 1},
                                       {"sort", 1},   {"group", 2},   {"distinct", 0}};

// Each method takes the index to read from and returns the index of the first token it did not
// take; the token list itself is not changed.
class Scanner {
 public:
  Scanner(const TokenList& tokens, const EngineSettings& settings) : tokens(tokens), settings(settings) {}

  std::size_t expression(std::size_t at) {
    if (at >= tokens.size()) return at;
    for (const PrefixWord& prefix : kPrefixWords) {
      if (tokens[at] == prefix.word) return wordForm(at + 1, prefix.lists);
    }
    if (tokens[at] == "(") {
      std::size_t end = closing(step(at + 2));
      // Set after step(), which may have recorded an operand inside the parentheses; seen from
      // outside, the whole group is the operand.
      extent.lastOperand = at;
      extent.lastOperandIsName = false;
      return end;
    }
    extent.lastOperand = at;
    extent.lastOperandIsName = true;
    return step(at + 1);
  }

  ExpressionExtent extent;

 private:
  std::size_t wordForm(std::size_t at, int lists) {
    for (int list = 0; list < lists; ++list) {
      if (at >= tokens.size() || tokens[at] != "(") return at;
      at = pastList(at);
    }
    return operand(at);
  }

  // Takes one operator at most. In "A + B - C ;" the "+" at 1 leads to operand(2), which records 2
  // and returns 3, so "-" is the first unread token.
  std::size_t step(std::size_t at) {
    const InfixOperator* infix = at < tokens.size() ? findInfixOperator(tokens[at], settings) : nullptr;
    if (infix == nullptr) return at;
    std::size_t next = at + 1;
    if (infix->readArguments != nullptr && next < tokens.size() && tokens[next] == "(") next = pastList(next);
    return operand(next);
  }

  std::size_t operand(std::size_t at) {
    if (at >= tokens.size()) return at;
    extent.lastOperand = at;
    extent.lastOperandIsName = tokens[at] != "(";
    if (tokens[at] != "(") return at + 1;
    bool isName = extent.lastOperandIsName;
    std::size_t end = closing(expression(at + 1));
    extent.lastOperand = at;
    extent.lastOperandIsName = isName;
    return end;
  }

  // Past the first ")" from `at`, as the forms cut their lists.
  std::size_t pastList(std::size_t at) {
    while (at < tokens.size() && tokens[at] != ")") ++at;
    return at < tokens.size() ? at + 1 : at;
  }

  std::size_t closing(std::size_t at) { return at < tokens.size() && tokens[at] == ")" ? at + 1 : at; }

  const TokenList& tokens;
  const EngineSettings& settings;
};
}  // namespace

ExpressionExtent expressionExtent(const TokenList& tokens, const EngineSettings& settings) {
  Scanner scanner(tokens, settings);
  std::size_t end = scanner.expression(0);
  // The index can run past the list: a lone "(" makes expression() return 2 for one token, which
  // is cut back to 1.
  scanner.extent.end = end > tokens.size() ? tokens.size() : end;
  return scanner.extent;
}
