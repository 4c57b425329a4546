// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Columns a UTF-8 text takes in a terminal, as glibc's wcwidth tells under C.UTF-8: East Asian
// Wide and Fullwidth characters and emoji presentation take 2 ("销售部" 6, "☕" 2), combining marks
// 0 ("e" + U+0301: 1).
std::size_t displayWidth(std::string_view utf8);
