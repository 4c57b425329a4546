// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <memory>

class LargeTableView;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TableModel;
namespace table {
class Table;
}

// One result of the summary window: a titled list of lines with a note under it and a
// "复制" button that puts every line on the clipboard. The title shares its row with the
// button, so that a low window still shows many lines. Ctrl+C copies the selected lines. The
// lines are a table of one column (core/table) shown by the one table model in a
// LargeTableView: millions of lines cost what a few do.
// Double click or Enter on a line reports its row. Controls of the result's own (the K of
// "最多 K 条", the ACL vendor) go into the tool row beside the button.
class ResultPane : public QWidget
{
    Q_OBJECT

public:
    // `title` names the pane to screen readers; `shown`, when given, is the shorter title on
    // screen (the column already says what it belongs to).
    explicit ResultPane(const QString &title, QWidget *parent = nullptr,
                        const QString &shown = QString());

    // Lines longer than the pane wrap instead of running out of sight, at the price of
    // listing only the first WrappedRows of them (text() and "复制" still give every one).
    void setWrapped();
    static constexpr int WrappedRows = 1000;

    // Shows the lines of `table`, a table of one column. The table reads what `owner` holds
    // (a summary's results): the pane keeps it as long as it shows the table.
    void setTable(std::unique_ptr<table::Table> table, std::shared_ptr<const void> owner = {});
    void clear();
    int rowCount() const;
    QString rowText(int row) const;
    // Every line, each ending in a line break: what "复制" copies.
    QString text() const;
    void setNote(const QString &note);
    QString note() const;
    // The list keeps room for `rows` lines, each as wide as `widest`, whatever the window's size.
    void setLeastRoom(int rows, const QString &widest);
    // Puts every line on the clipboard.
    void copyAll();

    LargeTableView *view() const { return m_view; }
    // The list of a wrapped pane, null otherwise.
    QPlainTextEdit *wrappedView() const { return m_wrapped; }
    QBoxLayout *toolRow() const { return m_tools; }
    QToolButton *copyButton() const { return m_copy; }

signals:
    void rowActivated(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The lines from `first` to `last`, each ending in a line break.
    QString lines(int first, int last) const;
    void copySelection();
    void showWrapped();
    // Gives the note the lines it needs at the pane's width; the list yields room for them,
    // down to one line, when the pane is too low for both.
    void fitNote();

    TableModel *m_model;
    std::shared_ptr<const void> m_owner;
    QBoxLayout *m_tools;
    QToolButton *m_copy;
    LargeTableView *m_view;
    QPlainTextEdit *m_wrapped = nullptr;
    QLabel *m_note;
    int m_leastListHeight = 0;
};
