// SPDX-License-Identifier: MIT
#pragma once

#include "ui/shared/LargeTableView.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// LargeTableView's two headers. Neither keeps anything per row.

// The column header's view of the model: its columns and their names, from the model itself,
// but not its rows. A header on the model would be laid out and repainted at every reset of
// the rows (in the subnet list, every change of the main window) although its names stay the
// same.
class LargeTableView::ColumnNames : public QAbstractTableModel
{
public:
    explicit ColumnNames(QObject *parent) : QAbstractTableModel(parent) {}

    void setSource(QAbstractItemModel *source);

    int rowCount(const QModelIndex &) const override { return 0; }
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList names() const;
    // Tells the header only what changed: new columns, or new names.
    void refresh();

    QPointer<QAbstractItemModel> m_source;
    QStringList m_names;
};

// The model's row names beside the rows in view: each paint asks the model for the names of
// the rows shown. A press, drag or release on a name is passed to the viewport at the row's
// left end, so that it selects as a press on the row does.
class LargeTableView::RowNames : public QWidget
{
public:
    explicit RowNames(LargeTableView &view) : QWidget(&view), m_view(view) {}

    // As wide as the first or the last row's name (the widest, where names are row numbers);
    // no room without rows.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }

private:
    QString name(int row) const;
    void forward(QMouseEvent *event);

    LargeTableView &m_view;
};
