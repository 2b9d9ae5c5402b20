// Array blocks under WebAssembly (see ArrayBlocks.h): the module's heap has
// no mappings of its own, so every block is malloc's.
#include "storage/ArrayBlocks.h"

#include <cstdlib>

void* resizeArrayBlock(void* block, std::size_t, std::size_t newBytes) { return std::realloc(block, newBytes); }

void freeArrayBlock(void* block, std::size_t) { std::free(block); }
