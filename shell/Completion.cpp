/*
 * Builds the Tab candidates for a line in three steps: split off the finished words, collect every
 * word that fits that position, then filter by the typed prefix, sort and drop duplicates. The
 * first word decides between a shell command and a statement. The helpers only append to one
 * shared list, unfiltered and in no set order, so a new source of words needs no care about
 * prefixes or repeats. Names come from the engine's catalogue at each call, so new relations
 * appear at once.
 */
#include "shell/Completion.h"

#include <algorithm>
#include <cctype>

#include "language/DispatcherDiagnostics.h"
#include "plan/OperatorTable.h"
#include "language/WhiteSpace.h"
#include "shell/DotCommands.h"
#include "storage/DisplayForm.h"

namespace {
// The words that statements use after their first one.
constexpr std::string_view kStatementParts[] = {"TABLE", "INTO", "VALUES", "FROM", "RELATION", "PRIMARY",
                                                "KEY",   "SET",  "WHERE",  "INTEGER", "VARCHAR("};
// The plain language's operator words; the relsh language's are the
// operator table's (plan/OperatorTable.h).
constexpr std::string_view kPlainOperatorWords[] = {"select", "project", "rename"};
// The words inside the relsh language's forms.
constexpr std::string_view kFormWords[] = {"count", "sum", "min", "max", "avg", "as", "desc"};

// The operator words of the table that are words (not + - *).
void addOperatorWords(std::vector<std::string>& candidates) {
  for (const OperatorInfo& row : operatorTable()) {
    // The cast is needed because isalpha is undefined for negative char values. The table's words
    // must not be empty, since front() reads the first byte unchecked.
    if (std::isalpha(static_cast<unsigned char>(row.word.front()))) candidates.emplace_back(row.word);
  }
}
constexpr std::string_view kModes[] = {"columns", "table", "csv", "tsv", "json", "markdown"};
constexpr std::string_view kSwitches[] = {"on", "off"};

// The words of `before`, the word being typed left out.
std::vector<std::string_view> wordsBefore(std::string_view before) {
  std::vector<std::string_view> words;
  std::size_t position = 0;
  for (;;) {
    while (position < before.size() && isWhiteSpace(before[position])) ++position;
    std::size_t start = position;
    while (position < before.size() && !isWhiteSpace(before[position])) ++position;
    // Reaching the end of the text means no white space followed the word, so it is still being
    // typed. "Show R" gives only "Show"; "Show R " gives both words, and the word being typed is
    // then empty.
    if (position == before.size()) return words;  // the last word is the one being typed
    words.push_back(before.substr(start, position - start));
  }
}

template <typename Words>
void addAll(const Words& words, std::vector<std::string>& candidates) {
  for (std::string_view word : words) candidates.emplace_back(word);
}

void addCatalogue(const DBEngine& engine, std::vector<std::string>& candidates) {
  for (const Relation& relation : engine.catalogue()) {
    candidates.push_back(relation.getTableName());
    for (const Attribute& column : relation.getAttributes()) candidates.push_back(column.getName());
  }
}

// The arguments a shell command takes, after its name.
void addCommandArguments(std::string_view command, const DBEngine& engine, std::vector<std::string>& candidates) {
  // A command that none of these tests names adds nothing, so Tab offers no words for its
  // arguments.
  if (command == ".mode") addAll(kModes, candidates);
  if (command == ".timer" || command == ".bail") addAll(kSwitches, candidates);
  if (command == ".schema") {
    for (const Relation& relation : engine.catalogue()) candidates.push_back(relation.getTableName());
  }
  if (command == ".help") {
    for (const DotCommand& each : dotCommands()) candidates.emplace_back(each.name);
    addAll(statementWords(), candidates);
    addOperatorWords(candidates);
  }
}

void addStatementWords(const std::vector<std::string_view>& words, const DBEngine& engine,
                       std::vector<std::string>& candidates) {
  // With no finished word the line is at its start, where the words used later in a statement
  // would not fit.
  if (words.empty()) {
    addAll(statementWords(), candidates);
    addCatalogue(engine, candidates);  // a query begins with its result's name
    return;
  }
  addAll(kStatementParts, candidates);
  // The same setting that selects the language picks the operator words, so the plain language is
  // not offered words of the extended one.
  if (engine.settings().extensions) {
    addOperatorWords(candidates);
    addAll(kFormWords, candidates);
  } else {
    addAll(kPlainOperatorWords, candidates);
  }
  addCatalogue(engine, candidates);
}
}  // namespace

std::vector<std::string> completionsFor(std::string_view before, std::string_view word, const DBEngine& engine) {
  std::vector<std::string_view> words = wordsBefore(before);
  std::vector<std::string> candidates;
  // With no finished word, the one being typed decides; after that the first word does. For ".mode
  // t" the first word is ".mode", so the candidates are its arguments and the filter leaves
  // "table" and "tsv".
  bool command = words.empty() ? word.starts_with('.') : words.front().starts_with('.');
  if (!command) {
    addStatementWords(words, engine, candidates);
  } else if (words.empty()) {
    for (const DotCommand& each : dotCommands()) candidates.emplace_back(each.name);
  } else if (words.size() == 1) {
    // Only the first argument is completed: after two finished words the list stays empty.
    addCommandArguments(words.front(), engine, candidates);
  }
  // The match is by exact bytes, so "sel" keeps "select" and "SEL" does not. An empty word keeps
  // every candidate.
  std::erase_if(candidates, [word](const std::string& candidate) { return !candidate.starts_with(word); });
  std::sort(candidates.begin(), candidates.end());
  // unique removes only neighbouring repeats, so the sort must come first. Repeats are ordinary,
  // as when two relations share a column name.
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return candidates;
}
