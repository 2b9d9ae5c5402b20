/*
 * Fills three columns in memory and registers them as one table; cells at the same position form a
 * row, so the first is Pancakes, Turkey Sandwich, Steak.
 */
#include "engine/Sample.h"

#include <vector>

void addSampleRelation(DBEngine& engine) {
  Attribute breakfast("Breakfast", "VARCHAR(20)", true);
  Attribute lunch("Lunch", "VARCHAR(20)", false);
  Attribute dinner("Dinner", "VARCHAR(20)", false);
  for (const char* cell : {"Pancakes", "Waffles", "Biscuits"}) breakfast.addCell(cell);
  for (const char* cell : {"Turkey Sandwich", "Caesar Salad", "Pizza"}) lunch.addCell(cell);
  for (const char* cell : {"Steak", "Shrimp", "Ribs"}) dinner.addCell(cell);
  engine.createTable("Food", std::vector<Attribute>{breakfast, lunch, dinner});
}
