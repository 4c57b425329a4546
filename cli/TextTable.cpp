// SPDX-License-Identifier: MIT
#include "cli/TextTable.h"

#include "core/table/StoredTable.h"
#include "core/table/TableWriter.h"

// Gathers rows as they come; text() copies them into a StoredTable headed by the first row and has
// the common table writer lay it out.
void TextTable::addRow(std::vector<std::string> cells)
{
    m_rows.push_back(std::move(cells));
}

std::string TextTable::text() const
{
    if (m_rows.empty())
        return {};
    table::StoredTable stored(m_rows.front());
    for (std::size_t row = 1; row < m_rows.size(); ++row)
        stored.addRow(m_rows[row]);
    // With headings alone there is no last row to name, so no row range is passed.
    if (stored.isEmpty())
        return table::tableText(stored, table::Style::Terminal, {});
    return table::tableText(stored, table::Style::Terminal, {{0, stored.lastRow()}});
}
