#pragma once
// The common INSERT line, run without building a token list: replaying a
// saved file is mostly such lines.

#include <string>

#include "engine/DBEngine.h"
#include "language/statements/RowViews.h"

// When `line` is an INSERT INTO name VALUES FROM ( ... ) ; that the general
// path would run without a message (a stored target, values of the right
// kinds, one per column, then ")" and the final ";"), runs it exactly as that
// path does (the trace, the row's warnings on the diagnostics channel, the
// row added to every relation of that name) and returns true.
// Otherwise returns false having printed and changed nothing, so that the
// general path runs the line and reports what is wrong with it. The command
// log is the caller's.
bool runPlainInsert(const std::string& line, DBEngine& engine);

// The same for the relsh language: only when every value of an INTEGER column
// is a signed 64-bit integer written as relsh stores it (no + sign, no
// leading zero).
// `log` logs the line just before the row is added; when it returns false
// (no memory) no row is added. False, with nothing logged, for any other line.
bool runRelshInsert(std::string_view line, DBEngine& engine, bool (*log)(std::string_view, DBEngine&));

// The target of `line` when runRelshInsert runs it on its fast path and the
// line is in the one-blank form (the form the log writes of the row it adds),
// with `row`'s first values set to the line's values; null otherwise. Reads
// the engine only, so that threads may ask it at once.
const Relation* readRelshSpacedInsert(std::string_view line, const DBEngine& engine, RowValues& row);
