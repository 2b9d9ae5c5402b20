#include "shell/ShellLine.h"

#include "language/Parser.h"

void runShellLine(const std::string& line, DBEngine& engine) { parse(line, engine); }
