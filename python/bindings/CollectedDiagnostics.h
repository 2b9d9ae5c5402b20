#pragma once
// A diagnostics sink that keeps what it is given, with the source, line
// number and text of the line that raised it, for the caller to hand on.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Diagnostics.h"

struct SourcedDiagnostic {
  std::string source;
  std::size_t line = 0;    // 1-based; 0 when the diagnostic is not about a line
  std::size_t column = 0;  // 1-based byte column; 0 for the line as a whole
  Severity severity = Severity::Error;
  std::string text;
  std::string lineText;    // the line the column points into
};

class CollectedDiagnostics : public DiagnosticSink {
 public:
  void setLine(std::string source, std::size_t number, std::string text);
  void report(const Diagnostic& diagnostic) override;
  // What was reported since the last take, in order; the sink then holds none.
  std::vector<SourcedDiagnostic> take();
  bool holdsError() const;

 private:
  std::string source;
  std::size_t lineNumber = 0;
  std::string lineText;
  std::vector<SourcedDiagnostic> kept;
};
