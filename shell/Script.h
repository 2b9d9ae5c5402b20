#pragma once
// Statements that come from the command line and from files: a script. Every
// line goes through runShellLine in order, under the engine's exit policy as
// it is set (a script keeps the default: a fatal error or EXIT ends the
// process). Diagnostics name each line by its source and number.

#include <istream>
#include <string>
#include <vector>

#include "shell/Shell.h"

// The standard-error line for the first FILE that cannot be read ("-" always
// can), or "" when all can. Opens and closes each file; reads nothing.
std::string firstUnreadableFile(const std::vector<std::string>& files);

// Runs every line of `input`, without its line feed, numbering them on from
// `lineNumber`. Returns false when the script must stop: an error under
// .bail on, or .quit.
bool runLines(std::istream& input, std::size_t& lineNumber, Shell& shell);
// The same for the file open on `descriptor` (standard input is 0), read in
// large blocks: a script of a million lines reads as fast as the disk allows.
bool runLines(int descriptor, std::size_t& lineNumber, Shell& shell);

// Runs the lines of each of `statements` (source "-c", numbered across them),
// then every FILE's lines ("-" is standard input, source "stdin"). Returns
// the exit status: 0 when every line ran; 1 when .bail on stopped it at an
// error; 2 with the message written when a FILE that was readable before the
// run no longer opens.
int runScript(const std::vector<std::string>& statements, const std::vector<std::string>& files,
              Shell& shell);
