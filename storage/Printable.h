#pragma once
// Text from the data as it may be shown on a terminal. A cell may hold any
// byte; control characters in it (an escape sequence can retitle a terminal,
// move its cursor or rewrite what is on screen) are shown as \xHH when the
// output goes to a terminal. Files and pipes get the bytes as they are.

#include <string>
#include <string_view>

// `text` itself when `escapeControls` is false or it holds no control
// character; otherwise a copy in `scratch` with each control character (bytes
// 0x00 to 0x1F and 0x7F, and the C1 controls U+0080 to U+009F in UTF-8) written
// as \xHH for each of its bytes. The result is valid while `text` and
// `scratch` are.
std::string_view printable(std::string_view text, bool escapeControls, std::string& scratch);
