#include "engine/LineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> linesRead(const std::string& text, std::size_t bufferBytes) {
  std::ofstream("input.txt", std::ios::binary) << text;
  int descriptor = open("input.txt", O_RDONLY);
  LineReader reader(descriptor, bufferBytes);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  close(descriptor);
  return lines;
}

// As linesRead, taking every other line from the whole lines ahead (passed
// over with skip) once the first has been read.
std::vector<std::string> linesReadAhead(const std::string& text, std::size_t bufferBytes) {
  std::ofstream("input.txt", std::ios::binary) << text;
  int descriptor = open("input.txt", O_RDONLY);
  LineReader reader(descriptor, bufferBytes);
  std::vector<std::string> lines;
  std::string line;
  for (bool ahead = false;; ahead = !ahead) {
    std::string_view whole = lines.empty() ? std::string_view() : reader.wholeLinesAhead();
    if (ahead && !whole.empty()) {
      std::string_view first = whole.substr(0, whole.find('\n'));
      lines.emplace_back(first);
      reader.skip(first.size() + 1);
      continue;
    }
    if (!reader.next(line)) break;
    lines.push_back(line);
  }
  close(descriptor);
  return lines;
}

// Lines shorter than, as long as and longer than the buffer (8 bytes here),
// line feeds on and around its edges, and a last line without a line feed.
TEST(LineReaderTest, ReadsLinesOfEveryLengthAroundItsBuffer) {
  const std::string seven(7, 'a');
  const std::string eight(8, 'b');
  const std::string long_(40, 'c');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"\n\n\n", {"", "", ""}},
      {seven + "\n", {seven}},
      {eight + "\n", {eight}},
      {eight, {eight}},
      {seven + "\n" + eight + "\n" + seven, {seven, eight, seven}},
      {long_ + "\n" + "x\n" + long_, {long_, "x", long_}},
      {"x\n" + long_ + "\n\n" + eight + "\n", {"x", long_, "", eight}},
  };
  TempDir folder;
  for (const Case& c : cases) {
    EXPECT_EQ(linesRead(c.text, 8), c.lines) << c.text;
    EXPECT_EQ(linesRead(c.text, 1), c.lines) << c.text;
    EXPECT_EQ(linesRead(c.text, LineReader::kBufferBytes), c.lines) << c.text;
    EXPECT_EQ(linesReadAhead(c.text, 8), c.lines) << c.text;
    EXPECT_EQ(linesReadAhead(c.text, LineReader::kBufferBytes), c.lines) << c.text;
    // A buffer no memory can hold: the reader makes do with a smaller one.
    EXPECT_EQ(linesRead(c.text, std::size_t{1} << 62), c.lines) << c.text;
  }
}

}  // namespace
