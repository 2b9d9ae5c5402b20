#pragma once
// Timing one statement inside the process, for the benchmark timers.

#include <chrono>
#include <string>

#include "engine/DBEngine.h"
#include "language/Parser.h"
#include "storage/Platform.h"

// An engine set up as relsh sets up its own (the extended language, no
// traces, `threads` threads), in a process that keeps freed memory as relsh
// does. Called first thing in main, before any thread starts.
inline void setUpAsRelsh(DBEngine& engine, unsigned threads) {
  keepFreedMemory();
  engine.settings().traces = false;
  engine.settings().extensions = true;
  engine.settings().threads = threads;
}

// Seconds that `statement` ("NAME <- expression ;") takes through parse;
// afterwards its result NAME is closed again, so that every run starts from
// the same catalogue.
inline double secondsOf(const std::string& statement, DBEngine& engine) {
  auto start = std::chrono::steady_clock::now();
  parse(statement, engine);
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  parse("CLOSE " + statement.substr(0, statement.find(' ')) + " ;", engine);
  return spent.count();
}
