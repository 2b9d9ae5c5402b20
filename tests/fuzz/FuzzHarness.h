#pragma once
// What the fuzz targets share: an input's lines run one by one on a fresh
// engine, with checks after every line and a save-and-replay check at the end
// (see FuzzHarness.cpp). A broken check ends the process with abort().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/DBEngine.h"

// Runs one line; returns whether the line went through parse (the shell runs
// its own commands apart).
using LineFunction = std::function<bool(const std::string& line)>;
// Given the input's engine, the function that runs one line on it.
using LineRunner = std::function<LineFunction(DBEngine& engine)>;

// Runs the input's lines through the runner `runnerFor` gives on an engine with `settings` (the
// exit policy is always the session's), in the emptied scratch folder; when
// `dataFile` is given, the input's bytes are first written to a file of that
// name. Returns 0, as libFuzzer expects.
int runFuzzInput(const std::uint8_t* data, std::size_t size, const LineRunner& runnerFor, const EngineSettings& settings,
                 const char* dataFile = nullptr);
