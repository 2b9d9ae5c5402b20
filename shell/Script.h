#pragma once
// Statements that come from the command line and from files: a script. Every
// line goes through parse in order, under the engine's exit policy as it is
// set (a script keeps the default: a fatal error or EXIT ends the process).

#include <istream>
#include <string>
#include <vector>

#include "engine/DBEngine.h"

// The standard-error line for the first FILE that cannot be read ("-" always
// can), or "" when all can. Opens and closes each file; reads nothing.
std::string firstUnreadableFile(const std::vector<std::string>& files);

// Runs every line of `input`, without its line feed, through parse.
void runLines(std::istream& input, DBEngine& engine);
// The same for the file open on `descriptor` (standard input is 0), read in
// large blocks: a script of a million lines reads as fast as the disk allows.
void runLines(int descriptor, DBEngine& engine);

// Runs the lines of each of `statements`, then every FILE's lines ("-" is standard input). Returns
// the exit status: 0, or 2 with the message written when a FILE that was
// readable before the run no longer opens.
int runScript(const std::vector<std::string>& statements, const std::vector<std::string>& files,
              DBEngine& engine);
