// SPDX-License-Identifier: MIT
#pragma once

#include "ui/shared/CsvExport.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// "导出 CSV…" of a window's list of subnets: asks for a file (in the folder used last, under the
// name the window proposes), writes the list through CsvExport with a window-modal progress
// dialog that shows once the export takes longer than a moment, and says how it went: a line
// for the window after success ("已导出 … 个子网到 …（… MB）"), a warning that names what went
// wrong after a failure. One export at a time.
class TableExport : public QObject
{
    Q_OBJECT

public:
    // Warnings are shown over `window` with its title and object name.
    TableExport(QWidget &window, QString warningTitle, QString warningName);

    // The chosen path, or empty when the user chose none; the next proposal is in its folder.
    QString choosePath(const QString &proposedName);
    // Starts writing `rows` to `path`, unless an export runs; finished() follows.
    void exportTo(std::unique_ptr<table::Table> rows, const QString &path);
    CsvExport *running() const { return m_export; }
    // What the last export that was written wrote, as the window shows it.
    const QString &doneText() const { return m_doneText; }

    using PathChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // How long an export runs before its progress dialog shows (half a second), and the rows
    // it formats at a time (CsvExport::ChunkRows): a test makes a small list take the long
    // path with them.
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }
    void setChunkRows(quint32 rows) { m_chunkRows = rows; }

signals:
    // After the warning of a failure is open.
    void finished(CsvExport::Result result);

private:
    void done(CsvExport::Result result);

    QWidget &m_window;
    const QString m_warningTitle, m_warningName;
    QPointer<CsvExport> m_export;
    QPointer<QProgressDialog> m_progress;
    PathChooser m_choosePath;
    QString m_lastFolder;
    QString m_doneText;
    int m_progressDelay = 500;
    quint32 m_chunkRows = CsvExport::ChunkRows;
};
