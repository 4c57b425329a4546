// SPDX-License-Identifier: MIT
#include "core/table/StoredTable.h"

#include <stdexcept>

namespace table {

StoredTable::StoredTable(std::vector<std::string> columns) : m_names(std::move(columns))
{
    // rowCount() divides by the number of columns, so a table without any is refused here.
    if (m_names.empty())
        throw std::invalid_argument("a table needs a column");
    // Views of m_names, which is const and so stays as it is for the table's lifetime.
    m_columns.assign(m_names.begin(), m_names.end());
}

std::unique_ptr<StoredTable> StoredTable::copyOf(const Table &table)
{
    const auto names = table.columns();
    auto copy = std::make_unique<StoredTable>(std::vector<std::string>(names.begin(), names.end()));
    const auto count = static_cast<int>(names.size());
    // The end is tested after the copy: a last row of 2^64 - 1 leaves no larger number for a loop
    // condition to stop at.
    for (std::uint64_t row = 0; !table.isEmpty(); ++row) {
        std::vector<std::string> cells(names.size());
        for (int column = 0; column < count; ++column)
            table.appendCell(cells[static_cast<std::size_t>(column)], row, column);
        copy->addRow(std::move(cells));
        if (row == table.lastRow())
            break;
    }
    return copy;
}

void StoredTable::addRow(std::vector<std::string> cells)
{
    // Keeps m_cells a whole number of rows, on which rowCount() and the index in appendCell()
    // rest.
    cells.resize(m_names.size());
    for (std::string &cell : cells)
        m_cells.push_back(std::move(cell));
}

void StoredTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    if (row >= rowCount() || column < 0 || static_cast<std::size_t>(column) >= m_names.size())
        throw std::out_of_range("no such cell");
    // With 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7.
    out += m_cells[row * m_names.size() + static_cast<std::size_t>(column)];
}

} // namespace table
