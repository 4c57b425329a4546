// SPDX-License-Identifier: MIT
#pragma once

#include "ui/summary/TextListModel.h"

#include <QGroupBox>

#include <climits>
#include <cstddef>

class LargeTableView;
class QBoxLayout;
class QLabel;
class QPushButton;

// One result of the summary window: a titled list of lines with a note under it and a
// "复制" button that puts every line on the clipboard. Ctrl+C copies the selected lines. The
// list is a LargeTableView of one column: millions of lines cost what a few do.
// Double click or Enter on a line reports its row. Controls of the result's own (the K of
// "最多 K 条", the ACL vendor) go into the tool row beside the button.
class ResultPane : public QGroupBox
{
    Q_OBJECT

public:
    explicit ResultPane(const QString &title, QWidget *parent = nullptr);

    // A view shows at most INT_MAX rows; more are not expected (a row per block of a summary).
    void setRows(std::size_t count, TextListModel::RowText text);
    int rowCount() const;
    QString rowText(int row) const;
    // Every line, each ending in a line break: what "复制" copies.
    QString text() const;
    void setNote(const QString &note);
    QString note() const;

    LargeTableView *view() const { return m_view; }
    QBoxLayout *toolRow() const { return m_tools; }
    QPushButton *copyButton() const { return m_copy; }

signals:
    void rowActivated(int row);

private:
    // The lines from `first` to `last`, each ending in a line break.
    QString lines(int first, int last) const;
    void copyAll();
    void copySelection();

    TextListModel *m_model;
    QBoxLayout *m_tools;
    QPushButton *m_copy;
    LargeTableView *m_view;
    QLabel *m_note;
};
