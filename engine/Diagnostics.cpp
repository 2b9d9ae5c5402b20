/*
 * Finds the line of a multi-line text that holds a given byte column.
 */
#include "engine/Diagnostics.h"

TextPlace placeInText(std::string_view text, std::size_t column, std::size_t firstLine) {
  std::size_t start = 0;
  std::size_t line = firstLine;
  // Stops short of the column's own byte, so a line feed belongs to the line it ends: in "ab\ncd",
  // column 3 stays in the first line and column 5 becomes column 2 of the second.
  for (std::size_t i = 0; column > 0 && i + 1 < column && i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++line;
    start = i + 1;
  }
  std::size_t end = text.find('\n', start);
  std::size_t length = end == std::string_view::npos ? text.size() - start : end - start;
  return {line, column > 0 ? column - start : 0, text.substr(start, length)};
}
