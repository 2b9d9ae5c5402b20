// The sample driver: builds the sample relation "Food" in a fresh engine and
// ends with status 0. It reads no arguments or input, prints nothing and
// writes no file.
#include "engine/DBEngine.h"
#include "engine/Sample.h"

int main() {
  DBEngine engine;
  addSampleRelation(engine);
  return 0;
}
