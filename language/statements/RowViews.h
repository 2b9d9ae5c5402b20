#pragma once
// The values of one row as views into its INSERT line, for the fast path.

#include <cstddef>
#include <new>
#include <span>
#include <string_view>

// The most tokens an INSERT line on the fast path may have.
inline constexpr std::size_t kMaxTokens = 72;

// At most kMaxTokens values; only the ones set are ever made, where an
// array of views would be cleared for every line.
class RowValues {
 public:
  void set(std::size_t index, std::string_view value) {
    new (storage + index * sizeof(std::string_view)) std::string_view(value);
  }
  std::span<const std::string_view> first(std::size_t count) const {
    return {std::launder(reinterpret_cast<const std::string_view*>(storage)), count};
  }

 private:
  alignas(std::string_view) std::byte storage[kMaxTokens * sizeof(std::string_view)];
};

