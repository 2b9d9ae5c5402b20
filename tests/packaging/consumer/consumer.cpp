// A program that runs three statements through an installed relsh library.
#include <relsh/language/Parser.h>

int main() {
  DBEngine engine;
  parse("CREATE TABLE Staff ( id INTEGER , name VARCHAR(20) ) PRIMARY KEY ( id ) ;", engine);
  parse("INSERT INTO Staff VALUES FROM ( 1 , \"Ada\" ) ;", engine);
  parse("SHOW Staff ;", engine);
  return 0;
}
