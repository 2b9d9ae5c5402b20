#pragma once
// The fuzz targets' oracles: reading a file never writes one, and a saved run
// rebuilds what it held.

#include <map>
#include <string>

#include "engine/DBEngine.h"

// Every file of the working directory by name, with its bytes.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshotFolder();

// Saves the engine's run, checks that the file replays on a fresh engine with
// the same settings to the same catalogue, that the replay left every file as
// it was, and that saving the replayed run writes the same file. Runs with a
// line nested nearly as deep as the bound are passed over: a replay nests one
// level deeper. Null when all holds; otherwise what went wrong.
const char* replayDiffers(DBEngine& engine);
