#pragma once
// The statement language: one line of text per call to parse.
//
// Every function takes its TokenList by value (copies are cheap, see
// TokenList.h), removes tokens from the front of its own copy and returns what
// is left; the engine is the only state. Output goes to std::cout.
//
// Fatal errors write their message and call DBEngine::haltRun, which under the
// engine's default exit policy ends the process; under the session policy
// every function returns at once, before changing anything, and the outermost
// parse clears the record. par_line records how its statement ended (see
// language/Outcome.h) on the engine's interpreter state.

#include <string>
#include <utility>

#include "engine/DBEngine.h"
#include "language/TokenList.h"
#include "storage/Relation.h"

// Splits `text` at the six white-space characters (space, \t, \n, \v, \f, \r)
// into non-empty tokens. Never fails, prints nothing.
TokenList tokenize(const std::string& text);
// As tokenize, except that a token beginning with a double quote runs on,
// white space included, to its closing quote (the first quote that is not
// doubled) and then to the next white space; inside it each "" is kept as one
// quote. A quote that is never closed leaves its token to end at white space
// as tokenize ends it. The tokenizer of the extended language. Never fails,
// prints nothing.
TokenList tokenizeQuoted(const std::string& text);
// Prints "TokenList: \n" and then each token on a line of its own.
void displayTokenList(const TokenList& tokens);

// Logs `line` in the engine's command log, tokenizes it and runs it.
void parse(const std::string& line, DBEngine& engine);
// Checks the final ";" and dispatches on the first token.
void par_line(TokenList tokens, DBEngine& engine);

// Evaluates the relational expression at the front of `tokens`: the tokens
// left over and the expression's value.
std::pair<TokenList, Relation> expression(TokenList tokens, DBEngine& engine);
// The rows of `relation` that satisfy the condition `tokens` (the tokens
// between the condition's parentheses). `relation` is only read.
Relation condition(TokenList tokens, Relation& relation, DBEngine& engine);

// Statement handlers: each receives the statement without its keyword (query:
// the whole statement) and returns the tokens it did not consume.
TokenList createCMD(TokenList tokens, DBEngine& engine);
TokenList insertCMD(TokenList tokens, DBEngine& engine);
TokenList updateCMD(TokenList tokens, DBEngine& engine);
TokenList deleteCMD(TokenList tokens, DBEngine& engine);
TokenList showCMD(TokenList tokens, DBEngine& engine);
TokenList exitCMD(TokenList tokens, DBEngine& engine);
TokenList openCMD(TokenList tokens, DBEngine& engine);
TokenList saveCMD(TokenList tokens, DBEngine& engine);
TokenList closeCMD(TokenList tokens, DBEngine& engine);
TokenList query(TokenList tokens, DBEngine& engine);

// A relation name held while a statement is read; "~" by default.
class PRelation {
 public:
  PRelation() = default;
  explicit PRelation(std::string name) : name(std::move(name)) {}
  void setPRelation(std::string newName) { name = std::move(newName); }
  std::string getName() const { return name; }

 private:
  std::string name = "~";
};

// One column description held while CREATE TABLE (or an UPDATE assignment) is
// read; by default "~", "~", false and 0.
class PAttribute {
 public:
  void setPAttributeName(std::string newName) { name = std::move(newName); }
  void setPAttributeType(std::string newType) { type = std::move(newType); }
  void setPAttributeSize(int newSize) { size = newSize; }
  void setPAttributeKey() { key = true; }
  std::string getPAttribute() const { return name; }
  std::string getPAttributeType() const { return type; }
  bool getPAttributeKey() const { return key; }
  int getPAttributeSize() const { return size; }

 private:
  std::string name = "~";
  std::string type = "~";
  bool key = false;
  int size = 0;
};
