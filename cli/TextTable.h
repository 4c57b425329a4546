// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A small table for a terminal, gathered row by row: the first row holds the column names. It
// is written as every table is (core/table/TableWriter): columns padded to the widest cell by
// display width, two spaces apart, no spaces at line ends.
class TextTable
{
public:
    void addRow(std::vector<std::string> cells);
    // Every row, each line ending in "\n".
    std::string text() const;

private:
    std::vector<std::vector<std::string>> m_rows;
};
