#include "storage/Grid.h"

// Placeholder until the grid view lands: the column blocks.
void displayGrid(const Relation& relation) { relation.display(); }
