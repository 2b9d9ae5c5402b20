/*
 * Explains why the dispatcher could not run a line, or that it holds more than one statement. The
 * dispatcher calls in with a token list that is not empty, since the last or first token is read
 * unchecked. Hints are tried from the most specific to a general message, and the first that fits
 * is the only one reported.
 */
#include "language/DispatcherDiagnostics.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "language/Diagnose.h"
#include "language/LanguageMessages.h"

namespace {
// The same words as the dispatcher's keyword table; a word added only there would get no hint
// about its case.
constexpr std::string_view kStatementWords[] = {"INSERT", "CREATE", "DELETE", "UPDATE", "SHOW",
                                                "EXIT",   "OPEN",   "SAVE",   "CLOSE"};

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// The statement word that `token` is in another case ("show"), or "".
std::string_view wordInOtherCase(std::string_view token) {
  std::string upperToken = upper(token);
  for (std::string_view word : kStatementWords) {
    // Returns the table's view, not one of upperToken, which dies with this call.
    if (upperToken == word) return word;
  }
  return {};
}
}  // namespace

std::span<const std::string_view> statementWords() { return kStatementWords; }

void diagnoseMissingSemicolon(const TokenList& tokens, DBEngine& engine) {
  Token last = tokens.back();
  if (last.size() > 1 && last.ends_with(';')) {
    // For a last token `R;` the report stands at the ";" and its text names `R`.
    std::string_view glued = last.substr(last.size() - 1);
    reportError(engine, glued, msg::blankBeforeSemicolon(last.substr(0, last.size() - 1)));
    return;
  }
  // An empty view just past the last token, where the ";" is missing.
  reportError(engine, std::string_view(last.data() + last.size(), 0), msg::kNoFinalSemicolon);
}

void diagnoseNoStatement(const TokenList& tokens, DBEngine& engine) {
  Token first = tokens.front();
  if (std::string_view word = wordInOtherCase(first); !word.empty()) {
    reportError(engine, first, msg::notAStatementDidYouMean(first, word));
    return;
  }
  // Finds an arrow glued to its neighbours, as in `a<-b`; a token that is exactly "<-" already
  // stands apart.
  auto arrow = std::find_if(tokens.begin(), tokens.end(), [](Token token) {
    return token != "<-" && token.find("<-") != std::string_view::npos;
  });
  if (arrow != tokens.end()) {
    reportError(engine, *arrow, msg::kBlanksAroundArrow);
    return;
  }
  reportError(engine, first, msg::beginsNoStatement(first));
}

void warnOfSecondStatement(const TokenList& tokens, DBEngine& engine) {
  // One search of the line's bytes passes over nearly every line: its first
  // ";" is its last token.
  std::string_view text = tokens.text();
  std::size_t first = text.find(';');
  if (first == std::string_view::npos || text.data() + first == tokens.back().data()) return;
  // The last token is left out, and a ";" inside a longer token does not match, so such a line
  // ends the loop without a warning.
  for (std::size_t index = 0; index + 1 < tokens.size(); ++index) {
    if (tokens[index] != ";") continue;
    reportWarning(engine, tokens[index], msg::kOneStatementPerLine);
    return;
  }
}
