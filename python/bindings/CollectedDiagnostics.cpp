#include "python/bindings/CollectedDiagnostics.h"

#include <algorithm>
#include <utility>

void CollectedDiagnostics::setLine(std::string newSource, std::size_t number, std::string text) {
  source = std::move(newSource);
  lineNumber = number;
  lineText = std::move(text);
}

// A diagnostic of a file that OPEN replays names its own place; one of a
// statement over several lines is placed in the line that holds its column.
void CollectedDiagnostics::report(const Diagnostic& diagnostic) {
  if (!diagnostic.source.empty()) {
    kept.push_back({diagnostic.source, diagnostic.line, diagnostic.column, diagnostic.severity, diagnostic.text, ""});
    return;
  }
  std::size_t number = lineNumber;
  std::size_t start = 0;
  for (std::size_t i = 0; diagnostic.column > 0 && i + 1 < diagnostic.column && i < lineText.size(); ++i) {
    if (lineText[i] != '\n') continue;
    ++number;
    start = i + 1;
  }
  std::size_t stop = lineText.find('\n', start);
  std::string line = lineText.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
  std::size_t column = diagnostic.column > 0 ? diagnostic.column - start : 0;
  kept.push_back({source, number, column, diagnostic.severity, diagnostic.text, std::move(line)});
}

std::vector<SourcedDiagnostic> CollectedDiagnostics::take() { return std::exchange(kept, {}); }

bool CollectedDiagnostics::holdsError() const {
  return std::any_of(kept.begin(), kept.end(),
                     [](const SourcedDiagnostic& each) { return each.severity == Severity::Error; });
}
