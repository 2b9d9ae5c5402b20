#include "python/bindings/CollectedDiagnostics.h"

#include <algorithm>
#include <utility>

void CollectedDiagnostics::setLine(std::string newSource, std::size_t number, std::string text) {
  source = std::move(newSource);
  lineNumber = number;
  lineText = std::move(text);
}

void CollectedDiagnostics::report(const Diagnostic& diagnostic) {
  kept.push_back({source, lineNumber, diagnostic.column, diagnostic.severity, diagnostic.text, lineText});
}

std::vector<SourcedDiagnostic> CollectedDiagnostics::take() { return std::exchange(kept, {}); }

bool CollectedDiagnostics::holdsError() const {
  return std::any_of(kept.begin(), kept.end(),
                     [](const SourcedDiagnostic& each) { return each.severity == Severity::Error; });
}
