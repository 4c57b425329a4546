// SPDX-License-Identifier: MIT
#pragma once

#include "ui/CsvExport.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class LargeTableView;
class QLabel;
class QProgressDialog;
class QPushButton;
class SubnetTableModel;
class TForm1;

// "子网列表": every subnet of the window's classful network at the window's prefix, one per
// row, following every change of the main window. Double click or Enter on a row makes its
// network the window's address; Ctrl+C copies the selected rows as tab-separated text;
// "导出 CSV…" writes them all to a file. One per main window, non-modal, closed by Esc.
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
    using PathChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    CsvExport *runningExport() const { return m_export; }
    // How long an export runs before its progress dialog shows (half a second).
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

    // More rows than this are not put on the clipboard (about 4.5 MB of text); the export
    // takes any number.
    static constexpr int MaxCopyRows = 65536;

signals:
    void exportFinished(CsvExport::Result result);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void follow();
    void applyRow(int row);
    void showMenu(const QPoint &globalPos);
    void exportDone(CsvExport::Result result);
    void showError(const QString &text);

    TForm1 &m_form;
    // In reading order: screen readers meet the children in the order they were made.
    SubnetTableModel *m_model;
    QLabel *m_heading;
    LargeTableView *m_view;
    QLabel *m_hint;
    QPushButton *m_exportButton;
    QPointer<CsvExport> m_export;
    QPointer<QProgressDialog> m_progress;
    PathChooser m_choosePath;
    QString m_lastFolder;
    int m_progressDelay = 500;
    std::uint32_t m_followedRow = 0;
};
