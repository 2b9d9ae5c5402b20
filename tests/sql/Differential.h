#pragma once
// The differential check of the SQL translation: a program runs in relsh and,
// translated, on an SQL engine, and every SHOW and, at the end, every relation
// of the catalogue (older relations of a reused name too) must hold the same
// rows in the same order.

#include <optional>
#include <string>
#include <vector>

#include "sql/Dialect.h"

struct EngineCommand {
  // A shell command that runs the SQL script on its standard input and
  // writes each row of each result as one line, values separated by the
  // byte 0x1f; it fails (non-zero status) on any SQL error.
  std::string command;
  Dialect dialect;
};

// The mismatch, with the program and its translation, or nullopt when relsh
// and the engine agree. `folder` is a scratch folder for the script.
std::optional<std::string> checkProgram(const std::vector<std::string>& program,
                                        const EngineCommand& engine, const std::string& folder);

// Checks `count` random programs from `seed` on; the first mismatch, or
// nullopt. `plainQuotes` as for ProgramGenerator.
std::optional<std::string> checkRandomPrograms(int count, unsigned seed, int length,
                                               const EngineCommand& engine, bool plainQuotes,
                                               const std::string& folder);

// The command that runs sqlite3 so, or nullopt when sqlite3 is not installed.
std::optional<EngineCommand> sqliteCommand();
