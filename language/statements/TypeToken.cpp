#include "language/statements/TypeToken.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "storage/Attribute.h"

namespace {

// A sign and digits at the start of `text`, read up to the first other
// character. from_chars takes "-" but not "+", so the sign is read here.
std::optional<int> leadingInteger(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long long magnitude = 0;
  std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (read.ec != std::errc()) return std::nullopt;  // too many digits even for long long
  long long value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

std::optional<ColumnType> readTypeToken(std::string_view token) {
  if (token == kIntegerType) return ColumnType{std::string(kIntegerType), 0};
  std::size_t open = token.find('(');
  std::string_view typeText = open == std::string_view::npos ? token : token.substr(0, open);
  std::string_view sizeText = open == std::string_view::npos ? token : token.substr(open + 1);
  std::optional<int> size = leadingInteger(sizeText);
  if (!size) return std::nullopt;
  return ColumnType{std::string(typeText), *size};
}
