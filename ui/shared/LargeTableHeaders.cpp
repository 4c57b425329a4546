// SPDX-License-Identifier: MIT
#include "ui/shared/LargeTableHeaders.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

// Supplies a large table's column and row headers without running through its rows. ColumnNames
// passes on the source model's horizontal header and keeps a copy of the names, by which refresh()
// tells a changed number of columns from changed texts. RowNames keeps nothing: at each paint it
// takes the top row, row height and row count from the view and draws just the names that fit.
// Mouse events given to it go on to the view's viewport.
void LargeTableView::ColumnNames::setSource(QAbstractItemModel *source)
{
    beginResetModel();
    // The old source's signals must no longer reach refresh(); setting the same source twice would
    // otherwise connect it twice.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_names = names();
    if (source) {
        connect(source, &QAbstractItemModel::headerDataChanged, this, &ColumnNames::refresh);
        for (const auto signal :
             {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(source, signal, this, &ColumnNames::refresh);
        connect(source, &QAbstractItemModel::columnsMoved, this, &ColumnNames::refresh);
        connect(source, &QAbstractItemModel::modelReset, this, &ColumnNames::refresh);
        connect(source, &QAbstractItemModel::layoutChanged, this, &ColumnNames::refresh);
    }
    endResetModel();
}

int LargeTableView::ColumnNames::columnCount(const QModelIndex &parent) const
{
    // Counts the kept names, not the source's columns, so the number changes only inside a reset.
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant LargeTableView::ColumnNames::headerData(int section, Qt::Orientation orientation,
                                                 int role) const
{
    return m_source && orientation == Qt::Horizontal
               ? m_source->headerData(section, orientation, role)
               : QVariant();
}

QStringList LargeTableView::ColumnNames::names() const
{
    QStringList list;
    for (int column = 0; m_source && column < m_source->columnCount(); ++column)
        list << m_source->headerData(column, Qt::Horizontal).toString();
    return list;
}

void LargeTableView::ColumnNames::refresh()
{
    const QStringList now = names();
    // A new number of columns needs a reset, while renamed ones are only announced. Equal lists do
    // nothing, so a layout change from sorting leaves the header alone.
    if (now.size() != m_names.size()) {
        beginResetModel();
        m_names = now;
        endResetModel();
    } else if (now != m_names) {
        m_names = now;
        // Lists of equal size that differ hold at least one name, so the last section is never -1.
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(now.size()) - 1);
    }
}

int LargeTableView::RowNames::preferredWidth() const
{
    const int rows = m_view.rowCount();
    if (rows == 0)
        return 0;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QFontMetrics metrics = fontMetrics();
    // Measures the first and last names alone, which keeps this quick for millions of rows. It
    // relies on no name between them being wider, as with running numbers.
    return std::max(metrics.horizontalAdvance(name(0)), metrics.horizontalAdvance(name(rows - 1))) +
           4 * margin;
}

void LargeTableView::RowNames::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int rowHeight = m_view.rowHeight();
    const int top = m_view.topRow();
    const int rows = m_view.rowCount();
    QStyleOptionHeader option;
    option.initFrom(this);
    option.orientation = Qt::Vertical;
    option.textAlignment = Qt::AlignCenter;
    // Ends at the bottom edge or the last row: 400 pixels at 20 a row draw 20 names, however long
    // the table.
    for (int y = 0, row = top; y < height() && row < rows; y += rowHeight, ++row) {
        option.rect = QRect(0, y, width(), rowHeight);
        option.section = row;
        option.text = name(row);
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

QString LargeTableView::RowNames::name(int row) const
{
    const QAbstractItemModel *model = m_view.model();
    return model ? model->headerData(row, Qt::Vertical).toString() : QString();
}

void LargeTableView::RowNames::forward(QMouseEvent *event)
{
    QWidget *viewport = m_view.viewport();
    // Keeps the height of the pointer but moves it to the viewport's left edge, so the view sees a
    // click on the row beside it. The global position is worked out anew to match.
    const QPointF at(0, viewport->mapFromGlobal(event->globalPosition()).y());
    QMouseEvent moved(event->type(), at, viewport->mapToGlobal(at), event->button(),
                      event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(viewport, &moved);
}
