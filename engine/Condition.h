#pragma once

#include <string>

#include "storage/Relation.h"

// The rows of `relation` whose cell in the first attribute named `name` equals
// `value` byte for byte, in their order, in a relation named "TEMP" with all of
// the input's attributes. An unknown attribute name prints the lookup message
// and gives "TEMP" with the input's attributes and no rows.
Relation equality(const std::string& name, const std::string& value, const Relation& relation);
