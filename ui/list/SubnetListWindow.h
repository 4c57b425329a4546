// SPDX-License-Identifier: MIT
#pragma once

#include "core/list/SubnetList.h"
#include "ui/shared/TableExport.h"

#include <QWidget>

class LargeTableView;
class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class TForm1;
class TableModel;

// "子网列表": every subnet of a parent block at the window's prefix, one per row, following
// every change of the main window. The parent ("父网络") is the address's classful network,
// or its network at any shorter prefix length the user picks. Double click or Enter on a row makes
// its network the window's address; Ctrl+C copies the selected rows as tab-separated text; "导出
// CSV…" writes them all to a file. One per main window, non-modal, closed by Esc.
class SubnetListWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SubnetListWindow(TForm1 &form);

    // Opens the list of `form` (made on first use), raised and active.
    static SubnetListWindow *showFor(TForm1 &form);

    LargeTableView *view() const { return m_view; }
    QString headingText() const;

    // The selected rows with the header line, tab-separated, as Ctrl+C copies them.
    QString selectionText() const;
    void copySelection();

    // Asks for a file (the chooser gets the proposed path and returns the chosen one, empty
    // for none), then exports to it.
    void exportCsv();
    void exportTo(const QString &path);
    QString proposedFileName() const;
    // The export itself, its file chooser and its progress.
    TableExport &exporter() const { return *m_export; }
    CsvExport *runningExport() const { return m_export->running(); }
    // What the last export did, until the list changes: "已导出 … 个子网到 …（… MB）".
    QString exportStatusText() const;

    // More rows than this are not put on the clipboard (about 4.5 MB of text); the export
    // takes any number.
    static constexpr int MaxCopyRows = 65536;
    // The most subnet bits a list shows: 2^30 rows (2^31 would pass what a view counts).
    static constexpr int MaxSubnetBits = 30;

signals:
    void exportFinished(CsvExport::Result result);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    SubnetList chosenList() const;
    void applyRow(int row);
    void showMenu(const QPoint &globalPos);
    void exportDone(CsvExport::Result result);
    void showError(const QString &text);
    void setHeading(const QString &text);

    TForm1 &m_form;
    // In reading order: screen readers meet the children in the order they were made.
    TableModel *m_model;
    QSpinBox *m_parentInput;
    QLabel *m_heading;
    LargeTableView *m_view;
    QLabel *m_exportStatus;
    QPushButton *m_exportButton;
    QAction *m_manual; // 使用说明, F1
    TableExport *m_export;
    SubnetList m_list;         // what the rows show
    SubnetList m_exportedList; // what the export status line speaks of
    std::uint32_t m_followedRow = 0;
    QString m_headingSource; // the heading's text before it was broken into lines
    int m_headingWidth = -1;
};
