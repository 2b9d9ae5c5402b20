#pragma once
// Reads a whole file into memory, for readers that need all of it at once.

#include <string>

#include "storage/PodArray.h"

// Puts every byte of the file at `path` into `bytes`. Returns 0, or the errno
// of the open or read that failed (bytes then holds what was read).
int readFileBytes(const std::string& path, PodArray<char>& bytes);
