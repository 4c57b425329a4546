// SPDX-License-Identifier: MIT
// Exporting the subnet list to CSV: the file read back against the reference rows, the
// byte-order mark and header, cancelling, failures, and the file dialog's proposed name.

#include "ListFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

class ExportTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        openWindow();
        QVERIFY(m_folder.isValid());
    }
    void cleanup()
    {
        closeWindow();
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }

    void smallListReadsBack();
    void slash32OfClassBReadsBack();
    void buttonProposesANameFromNetworkAndPrefix();
    void cancelledExportKeepsTheOlderFile();
    void cancelledExportLeavesNoFile();
    void longExportShowsProgressAndCanBeCancelled();
    void unwritablePathGivesAMessageAndWritesNothing();

private:
    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }
    // Exports the current list to `file` and waits for the outcome.
    CsvExport::Result exportTo(const QString &file)
    {
        QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
        listWindow()->exportTo(file);
        if (finished.isEmpty() && !finished.wait(60000))
            return CsvExport::Result::Failed;
        return finished.first().first().value<CsvExport::Result>();
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The whole file a list of `rowCount` rows must give, from the reference model.
    static QByteArray expectedFile(std::uint32_t address, int prefixLength, std::uint32_t rowCount)
    {
        QByteArray csv = "\xEF\xBB\xBF" + columnNames().join(u',').toUtf8() + "\r\n";
        for (std::uint32_t row = 0; row < rowCount; ++row)
            csv += expectedRow(address, prefixLength, row).join(u',').toUtf8() + "\r\n";
        return csv;
    }
    QStringList filesInFolder() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_folder;
};

void ExportTest::smallListReadsBack()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    QCOMPARE(exportTo(path("small.csv")), CsvExport::Result::Written);
    const QByteArray csv = read(path("small.csv"));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                           "序号,子网,第一个可用地址,最后一个可用地址,广播地址,可用主机数\r\n"));
    QCOMPARE(csv, expectedFile(0xC0A80182, 26, 4));
    QCOMPARE(filesInFolder(), QStringList{QStringLiteral("small.csv")});
}

void ExportTest::slash32OfClassBReadsBack()
{
    setWindow(0xAC100504, 32); // 172.16.5.4/32: 65536 rows, two chunks and more
    QVERIFY(openList());
    QCOMPARE(rows(), 65536);
    QCOMPARE(exportTo(path("b.csv")), CsvExport::Result::Written);
    const QByteArray csv = read(path("b.csv"));
    QCOMPARE(csv.count("\r\n"), 65537);
    QCOMPARE(csv, expectedFile(0xAC100504, 32, 65536));
}

void ExportTest::buttonProposesANameFromNetworkAndPrefix()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    QString proposed;
    QString answer; // the chooser is cancelled first
    listWindow()->setPathChooser([&](QWidget *parent, const QString &suggestion) {
        proposed = suggestion;
        [&] { QCOMPARE(parent, static_cast<QWidget *>(listWindow())); }();
        return answer;
    });
    auto *button = listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("192.168.1.0_26.csv"));
    QVERIFY(!listWindow()->runningExport());
    QVERIFY(filesInFolder().isEmpty());

    answer = path("chosen.csv");
    QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait());
    QCOMPARE(read(answer), expectedFile(0xC0A80182, 26, 4));
    // The next proposal is in the folder chosen last.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(answer).absolutePath());
}

void ExportTest::cancelledExportKeepsTheOlderFile()
{
    {
        QFile older(path("list.csv"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older file\r\n");
    }
    setWindow(0xAC100504, 32);
    QVERIFY(openList());
    QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
    listWindow()->exportTo(path("list.csv"));
    CsvExport *running = listWindow()->runningExport();
    QVERIFY(running);
    // Cancel once the first chunk is written.
    connect(running, &CsvExport::progress, running, &CsvExport::cancel);
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    QCOMPARE(read(path("list.csv")), QByteArray("an older file\r\n"));
    QCOMPARE(filesInFolder(), QStringList{QStringLiteral("list.csv")}); // no temporary left
    QVERIFY(listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    QVERIFY(!listWindow()->findChild<QMessageBox *>());
}

void ExportTest::cancelledExportLeavesNoFile()
{
    setWindow(0xAC100504, 32);
    QVERIFY(openList());
    QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
    listWindow()->exportTo(path("new.csv"));
    CsvExport *running = listWindow()->runningExport();
    connect(running, &CsvExport::progress, running, &CsvExport::cancel);
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    QVERIFY2(filesInFolder().isEmpty(), qPrintable(filesInFolder().join(u' ')));
}

void ExportTest::longExportShowsProgressAndCanBeCancelled()
{
    setWindow(0x0A141E28, 32); // 2^24 rows, about a gigabyte
    QVERIFY(openList());
    listWindow()->setProgressDelay(0); // at the first progress, however fast the machine
    QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
    listWindow()->exportTo(path("huge.csv"));
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (progress = listWindow()->findChild<QProgressDialog *>()) && progress->isVisible(), 10000);
    QVERIFY(progress->labelText().contains(QStringLiteral("16,777,216")));
    // The main window goes on working while it writes.
    retype(4, QStringLiteral("41"));
    QCOMPARE(text("fangwei1"), QStringLiteral("10.20.30.41"));
    auto *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait());
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    QVERIFY(filesInFolder().isEmpty());
    QTRY_VERIFY(!listWindow()->findChild<QProgressDialog *>());
}

void ExportTest::unwritablePathGivesAMessageAndWritesNothing()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    // A folder that does not exist (tests may run as root, who can write anywhere else).
    QCOMPARE(exportTo(path("missing/list.csv")), CsvExport::Result::Failed);
    auto *box = listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY2(box->text().contains(QStringLiteral("无法导出")) &&
                 box->text().contains(QStringLiteral("不存在")),
             qPrintable(box->text()));
    box->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!listWindow()->findChild<QMessageBox *>());
    QVERIFY(filesInFolder().isEmpty());
    QVERIFY(!QDir(path("missing")).exists());

    // A file where the folder should be.
    {
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QCOMPARE(exportTo(path("blocker/list.csv")), CsvExport::Result::Failed);
    box = listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage"));
    QVERIFY(box && box->text().contains(QStringLiteral("不是文件夹")));
    QCOMPARE(filesInFolder(), QStringList{QStringLiteral("blocker")});
}

TOLVANE_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
