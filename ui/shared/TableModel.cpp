// SPDX-License-Identifier: MIT
#include "ui/shared/TableModel.h"

#include "ui/shared/ReadableText.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Shows a table::Table, whose rows are counted in 64 bits, to Qt views, which count in int. A
// table of up to WholeRows rows is shown whole; of a longer one the views see a window of at most
// WindowRows rows from m_offset on, which rowOf() moves. data() and headerData() fetch texts,
// notes and colours from m_table when asked. m_rows is the row count the views have been told, so
// it changes only between the begin and end calls of a reset, insertion or removal.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The relative luminance of WCAG, from 0 for black to 1 for white: each channel is made linear,
// then weighted.
double luminance(const QColor &colour)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The spare rows' grey: the text colour taken toward the background, as far as keeps the
// contrast of WCAG AA (4.5:1) with some margin, in a light palette or a dark one.
QColor spareRowColour(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const double background = luminance(base) + 0.05;
    // Starts halfway to the background and steps back toward the text colour until the contrast
    // suffices. Black on white gives about 3.98 at 0.5 and 4.76 at 0.45, both under 4.8, then 5.74
    // at 0.4, which is taken.
    for (double toward = 0.5; toward > 0; toward -= 0.05) {
        const QColor grey = QColor::fromRgbF(
            static_cast<float>(text.redF() + (base.redF() - text.redF()) * toward),
            static_cast<float>(text.greenF() + (base.greenF() - text.greenF()) * toward),
            static_cast<float>(text.blueF() + (base.blueF() - text.blueF()) * toward));
        const double foreground = luminance(grey) + 0.05;
        if (std::max(foreground, background) / std::min(foreground, background) >= 4.8)
            return grey;
    }
    // Reached when even a slight step toward the background costs too much contrast, as in a
    // palette whose own text has little.
    return text;
}

} // namespace

TableModel::TableModel(QObject *parent) : QAbstractTableModel(parent) {}

TableModel::~TableModel() = default;

void TableModel::setTable(std::unique_ptr<table::Table> table, bool sameCells)
{
    // No signal is sent, so views keep their selection and scroll position. This relies on the
    // caller: the new table must have the same rows, columns and texts, as m_rows and m_offset
    // stay too.
    if (sameCells && m_table) {
        m_table = std::move(table);
        return;
    }
    beginResetModel();
    m_table = std::move(table);
    // Set before windowRows(), which counts from the offset.
    m_offset = 0;
    m_rows = windowRows();
    endResetModel();
}

void TableModel::setEditedTable(std::unique_ptr<table::Table> table)
{
    const auto rowsOf = [](const table::Table &shown) {
        return shown.isEmpty() ? std::uint64_t{0} : shown.lastRow() + 1;
    };
    // Changes can be told row by row only between two tables shown whole with the same number of
    // columns; everything else is a full reset.
    if (!m_table || !table || table->columnCount() != m_table->columnCount() || m_offset != 0 ||
        rowsOf(*m_table) > WholeRows || rowsOf(*table) > WholeRows) {
        setTable(std::move(table));
        return;
    }
    const int before = m_rows;
    const auto rows = static_cast<int>(rowsOf(*table));
    const int columns = static_cast<int>(table->columnCount());
    // Compared now, as the old table is gone after the move below.
    const bool renamed = !std::ranges::equal(table->columns(), m_table->columns());
    // The difference is told as rows at the end, wherever the edit was: from 5 rows to 7, rows 5
    // and 6 are inserted; from 7 to 5, they are removed. dataChanged() for all rows then corrects
    // the rest. Qt wants the begin call before the data changes and the end call after it.
    if (rows > before)
        beginInsertRows({}, before, rows - 1);
    else if (rows < before)
        beginRemoveRows({}, rows, before - 1);
    m_table = std::move(table);
    m_rows = rows;
    if (rows > before)
        endInsertRows();
    else if (rows < before)
        endRemoveRows();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    if (renamed)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

int TableModel::windowRows() const
{
    if (!m_table || m_table->isEmpty())
        return 0;
    const std::uint64_t last = m_table->lastRow();
    if (last < WholeRows)
        return static_cast<int>(last + 1);
    // The cap is applied before adding 1: with a last row of 2^64 - 1 and offset 0, the sum would
    // wrap to 0.
    return static_cast<int>(std::min<std::uint64_t>(last - m_offset, WindowRows - 1) + 1);
}

int TableModel::rowOf(std::uint64_t row)
{
    // Below the window the difference wraps to a large number.
    if (row - m_offset < static_cast<std::uint64_t>(m_rows))
        return static_cast<int>(row - m_offset);
    // Moves the window to the block of WindowRows rows that holds the row; with blocks of 1000,
    // row 2345 would give offset 2000 and row 345. The reset invalidates the indexes views hold,
    // and rows returned earlier no longer fit. The row must exist in the table.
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
    // appendCell() adds to what is there, so the buffer shared by all cells is emptied first.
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
    // Without a table columnCount() is 0, so this also keeps the code below from using a null
    // m_table.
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
        return foreground(tableRow(index.row()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

QVariant TableModel::foreground(std::uint64_t row) const
{
    // Colours come from the palette at each call, so they follow a change of theme, except the
    // fixed dark red. Other kinds return nothing, which leaves the view its own text colour.
    switch (m_table->rowKind(row)) {
    case table::Table::RowKind::Aside:
        return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    case table::Table::RowKind::Spare:
        return QBrush(spareRowColour(QGuiApplication::palette()));
    case table::Table::RowKind::Problem:
        return QBrush(Qt::darkRed);
    default:
        return {};
    }
}

bool TableModel::hasNumericColumns() const
{
    for (int column = 0; column < columnCount(); ++column)
        if (m_table->isNumeric(column))
            return true;
    return false;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Qt's default numbers the rows from 1 within the window, not by their place in the whole
    // table.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return fromUtf8(m_table->columns()[static_cast<std::size_t>(section)]);
    // Numbers right and texts left need their headers above them; a table of texts alone
    // leaves its headers to the view, which centres them.
    if (role == Qt::TextAlignmentRole && hasNumericColumns())
        return QVariant::fromValue(alignment(section));
    return {};
}
