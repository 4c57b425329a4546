// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/Table.h"

#include <memory>
#include <string>
#include <vector>

namespace table {

// A table whose cells are kept as texts, for the small tables that are made whole at once (a
// terminal table of a few rows). It cannot be copied: its column names are views of its own
// texts.
class StoredTable final : public Table
{
public:
    explicit StoredTable(std::vector<std::string> columns);
    // The column names and cells of any table, as they read now: what an export writes while
    // the table shown may change. Notes and numeric columns are not kept.
    static std::unique_ptr<StoredTable> copyOf(const Table &table);
    StoredTable(const StoredTable &) = delete;
    StoredTable &operator=(const StoredTable &) = delete;

    // The cells of the next row; missing ones are empty, extra ones are dropped.
    void addRow(std::vector<std::string> cells);
    std::uint64_t rowCount() const { return m_cells.size() / m_names.size(); }

    std::span<const std::string_view> columns() const override { return m_columns; }
    bool isEmpty() const override { return m_cells.empty(); }
    std::uint64_t lastRow() const override { return rowCount() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;

private:
    const std::vector<std::string> m_names;
    std::vector<std::string_view> m_columns;
    std::vector<std::string> m_cells; // row after row
};

} // namespace table
