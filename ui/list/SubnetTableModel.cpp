// SPDX-License-Identifier: MIT
#include "ui/list/SubnetTableModel.h"

#include "core/list/SubnetCells.h"
#include "ui/shared/ReadableText.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QToolTip>

// Serves a SubnetList to item views without storing rows: data() hands a row and column to
// cellText(), which has the core compute that one row and write its text into a shared buffer. The
// same row lookup tells isGreyed() which rows get the disabled colour and a tooltip. setList()
// replaces the list, and hasSameRows() decides whether views hear of it.
SubnetTableModel::SubnetTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// The address itself is not compared, so two addresses in the same parent block at the same prefix
// count as the same rows.
bool SubnetTableModel::hasSameRows(const SubnetList &list) const
{
    return list.rowCount() == m_list.rowCount() && list.prefix() == m_list.prefix() &&
           list.networkBits() == m_list.networkBits() &&
           list.parentNetwork() == m_list.parentNetwork();
}

void SubnetTableModel::setList(const SubnetList &list)
{
    if (hasSameRows(list)) {
        m_list = list; // another address in the same network: every cell stays
        return;
    }
    // A reset makes views drop their selection and current row. The list has to change between the
    // two calls, or a view could pair its old row count with the new rows.
    beginResetModel();
    m_list = list;
    endResetModel();
}

int SubnetTableModel::rowCount(const QModelIndex &parent) const
{
    // Table cells have no children, so a valid parent gets 0. The count must fit an int: 2^30 rows
    // do, 2^31 would not.
    return parent.isValid() ? 0 : static_cast<int>(m_list.rowCount());
}

int SubnetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : subnet_columns::Count;
}

QString SubnetTableModel::cellText(int row, int column) const
{
    // appendCell() adds to the buffer, so the previous cell's text must go first. The returned
    // QString is a copy and outlives the next call.
    m_cell.clear();
    appendCell(m_cell, m_list.row(static_cast<std::uint32_t>(row)), m_list.prefix(), column);
    return QString::fromLatin1(m_cell.data(), static_cast<qsizetype>(m_cell.size()));
}

bool SubnetTableModel::isGreyed(int row) const
{
    return !m_list.row(static_cast<std::uint32_t>(row)).classicCounted;
}

QString SubnetTableModel::greyedToolTip(int row) const
{
    // A greyed row other than 0 is described as the last one, which relies on the core greying
    // just the two ends.
    if (!isGreyed(row))
        return {};
    // In lines: on one it would be about 800 pixels wide and cover the main window.
    return readable::lines(
        (row == 0 ? QStringLiteral("第一个子网（全 0 子网，“子网零”）")
                  : QStringLiteral("最后一个子网（全 1 子网）")) +
            QStringLiteral("：经典规则（最大子网数 = 2^子网位 − 2）不计入这个子网；"
                           "现代网络（RFC 1878、RFC 3021）照常使用它。"),
        QFontMetrics(QToolTip::font()));
}

Qt::Alignment SubnetTableModel::alignment(int column)
{
    const bool number = column == subnet_columns::Index || column == subnet_columns::Hosts;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant SubnetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        return isGreyed(index.row()) ? QVariant(greyedToolTip(index.row())) : QVariant();
    case Qt::ForegroundRole:
        if (isGreyed(index.row()))
            return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

QVariant SubnetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings come from the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= subnet_columns::Count)
        return {};
    if (role == Qt::DisplayRole) {
        // The length is passed along because a string_view need not end in a null character.
        const std::string_view name = subnet_columns::Names[static_cast<std::size_t>(section)];
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}
