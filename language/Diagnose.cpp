#include "language/Diagnose.h"

#include <algorithm>
#include <functional>
#include <vector>

std::string relationNames(const DBEngine& engine) {
  std::vector<std::string_view> names;
  for (const Relation& relation : engine.catalogue()) {
    std::string_view name = relation.getTableName();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

std::size_t columnOf(const DBEngine& engine, std::string_view token) {
  std::string_view line = engine.interpreter().lineText;
  if (token.data() == nullptr || line.data() == nullptr) return 0;
  // Views into other text are told apart without comparing unrelated pointers.
  std::less<const char*> before;
  if (before(token.data(), line.data()) || before(line.data() + line.size(), token.data())) return 0;
  return static_cast<std::size_t>(token.data() - line.data()) + 1;
}

void reportError(DBEngine& engine, std::string_view token, std::string text) {
  engine.diagnose(Severity::Error, columnOf(engine, token), std::move(text));
}

void reportWarning(DBEngine& engine, std::string_view token, std::string text) {
  engine.diagnose(Severity::Warning, columnOf(engine, token), std::move(text));
}
