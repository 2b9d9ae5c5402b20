#pragma once
// The text of one cell as a column gives it: a view of text the column
// stores, or, for a number the column stores as a number, its print held in
// the value itself.
//
// A view of the text is taken only from a CellText that lives on (an
// lvalue): the view of a temporary one's print would dangle, so that
// conversion does not compile. Keep the CellText, then view it.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

class CellText {
 public:
  // The longest print of a number: a sign, 19 digits, a point and a zero.
  static constexpr std::size_t kPrintRoom = 23;

  CellText() = default;
  // A view of text stored elsewhere, which must outlive this value's use.
  CellText(std::string_view text) : data_(text.data()), size_(text.size()) {}
  CellText(const char* text) : CellText(std::string_view(text)) {}
  // The one print of scaled / 10^scale (see printDecimal). Inline for the
  // usual number, a whole one of up to eight digits: operators that hash or
  // group by a column's texts print one a row.
  static CellText ofNumber(std::int64_t scaled, int scale) {
    if (scale != 0 || scaled < 0 || scaled >= 100000000) return ofAnyNumber(scaled, scale);
    CellText text;
    text.printed_ = true;
    auto value = static_cast<std::uint64_t>(scaled);
    std::uint64_t digits = eightDigits(value);
    std::memcpy(text.print_ + kPrintRoom - 8, &digits, 8);
    text.size_ = 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10000) + (value >= 100000) +
                 (value >= 1000000) + (value >= 10000000);
    return text;
  }

  CellText(const CellText& other) { copyFrom(other); }
  CellText& operator=(const CellText& other) {
    copyFrom(other);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t index) const { return begin()[index]; }

  std::string_view view() const& { return std::string_view(begin(), size_); }
  std::string_view view() const&& = delete;
  operator std::string_view() const& { return view(); }
  operator std::string_view() const&& = delete;
  const char* data() const& { return begin(); }
  const char* data() const&& = delete;
  // A copy of the text; fine on a temporary.
  std::string str() const { return std::string(begin(), size_); }
  explicit operator std::string() const { return str(); }

  // As std::string_view::compare.
  int compare(const CellText& other) const {
    return std::string_view(begin(), size_).compare(std::string_view(other.begin(), other.size_));
  }

  friend bool operator==(const CellText& a, const CellText& b) { return a.same(b.begin(), b.size_); }
  friend bool operator==(const CellText& a, std::string_view b) { return a.same(b.data(), b.size()); }
  friend bool operator==(const CellText& a, const char* b) { return a == std::string_view(b); }
  // Through compare: the playground's standard library has no <=> of string views.
  friend std::strong_ordering operator<=>(const CellText& a, const CellText& b) { return a.compare(b) <=> 0; }
  friend std::strong_ordering operator<=>(const CellText& a, std::string_view b) {
    return std::string_view(a.begin(), a.size_).compare(b) <=> 0;
  }
  friend std::ostream& operator<<(std::ostream& out, const CellText& text) {
    return out.write(text.begin(), static_cast<std::streamsize>(text.size_));
  }
  friend std::string operator+(std::string a, const CellText& b) { return a.append(b.begin(), b.size_); }
  friend std::string operator+(const CellText& a, std::string_view b) { return a.str().append(b); }

 private:
  static CellText ofAnyNumber(std::int64_t scaled, int scale);
  // The eight digits of `value` (below 10^8, zeros in front) as the bytes
  // of a word, the first digit in its lowest byte: split into halves, then
  // quarters, then digits, every part in a lane of its own, at once.
  static std::uint64_t eightDigits(std::uint64_t value) {
    std::uint64_t halves = value / 10000 | (value % 10000) << 32;
    std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;  // each lane / 100
    std::uint64_t quarters = hundreds | (halves - hundreds * 100) << 16;
    std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;  // each lane / 10
    std::uint64_t digits = tens | (quarters - tens * 10) << 8;
    return digits + 0x3030303030303030ULL;
  }
  const char* begin() const { return printed_ ? print_ + kPrintRoom - size_ : data_; }
  bool same(const char* other, std::size_t size) const {
    return size == size_ && (size == 0 || std::memcmp(begin(), other, size) == 0);
  }
  void copyFrom(const CellText& other) {
    size_ = other.size_;
    printed_ = other.printed_;
    if (printed_) {
      std::memcpy(print_, other.print_, kPrintRoom);
    } else {
      data_ = other.data_;
    }
  }

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool printed_ = false;
  char print_[kPrintRoom];
};

inline std::string& operator+=(std::string& out, const CellText& text) { return out.append(text.view()); }
