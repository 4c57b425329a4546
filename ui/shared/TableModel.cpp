// SPDX-License-Identifier: MIT
#include "ui/shared/TableModel.h"

#include "ui/shared/ReadableText.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QToolTip>

#include <algorithm>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TableModel::TableModel(QObject *parent) : QAbstractTableModel(parent) {}

TableModel::~TableModel() = default;

void TableModel::setTable(std::unique_ptr<table::Table> table, bool sameCells)
{
    if (sameCells && m_table) {
        m_table = std::move(table);
        return;
    }
    beginResetModel();
    m_table = std::move(table);
    m_offset = 0;
    m_rows = windowRows();
    endResetModel();
}

int TableModel::windowRows() const
{
    if (!m_table || m_table->isEmpty())
        return 0;
    const std::uint64_t last = m_table->lastRow();
    if (last < WholeRows)
        return static_cast<int>(last + 1);
    return static_cast<int>(std::min<std::uint64_t>(last - m_offset, WindowRows - 1) + 1);
}

int TableModel::rowOf(std::uint64_t row)
{
    // Below the window the difference wraps to a large number.
    if (row - m_offset < static_cast<std::uint64_t>(m_rows))
        return static_cast<int>(row - m_offset);
    beginResetModel();
    m_offset = row - row % WindowRows;
    m_rows = windowRows();
    endResetModel();
    return static_cast<int>(row - m_offset);
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : static_cast<int>(m_table->columnCount());
}

QString TableModel::cellText(int row, int column) const
{
    m_cell.clear();
    m_table->appendCell(m_cell, tableRow(row), column);
    return fromUtf8(m_cell);
}

Qt::Alignment TableModel::alignment(int column) const
{
    return (m_table->isNumeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole: {
        const std::string note = m_table->rowNote(tableRow(index.row()));
        if (note.empty())
            return {};
        // In lines: on one it would be about 800 pixels wide and cover the main window.
        return readable::lines(fromUtf8(note), QFontMetrics(QToolTip::font()));
    }
    case Qt::ForegroundRole:
        if (m_table->rowNote(tableRow(index.row())).empty())
            return {};
        return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return fromUtf8(m_table->columns()[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}
