// The options of an import: --types and --header are lists separated by
// commas (a comma inside the parentheses of DECIMAL(8,2) is no separator).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_set>

#include "language/LanguageMessages.h"
#include "language/io/ImportSteps.h"
#include "language/statements/StatementName.h"
#include "storage/Printable.h"

namespace {
// Only a comma at depth 0 separates, so "INTEGER,DECIMAL(8,2)" gives two items. Empty items are
// kept: "a," gives "a" and "", and an empty list gives one empty item, which the callers then
// judge.
std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> items;
  std::string item;
  int depth = 0;
  for (char c : list) {
    if (c == ',' && depth == 0) {
      items.push_back(std::move(item));
      // A string that was moved from holds unspecified text, so it is cleared before the next item
      // is gathered.
      item.clear();
      continue;
    }
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    item.push_back(c);
  }
  items.push_back(std::move(item));
  return items;
}

std::string upper(std::string_view text) {
  std::string out(text);
  // The byte goes in as unsigned char because std::toupper is undefined for negative values, which
  // bytes beyond ASCII can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// "VARCHAR(20)" or "CHAR(3)" as a text rule; false for anything else.
bool readTextType(const std::string& type, ColumnRule& rule) {
  std::size_t open = type.find('(');
  if (open == std::string::npos || !type.ends_with(')')) return false;
  std::string word = type.substr(0, open);
  if (word != "VARCHAR" && word != "CHAR") return false;
  // Leaves out both parentheses: in "VARCHAR(20)" `open` is 7 and the size 11, so 11 - 7 - 2 = 2
  // digits remain. The checks above make sure that both are there, so the length cannot wrap below
  // zero.
  std::string_view digits = std::string_view(type).substr(open + 1, type.size() - open - 2);
  std::size_t size = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  // from_chars stops at the first byte that is no digit and calls that a success, so `end` must be
  // compared too, or "20x" would pass as 20. Empty digits are an error of its own; sizes run from
  // 1 to INT32_MAX.
  if (error != std::errc() || end != digits.data() + digits.size() || size == 0 || size > INT32_MAX) return false;
  rule.kind = ColumnRule::Kind::Text;
  rule.typeWord = word;
  rule.size = size;
  return true;
}

// Case and spaces do not matter: "decimal(8, 2)" is read as "DECIMAL(8,2)".
std::optional<ColumnRule> readType(std::string_view text) {
  std::string type = upper(text);
  type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
  ColumnRule rule;
  if (type == "INTEGER") {
    rule.kind = ColumnRule::Kind::Integer;
    return rule;
  }
  if (parseDecimalType(type, rule.decimal)) {
    rule.kind = ColumnRule::Kind::Decimal;
    return rule;
  }
  if (readTextType(type, rule)) return rule;
  return std::nullopt;
}

std::optional<OptionFailure> readTypes(std::string_view list, std::vector<ColumnRule>& types) {
  for (const std::string& item : splitList(list)) {
    std::optional<ColumnRule> rule = readType(item);
    if (!rule) return OptionFailure{msg::importTypeUnknown(printableText(item)), "--types"};
    types.push_back(*rule);
  }
  return std::nullopt;
}

// Names given by the user are refused when they are no names or come twice, and are not changed as
// those of a header line are in the relsh language.
std::optional<OptionFailure> readHeader(std::string_view list, std::vector<std::string>& header) {
  std::unordered_set<std::string> seen;
  for (std::string& name : splitList(list)) {
    if (!isStatementName(name)) {
      return OptionFailure{msg::importHeaderName(msg::notAName("column", printableText(name))), "--header"};
    }
    if (!seen.insert(name).second) return OptionFailure{msg::importHeaderNameTwice(name), "--header"};
    header.push_back(std::move(name));
  }
  return std::nullopt;
}
}  // namespace

// Appends to `types` and `header`, so callers pass them empty. The first failure ends the check;
// its option is "" when the command itself is at fault.
std::optional<OptionFailure> checkImportOptions(const ImportRequest& request, bool extended,
                                                std::vector<ColumnRule>& types, std::vector<std::string>& header) {
  bool json = isJsonFile(request.file);
  // Names the option to blame when several are given. It is "--no-header" even when none is, which
  // does no harm as it is used only under the test below.
  std::string_view first = request.types ? "--types" : request.header ? "--header" : "--no-header";
  if (!extended && (request.types || request.header || request.noHeader)) {
    return OptionFailure{std::string(msg::kImportOptionsNeedRelsh), std::string(first)};
  }
  if (!extended && json) return OptionFailure{std::string(msg::kImportJsonNeedsRelsh), ""};
  // JSON keys take the place of a header line, so both header options are refused; --types remains
  // allowed.
  if (json && (request.header || request.noHeader)) {
    return OptionFailure{std::string(msg::kImportHeaderOnJson), request.header ? "--header" : "--no-header"};
  }
  if (request.types) {
    if (std::optional<OptionFailure> failure = readTypes(*request.types, types)) return failure;
  }
  if (request.header) {
    if (std::optional<OptionFailure> failure = readHeader(*request.header, header)) return failure;
  }
  return std::nullopt;
}

// The endings are compared with case, so "DATA.JSON" is read as delimited text.
bool isJsonFile(std::string_view file) {
  return file.ends_with(".json") || file.ends_with(".jsonl") || file.ends_with(".ndjson");
}
