// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The user's text as a message quotes it, safe for a terminal: control characters (C0, DEL
// and C1, NUL and ESC among them) and bytes that are no UTF-8 are written as "\x1B", so that
// quoting what a user pasted never moves a cursor, rings a bell or cuts a line; a text longer
// than `longest` characters is cut after them and ends in "…".
std::string shownText(std::string_view utf8, std::size_t longest = 60);
