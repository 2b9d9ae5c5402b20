#pragma once
// Where an interactive session keeps its history.

#include <string>

// "$HOME/.relsh_history", or "" (no history) when HOME is unset or empty.
std::string historyFilePath();
