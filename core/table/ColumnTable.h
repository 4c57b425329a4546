// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/Table.h"

#include <memory>
#include <utility>

namespace table {

// One column of another table as a table of its own: what a list of lines shows (the prefixes
// of a summary's result without their family and count). Rows keep their kinds and notes.
class ColumnTable final : public Table
{
public:
    ColumnTable(std::unique_ptr<Table> table, int column)
        : m_table(std::move(table)), m_column(column)
    {}

    std::span<const std::string_view> columns() const override
    {
        return m_table->columns().subspan(static_cast<std::size_t>(m_column), 1);
    }
    bool isEmpty() const override { return m_table->isEmpty(); }
    std::uint64_t lastRow() const override { return m_table->lastRow(); }
    void appendCell(std::string &out, std::uint64_t row, int) const override
    {
        m_table->appendCell(out, row, m_column);
    }
    RowKind rowKind(std::uint64_t row) const override { return m_table->rowKind(row); }
    std::string rowNote(std::uint64_t row) const override { return m_table->rowNote(row); }
    bool isNumeric(int) const override { return m_table->isNumeric(m_column); }
    std::size_t widestCell(int) const override { return m_table->widestCell(m_column); }

private:
    const std::unique_ptr<Table> m_table;
    const int m_column;
};

} // namespace table
