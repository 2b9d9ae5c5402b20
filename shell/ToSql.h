#pragma once
// relsh --to-sql: the program of -c statements and FILEs, printed as one SQL
// script on standard output instead of being run.

#include "shell/Options.h"

// Translates the statements, then each FILE in order ("-" is standard input),
// streaming the script out as it goes. Returns the exit status: 0, or 1 when
// a statement was refused (the reason goes to standard error, and the script
// ends there). Where relsh's program ends (EXIT, a fatal error) the script
// ends too; a fatal end is noted on standard error.
int translateScript(const ShellOptions& options);
