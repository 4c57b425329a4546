// SPDX-License-Identifier: MIT
#include "ui/shared/TableExport.h"

#include "ui/shared/OwnWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QProgressDialog>
#include <QStandardPaths>

#include <iterator>
#include <limits>

namespace {

// Takes a list of subnets from the file dialog to a CSV file and reports the outcome. choosePath()
// asks for the path; exportTo() hands the rows to a CsvExport and ties its signals to a progress
// dialog; the export's finished signal leads to done(), which clears both away, keeps a line of
// text or opens a warning, and emits finished(). A set m_export marks an export as running, so
// exportTo() refuses another until done() has reset it.
QString number(quint64 value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(value);
}

// A file's size as a user reads it: three figures in decimal units, as file managers show
// them ("576 MB", "1.16 GB", "4.55 MB", "325 字节").
QString fileSize(qint64 bytes)
{
    if (bytes < 1000)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char *const units[] = {"kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // 999.5 and not 1000, as the value is rounded afterwards: 999,600 bytes are 999.6 kB, which
    // would read "1000 kB", and become "1.00 MB" instead. TB is the last unit, however large the
    // value.
    while (value >= 999.5 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    // The limits lie where rounding would add a fourth figure: 9.996 gives "10.0", not "10.00",
    // and 99.96 gives "100", not "100.0".
    const int decimals = value >= 99.95 ? 0 : value >= 9.995 ? 1 : 2;
    return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', decimals) + u' ' +
           QLatin1String(units[unit]);
}

QString askPath(QWidget *parent, const QString &proposed)
{
    QFileDialog dialog(parent, QStringLiteral("导出 CSV"), proposed,
                       QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

TableExport::TableExport(QWidget &window, QString warningTitle, QString warningName)
    : QObject(&window), m_window(window), m_warningTitle(std::move(warningTitle)),
      m_warningName(std::move(warningName)), m_choosePath(askPath)
{}

QString TableExport::choosePath(const QString &proposedName)
{
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Also catches a remembered folder that has been deleted since: the proposal then falls back
    // to the home folder, not to the documents folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = m_choosePath(&m_window, QDir(folder).filePath(proposedName));
    if (!path.isEmpty())
        m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void TableExport::exportTo(std::unique_ptr<table::Table> rows, const QString &path)
{
    // The refused rows are destroyed with the argument, and no finished() is emitted for this
    // call.
    if (m_export)
        return;
    m_export = new CsvExport(std::move(rows), path, this);
    m_export->setChunkRows(m_chunkRows);
    // After a cancelled or failed export the text stays empty rather than telling of an earlier
    // success.
    m_doneText.clear();

    // Shown only when the export takes longer than m_progressDelay. The dialog counts in int:
    // a longer table is counted in steps of as many rows as it takes.
    const quint64 rowCount = m_export->rowCount();
    // 5,000,000,000 rows give 2 + 1 = 3, so the dialog counts to 1,666,666,666; below the int
    // limit the step is 1.
    const quint64 step = rowCount / std::numeric_limits<int>::max() + 1;
    m_progress = new QProgressDialog(QStringLiteral("正在把 %1 个子网导出到\n%2")
                                         .arg(number(rowCount), QDir::toNativeSeparators(path)),
                                     QStringLiteral("取消"), 0, static_cast<int>(rowCount / step),
                                     &m_window);
    m_progress->setWindowTitle(QStringLiteral("导出 CSV"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(m_progressDelay);
    // Otherwise the dialog would reset and hide itself on reaching its maximum; done() takes it
    // down.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, m_export, &CsvExport::cancel);
    connect(m_export, &CsvExport::progress, this, [this, step](quint64 written) {
        if (m_progress)
            m_progress->setValue(static_cast<int>(written / step));
    });
    connect(m_export, &CsvExport::finished, this, &TableExport::done);
    // Last, so that the settings and connections are in place before the first signal can come.
    m_export->start();
}

void TableExport::done(CsvExport::Result result)
{
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    // Read before m_export is reset, for the warning further down.
    const QString error = m_export ? m_export->errorText() : QString();
    if (m_export) {
        if (result == CsvExport::Result::Written)
            m_doneText =
                QStringLiteral("已导出 %1 个子网到 %2（%3）")
                    .arg(number(m_export->rowCount()), QDir::toNativeSeparators(m_export->path()),
                         fileSize(m_export->bytesWritten()));
        // Not deleted at once: this slot runs on a signal of that very object.
        m_export->deleteLater();
    }
    // Reset before finished() is emitted, so that a slot connected to it can start the next
    // export.
    m_export = nullptr;
    if (result == CsvExport::Result::Failed)
        openWarning(m_window, m_warningTitle, error, m_warningName);
    emit finished(result);
}
