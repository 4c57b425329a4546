// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A table for a terminal: columns padded to the widest cell by display width, separated by two
// spaces, with no spaces at line ends.

// Columns a UTF-8 text takes in a terminal, as glibc's wcwidth tells under C.UTF-8: East Asian
// Wide and Fullwidth characters and emoji presentation take 2 ("销售部" 6, "☕" 2), combining marks
// 0 ("e" + U+0301: 1).
std::size_t displayWidth(std::string_view utf8);

// Appends `text` and the spaces that bring it to `width` columns.
void appendPadded(std::string &out, std::string_view text, std::size_t width);

// Appends one line of cells at the given widths (the last cell is not padded).
void appendTableLine(std::string &out, const std::vector<std::string> &cells,
                     const std::vector<std::size_t> &widths);

class TextTable
{
public:
    void addRow(std::vector<std::string> cells);
    // Every row, each line ending in "\n".
    std::string text() const;

private:
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::size_t> m_widths;
};
