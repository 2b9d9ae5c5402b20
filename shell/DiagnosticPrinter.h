#pragma once
// The shell's diagnostics sink: writes each diagnostic to standard error in
// the compiler form
//
//   SOURCE:LINE:COLUMN: error: TEXT        (":COLUMN" left out when it is 0)
//
// after flushing standard output, so that both read in the order they
// happened on a terminal. In an interactive session the running line and a
// caret line under COLUMN follow.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Diagnostics.h"

class DiagnosticPrinter : public DiagnosticSink {
 public:
  // Where the lines come from: a FILE's name, "-c", "stdin", or "relsh" for an
  // interactive session (which also echoes the line under the diagnostic).
  void setSource(std::string source, bool interactive);
  // The line about to run: its number in its source and its text, which
  // must outlive the diagnostics it raises. A relsh statement's text may
  // hold several lines: a column past a line feed is placed in its own line.
  void setLine(std::size_t number, std::string_view text);
  // --no-warnings: only errors (and notes) are written.
  void keepWarnings(bool keep) { warnings = keep; }
  const std::string& sourceName() const { return source; }
  // The running line's text, as setLine gave it.
  std::string_view line() const { return lineText; }

  void report(const Diagnostic& diagnostic) override;

 private:
  std::string source = "stdin";
  bool interactive = false;
  bool warnings = true;
  std::size_t lineNumber = 0;
  std::string_view lineText;
};
