#pragma once
// Diagnostics: a second channel beside standard output, for what a statement
// passed over in silence or reported vaguely. The engine hands each one to a
// sink that its settings name; with none (the default) nothing is made or
// written, so the library's output stays exactly the plain language's.

#include <cstddef>
#include <string>
#include <string_view>

enum class Severity {
  Error,    // the statement failed, or changed nothing it was asked to change
  Warning,  // the statement ran, but probably not as meant
  Note,     // what a shell setting did to the output (a SHOW cut short)
};

struct Diagnostic {
  Severity severity;
  std::size_t column;  // 1-based byte column in the running line; 0 for the line as a whole
  std::string text;    // one line, without its line feed
  // Where the diagnostic stands when not in the running line (a line of a
  // file that OPEN replays): that file and its 1-based line, `column` then
  // counting in that line. Empty for the running line.
  std::string source = {};
  std::size_t line = 0;
};

// Receives every diagnostic, in the order the statements report them. The
// sink decides where they go and which it keeps.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void report(const Diagnostic& diagnostic) = 0;
};

// Where 1-based byte `column` of a text of several lines stands: the line
// that holds it (its number counted from `firstLine`, and its text) and the
// column within that line. Column 0, the line as a whole, stays 0.
struct TextPlace {
  std::size_t line;
  std::size_t column;
  std::string_view lineText;
};
TextPlace placeInText(std::string_view text, std::size_t column, std::size_t firstLine);
