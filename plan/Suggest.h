#pragma once
// The name a mistyped name most likely meant: the nearest of the candidates
// by edit distance (letters compared without case), if it is near enough to
// be a typo.

#include <span>
#include <string>
#include <string_view>

std::string closestName(std::string_view typed, std::span<const std::string> candidates);
