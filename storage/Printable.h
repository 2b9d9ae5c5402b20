#pragma once
// Text from the data as it may be shown on a terminal. A cell may hold any
// byte; control characters in it (an escape sequence can retitle a terminal,
// move its cursor or rewrite what is on screen) are shown as \xHH when the
// output goes to a terminal. Files and pipes get the bytes as they are.

#include <streambuf>
#include <string>
#include <string_view>

// `text` with every control byte shown as \xHH, line feeds and tabs
// included: for a name quoted inside a message of one line.
std::string printableText(std::string_view text);

// While it lives, what is written to std::cout has its control characters
// shown as \xHH for each of their bytes: bytes 0x00 to 0x1F but the line feed
// and the tab that displays write between cells and lines, 0x7F, and the C1
// controls U+0080 to U+009F in UTF-8. The rest passes byte for byte.
class EscapedControls : public std::streambuf {
 public:
  EscapedControls();
  ~EscapedControls() override;
  EscapedControls(const EscapedControls&) = delete;
  EscapedControls& operator=(const EscapedControls&) = delete;

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  void put(unsigned char byte);
  void escape(unsigned char byte);

  std::streambuf* target;
  bool afterC1Lead = false;  // the last byte was 0xC2, not yet written
};
