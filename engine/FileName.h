#pragma once
// Saved statement files live in the working directory only: a replayed file
// may come from someone else and must not reach outside it.

#include <string>
#include <string_view>

// True when `name` + ".txt" names a file in the working directory: `name`
// holds no '/' and no NUL byte and is neither "." nor "..".
bool isWorkingDirectoryName(std::string_view name);

// The file that SAVE writes and OPEN reads for `name`.
inline std::string statementFileName(std::string_view name) { return std::string(name) + ".txt"; }
