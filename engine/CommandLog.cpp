#include "engine/CommandLog.h"

#include <algorithm>

std::size_t CommandLog::append(std::string_view line) {
  lines.append(line);
  return lines.size() - 1;
}

void CommandLog::markFatal(std::size_t index) {
  if (index >= lines.size() || isFatal(index)) return;
  fatalLines.insert(std::upper_bound(fatalLines.begin(), fatalLines.end(), index), index);
}

bool CommandLog::isFatal(std::size_t index) const {
  return std::binary_search(fatalLines.begin(), fatalLines.end(), index);
}

std::vector<std::string> CommandLog::toStrings() const {
  std::vector<std::string> copy;
  copy.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) copy.emplace_back(lines[i]);
  return copy;
}
