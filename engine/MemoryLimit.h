#pragma once
// A statement that needs more memory than the process can have fails alone:
// it writes "Failure to compute: ...", changes nothing, and the run goes on
// with every relation intact; saved files leave its line out. Results that can grow far beyond their operands
// (a cross product, a projection that names a column many times) and the
// work space of the set operators are measured against the memory limits
// (storage/MemoryGuard.h) before they are built; growth that fails all the
// same leaves its relation flagged (Relation::allocationFailed), and the
// operation that grew it refuses its statement.

#include <cstddef>

class DBEngine;
class Relation;

// Bytes that holding `cells` cells of `bytes` bytes in all costs, or SIZE_MAX
// when that does not fit in a size_t.
std::size_t resultBytes(std::size_t cells, std::size_t bytes);

// The bytes of every cell of `relation`.
std::size_t relationBytes(const Relation& relation);

// When `bytes` more cannot be had, writes the message, counts the error,
// abandons the running statement and returns true.
bool refuseBeyondMemory(std::size_t bytes, DBEngine& engine);

// Writes the message that memory ran out, counts the error and abandons the
// running statement.
void refuseOutOfMemory(DBEngine& engine);

// Writes the message for a line that was too long to read (LineReader) and
// counts the error; the run goes on with the next line.
void reportDroppedLine(DBEngine& engine);

// When `relation` could not get memory it asked for, clears the flag, writes
// the message, counts the error, abandons the running statement and returns
// true.
bool refuseFailedAllocation(Relation& relation, DBEngine& engine);
