#pragma once
// The JSON records the playground's module hands to its page.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"
#include "storage/Relation.h"
#include "web/WebLine.h"

// `text` as a JSON string literal (quotes, backslashes and control
// characters escaped; other bytes as they are, UTF-8 passing through).
std::string jsonString(std::string_view text);

// {"name":..,"columns":[{"name":..,"type":..}..],"rows":[[cell..]..],"rowCount":N}
// with at most `maxRows` rows; cells are strings.
std::string relationJson(const Relation& relation, int maxRows);

// [{"name":..,"columns":[..],"rowCount":N}..]: the catalogue for the side panel.
std::string catalogueJson(const DBEngine& engine);

// The record of one line (see WebSession.cpp).
std::string recordJson(const std::string& out, const std::string& err, const LineOutcome& outcome,
                       const DBEngine& engine);
