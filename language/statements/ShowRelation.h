#pragma once
// What SHOW does with a relation, in either language: offers it to the
// engine's show sink, or prints it in the engine's display form, control
// characters escaped where the setting says so (on a terminal); a cut by
// maxRows is noted at 1-based byte `noteColumn` of the running line.

#include <cstddef>

#include "engine/DBEngine.h"

void showRelation(const Relation& relation, DBEngine& engine, std::size_t noteColumn);
