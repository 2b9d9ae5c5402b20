#include "language/relsh/StatementEnd.h"

void StatementEnd::feed(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      inQuote = !inQuote;
      last = c;
    } else if (inQuote) {
      last = c;
    } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
      break;  // a comment, to the end of the line
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
      last = c;
      if (c == ';') endOfLast = fed + i + 1;
    }
  }
  fed += line.size() + 1;
}
