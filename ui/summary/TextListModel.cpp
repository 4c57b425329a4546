// SPDX-License-Identifier: MIT
#include "ui/summary/TextListModel.h"

// Answers a view from a row count and a text function, calling the function per request and
// storing no strings.
TextListModel::TextListModel(QObject *parent) : QAbstractListModel(parent) {}

void TextListModel::setRows(int count, RowText text)
{
    beginResetModel();
    // Tested before the move empties `text`; without a function there are no rows, so rowText()
    // never calls an empty one.
    m_count = text ? count : 0;
    m_text = std::move(text);
    endResetModel();
}

QString TextListModel::rowText(int row) const
{
    return row >= 0 && row < m_count ? m_text(row) : QString();
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return rowText(index.row());
}
