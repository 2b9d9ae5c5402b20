#include "language/io/ImportNames.h"

#include <unordered_set>

#include "language/statements/StatementName.h"
#include "storage/Printable.h"

namespace {
bool isAsciiNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the UTF-8 sequence at text[at] when a name may hold it (a
// letter beyond ASCII), else 0.
std::size_t letterLength(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  std::string probe = "_";  // appended, not added: g++ 12 warns wrongly of "_" + string
  probe.append(text.substr(at, length));
  return isStatementName(probe) ? length : 0;
}

// `name` with each run of bytes no name holds as one "_", none at the ends.
std::string cleaned(std::string_view name) {
  std::string out;
  bool gap = false;
  for (std::size_t at = 0; at < name.size();) {
    auto c = static_cast<unsigned char>(name[at]);
    std::size_t length = c < 0x80 ? (isAsciiNameByte(c) ? 1 : 0) : letterLength(name, at);
    if (length == 0) {
      gap = true;
      ++at;
      continue;
    }
    if (gap && !out.empty()) out.push_back('_');
    gap = false;
    out.append(name.substr(at, length));
    at += length;
  }
  return out;
}

std::string madeName(std::string_view name, std::size_t index) {
  std::string made = cleaned(name);
  if (made.empty()) return std::string("c").append(std::to_string(index + 1));
  if (made.front() >= '0' && made.front() <= '9') made.insert(0, 1, '_');
  return made;
}

std::string freeName(const std::string& name, const std::unordered_set<std::string>& taken) {
  for (std::size_t number = 2;; ++number) {
    std::string candidate = name + "_" + std::to_string(number);
    if (!taken.contains(candidate)) return candidate;
  }
}
}  // namespace

NameChanges statementNames(const std::vector<std::string>& fileNames) {
  NameChanges changes;
  // Good names are kept before any made name takes one of them.
  std::unordered_set<std::string> taken;
  for (const std::string& name : fileNames) {
    if (isStatementName(name)) taken.insert(name);
  }
  std::unordered_set<std::string> kept;
  for (std::size_t index = 0; index < fileNames.size(); ++index) {
    const std::string& name = fileNames[index];
    bool good = isStatementName(name) && kept.insert(name).second;
    std::string made = good ? name : madeName(name, index);
    if (!good && taken.contains(made)) made = freeName(made, taken);
    taken.insert(made);
    if (!good) {
      if (changes.changed++ == 0) changes.firstChanged = index;
      if (!changes.listed.empty()) changes.listed += ", ";
      changes.listed.append("\"").append(printableText(name)).append("\" -> ").append(made);
    }
    changes.names.push_back(std::move(made));
  }
  return changes;
}
