#pragma once
// Results that can grow far beyond their operands (a cross product, a
// projection that names a column many times) are checked against the
// machine's memory before they are built: a statement that asks for more is
// refused instead of ending the process when memory runs out.

#include <cstddef>

class DBEngine;

// Bytes that holding `cells` cells of `bytes` bytes in all costs, or SIZE_MAX
// when that does not fit in a size_t.
std::size_t resultBytes(std::size_t cells, std::size_t bytes);

// When `bytes` exceed the machine's physical memory, writes the message,
// abandons the running statement and returns true.
bool refuseBeyondMemory(std::size_t bytes, DBEngine& engine);
