#pragma once
// Reading the arguments of the shell's own commands. Every refusal is an
// error diagnostic at the token it concerns, and changes nothing.

#include <optional>
#include <string_view>

#include "language/TokenList.h"
#include "shell/Shell.h"

// True when `arguments` holds between `least` and `most` tokens; otherwise
// reports the command's usage (its help line's form) and returns false.
bool takesArguments(const TokenList& arguments, std::size_t least, std::size_t most,
                    std::string_view help, Shell& shell);
// "on" or "off" as a switch; otherwise reports the usage and returns nullopt.
std::optional<bool> readSwitch(const TokenList& arguments, std::string_view help, Shell& shell);
