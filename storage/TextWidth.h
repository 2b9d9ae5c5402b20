#pragma once
// How many terminal columns text takes, read as UTF-8: most characters take
// one, East Asian wide and fullwidth characters (東, Ｗ) and most emoji two,
// combining marks and zero-width characters none. Bytes that are not valid
// UTF-8 take one column each. Independent of the locale.

#include <cstddef>
#include <string_view>

std::size_t displayWidth(std::string_view text);
