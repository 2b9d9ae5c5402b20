#include "language/io/ImportNames.h"

#include <unordered_map>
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

// The names taken: the file's good names (a view of each, with the index of
// its first column) and the names made so far.
struct TakenNames {
  std::unordered_map<std::string_view, std::size_t> firstOf;
  std::unordered_set<std::string> made;
  bool contains(const std::string& name) const { return firstOf.contains(name) || made.contains(name); }
};

std::string freeName(const std::string& name, const TakenNames& taken) {
  for (std::size_t number = 2;; ++number) {
    std::string candidate = name + "_" + std::to_string(number);
    if (!taken.contains(candidate)) return candidate;
  }
}
}  // namespace

NameChanges statementNames(const std::vector<std::string>& fileNames) {
  NameChanges changes;
  // Good names are kept before any made name takes one of them. A header may
  // have a million names: each is hashed once, and the names are not copied.
  TakenNames taken;
  taken.firstOf.reserve(fileNames.size());
  std::vector<bool> good(fileNames.size());
  for (std::size_t index = 0; index < fileNames.size(); ++index) {
    good[index] = isStatementName(fileNames[index]) && taken.firstOf.try_emplace(fileNames[index], index).second;
  }
  changes.names.reserve(fileNames.size());
  for (std::size_t index = 0; index < fileNames.size(); ++index) {
    const std::string& name = fileNames[index];
    if (good[index]) {
      changes.names.push_back(name);
      continue;
    }
    std::string made = madeName(name, index);
    if (taken.contains(made)) made = freeName(made, taken);
    taken.made.insert(made);
    if (changes.changed++ == 0) changes.firstChanged = index;
    if (!changes.listed.empty()) changes.listed += ", ";
    changes.listed.append("\"").append(printableText(name)).append("\" -> ").append(made);
    changes.names.push_back(std::move(made));
  }
  return changes;
}
