#pragma once
// Reads the lines of an interactive session from the terminal. With GNU
// readline or libedit (chosen when the shell is built) the line can be edited
// and earlier lines recalled, and the history is kept across sessions in a
// file; without either, lines are read as typed and no history is kept.
//
// While a LineEditor lives, Ctrl-C never ends the process: at the prompt it
// abandons the line being typed and shows a fresh prompt; while a statement
// runs it is ignored. The destructor puts the default back.

#include <optional>
#include <string>

class LineEditor {
 public:
  // `historyFile` is read now and extended with every line read; "" keeps no
  // history. A missing file is created with the first line.
  explicit LineEditor(std::string historyFile);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows the prompt (msg::kShellPrompt) and reads one line, without its line
  // feed. nullopt at the end of input (Ctrl-D on an empty line).
  std::optional<std::string> readLine();

 private:
  [[maybe_unused]] std::string historyFile;  // unused without a line-editing library
};
