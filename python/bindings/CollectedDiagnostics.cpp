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
  TextPlace at = placeInText(lineText, diagnostic.column, lineNumber);
  kept.push_back({source, at.line, at.column, diagnostic.severity, diagnostic.text, std::string(at.lineText)});
}

std::vector<SourcedDiagnostic> CollectedDiagnostics::take() { return std::exchange(kept, {}); }

bool CollectedDiagnostics::holdsError() const {
  return std::any_of(kept.begin(), kept.end(),
                     [](const SourcedDiagnostic& each) { return each.severity == Severity::Error; });
}
