#pragma once

#include "engine/DBEngine.h"

// Adds the sample relation "Food" (Breakfast, Lunch, Dinner; three rows, each
// column of type text "VARCHAR(20)", Breakfast the key) to the catalogue with
// createTable(name, attributes). The command log does not change.
void addSampleRelation(DBEngine& engine);
