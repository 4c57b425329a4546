// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/Table.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <string>

// Any table (core/table) as an item model for LargeTableView: cells are asked of the table when
// a view paints them, so the model keeps nothing per row. Each kind of row the table sets apart
// has a colour of its own (greyed, a readable grey, dark red), and a row's note is its tooltip.
// Numeric columns are aligned to the right, with their headers.
//
// An item model counts rows in int. A table of up to WholeRows rows is shown whole; a longer one
// (a split of up to 2^64 subnets) through a window of WindowRows rows that starts at a 64-bit
// row number, and moving to a row outside it moves the window.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr std::uint64_t WholeRows = std::uint64_t{1} << 30;
    static constexpr int WindowRows = 1 << 20;

    explicit TableModel(QObject *parent = nullptr);
    ~TableModel() override;

    // Shows another table from its first row. `sameCells` says that every cell and note reads as
    // in the table shown now (the list of another address in the same network): the views then
    // keep their place and selection.
    void setTable(std::unique_ptr<table::Table> table, bool sameCells = false);
    // Shows the same table after an edit: rows may come or go at its end and any cell may
    // change. With as many columns as before, the views keep their place, selection and column
    // widths; otherwise (another mode, another family) it is another table.
    void setEditedTable(std::unique_ptr<table::Table> table);
    // Null before the first table.
    const table::Table *table() const { return m_table.get(); }

    // The table row of the model's row 0, and of any model row.
    std::uint64_t firstShown() const { return m_offset; }
    std::uint64_t tableRow(int row) const { return m_offset + static_cast<std::uint64_t>(row); }
    // The model row of table row `row` (within the table), moving the window to hold it if
    // need be.
    int rowOf(std::uint64_t row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString cellText(int row, int column) const;
    Qt::Alignment alignment(int column) const;
    QVariant foreground(std::uint64_t row) const;
    bool hasNumericColumns() const;
    // The rows of the window that starts at m_offset.
    int windowRows() const;

    std::unique_ptr<table::Table> m_table;
    std::uint64_t m_offset = 0;
    int m_rows = 0;
    mutable std::string m_cell; // a cell's text, reused: views ask for many in a row
};
