#pragma once
// .import and .export: data files in and out (CSV, TSV, JSON).

#include <span>
#include <string>

#include "engine/DBEngine.h"

// .import FILE NAME [--key COLUMN]
void importCommand(std::span<const std::string> arguments, DBEngine& engine);
// .export NAME FILE
void exportCommand(std::span<const std::string> arguments, DBEngine& engine);
