#pragma once
// Random statement lines for the differential run: a few relations, then
// queries, SHOW and INSERT ... RELATION statements over random expressions
// (nesting, unknown names, missing parentheses, fatal forms, huge inputs),
// with UPDATE, DELETE, SAVE, OPEN and CLOSE between them.

#include <random>
#include <string>
#include <vector>

std::vector<std::string> randomInput(std::mt19937_64& random);
