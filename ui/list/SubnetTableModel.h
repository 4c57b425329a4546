// SPDX-License-Identifier: MIT
#pragma once

#include "core/list/SubnetList.h"

#include <QAbstractTableModel>

#include <string>

// The subnet list as a table for item views: each cell is computed by the core from its row
// index when it is asked for, so the model stores one SubnetList and nothing per row. What the
// list shows is what its roles say: text, alignment, the greyed rows' colour and tooltip.
class SubnetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SubnetTableModel(QObject *parent = nullptr);

    const SubnetList &list() const { return m_list; }
    // A list of other rows resets the model; the same rows for another address of the same
    // network change nothing that is shown.
    void setList(const SubnetList &list);
    bool hasSameRows(const SubnetList &list) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString cellText(int row, int column) const;
    // Rows that the classic 2^s - 2 count leaves out, shown greyed, and why.
    bool isGreyed(int row) const;
    QString greyedToolTip(int row) const;
    static Qt::Alignment alignment(int column);

    SubnetList m_list;
    mutable std::string m_cell; // a cell's text, reused: views ask for many in a row
};
