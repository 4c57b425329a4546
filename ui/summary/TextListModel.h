// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>

#include <functional>

// A list whose rows are made when a view asks for them: a count and a function from row to
// text. Results run to hundreds of thousands of lines; they are kept in the caller's own
// form (blocks, errors) and written out only for the rows on screen.
class TextListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using RowText = std::function<QString(int row)>;

    explicit TextListModel(QObject *parent = nullptr);

    void setRows(int count, RowText text);
    void clear() { setRows(0, {}); }
    QString rowText(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_count = 0;
    RowText m_text;
};
