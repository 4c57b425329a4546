// SPDX-License-Identifier: MIT
// Exporting to CSV: the subnet list read back against the reference rows, the
// byte-order mark and header, cancelling, failures, the file dialog's proposed name, and
// another table whose records are long.

#include "ListFixture.h"
#include "TestMain.h"

#include "core/table/StoredTable.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// Files this process writes may grow to `bytes`; writing past it fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a failing write() instead of the signal
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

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
        m_outcome.reset();
        closeWindow();
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }

    void smallListReadsBack();
    void slash32OfClassBReadsBack();
    void buttonProposesANameFromNetworkAndPrefix();
    void cancelledExportLeavesWhatWasThere_data();
    void cancelledExportLeavesWhatWasThere();
    void longExportShowsProgressAndCanBeCancelled_data();
    void longExportShowsProgressAndCanBeCancelled();
    void finishedLongExportReportsSuccess_data();
    void finishedLongExportReportsSuccess();
    void failedWriteSaysWhatIsLeft_data();
    void failedWriteSaysWhatIsLeft();
    void unwritablePathGivesAMessageAndWritesNothing();
    void anyTableWithLongRecordsReadsBack();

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
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    // Starts exporting the list of 172.16.5.4/32 (65536 rows) in chunks of 64 rows, with the
    // progress dialog shown from the first chunk on: the path of a list of millions of rows,
    // at the cost of a small one.
    void startLongPath(const QString &file)
    {
        setWindow(0xAC100504, 32);
        QVERIFY(openList());
        listWindow()->exporter().setProgressDelay(0);
        listWindow()->exporter().setChunkRows(64);
        m_outcome = std::make_unique<QSignalSpy>(listWindow(), &SubnetListWindow::exportFinished);
        listWindow()->exportTo(path(file));
        CsvExport *running = listWindow()->runningExport();
        QVERIFY(running);
        connect(running, &CsvExport::progress, this, [this] {
            if (auto *dialog = listWindow()->findChild<QProgressDialog *>())
                m_progressShown = m_progressShown || dialog->isVisible();
        });
    }
    // Waits for the export's outcome and for anything it might still send.
    static void waitForOutcome(QSignalSpy &finished)
    {
        QVERIFY(finished.count() > 0 || finished.wait(60000));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    }

    QTemporaryDir m_folder;
    bool m_progressShown = false;
    std::unique_ptr<QSignalSpy> m_outcome; // of the export startLongPath started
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
    listWindow()->exporter().setPathChooser([&](QWidget *parent, const QString &suggestion) {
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

void ExportTest::cancelledExportLeavesWhatWasThere_data()
{
    QTest::addColumn<QByteArray>("older"); // empty: no file before

    QTest::newRow("older file kept") << QByteArray("an older file\r\n");
    QTest::newRow("no file left") << QByteArray();
}

void ExportTest::cancelledExportLeavesWhatWasThere()
{
    QFETCH(QByteArray, older);
    if (!older.isEmpty())
        writeFile("list.csv", older);
    setWindow(0xAC100504, 32);
    QVERIFY(openList());
    QSignalSpy finished(listWindow(), &SubnetListWindow::exportFinished);
    listWindow()->exportTo(path("list.csv"));
    CsvExport *running = listWindow()->runningExport();
    QVERIFY(running);
    // Cancel once the first chunk is written.
    connect(running, &CsvExport::progress, running, &CsvExport::cancel);
    waitForOutcome(finished);
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    if (older.isEmpty()) {
        QVERIFY2(filesInFolder().isEmpty(), qPrintable(filesInFolder().join(u' ')));
    } else {
        QCOMPARE(read(path("list.csv")), older);
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("list.csv")}); // no temporary left
    }
    QVERIFY(listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    QVERIFY(!listWindow()->findChild<QMessageBox *>());
    QVERIFY(listWindow()->exportStatusText().isEmpty());
}

void ExportTest::longExportShowsProgressAndCanBeCancelled_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("Esc in the progress dialog") << true;
}

void ExportTest::longExportShowsProgressAndCanBeCancelled()
{
    QFETCH(bool, byEscape);
    setWindow(0x0A141E28, 32); // 2^24 rows, about a gigabyte
    QVERIFY(openList());
    listWindow()->exporter().setProgressDelay(0); // at the first progress, however fast the machine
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
    if (byEscape)
        QTest::keyClick(progress, Qt::Key_Escape);
    else
        QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait());
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    QVERIFY(filesInFolder().isEmpty());
    QTRY_VERIFY(!listWindow()->findChild<QProgressDialog *>());
    QVERIFY(listWindow()->isVisible()); // Esc was the dialog's
}

void ExportTest::finishedLongExportReportsSuccess_data()
{
    QTest::addColumn<QByteArray>("older"); // empty: no file before

    QTest::newRow("new file") << QByteArray();
    QTest::newRow("older file replaced") << QByteArray("an older file\r\n");
}

// The progress dialog runs the event loop while it shows the last progress, and the export's
// queued calls arrive then: it must still be one export that succeeded.
void ExportTest::finishedLongExportReportsSuccess()
{
    QFETCH(QByteArray, older);
    if (!older.isEmpty())
        writeFile("list.csv", older);
    m_progressShown = false;
    startLongPath("list.csv");
    if (QTest::currentTestFailed())
        return;
    QSignalSpy &outcome = *m_outcome;
    waitForOutcome(outcome);
    QCOMPARE(outcome.first().first().value<CsvExport::Result>(), CsvExport::Result::Written);
    QVERIFY(m_progressShown);
    const auto *box = listWindow()->findChild<QMessageBox *>();
    QVERIFY2(!box, qPrintable(box ? box->text() : QString()));
    const QByteArray expected = expectedFile(0xAC100504, 32, 65536);
    QCOMPARE(read(path("list.csv")), expected);
    QCOMPARE(filesInFolder(), QStringList{QStringLiteral("list.csv")});

    // Said in the list window until the list changes.
    const QString status = listWindow()->exportStatusText();
    QVERIFY2(status.startsWith(QStringLiteral("已导出 65,536 个子网到 %1（")
                                   .arg(QDir::toNativeSeparators(path("list.csv")))),
             qPrintable(status));
    QVERIFY2(status.endsWith(QStringLiteral(" MB）")), qPrintable(status));
    QTest::keyClick(listWindow(), Qt::Key_Escape); // closed and opened again, nothing changed
    QVERIFY(openList());
    QCOMPARE(listWindow()->exportStatusText(), status);
    prefix()->setValue(31);
    QVERIFY(listWindow()->exportStatusText().isEmpty());
}

// A write that fails half-way (the file size limit), with what was at the path before.
void ExportTest::failedWriteSaysWhatIsLeft_data()
{
    QTest::addColumn<QByteArray>("older");      // empty: no file before
    QTest::addColumn<bool>("changedMeanwhile"); // by another program, during the export
    QTest::addColumn<QString>("said");

    QTest::newRow("no file before") << QByteArray() << false << QStringLiteral("没有留下任何文件");
    QTest::newRow("older file kept")
        << QByteArray("an older file\r\n") << false << QStringLiteral("原有的文件没有改动");
    QTest::newRow("older file changed by another program")
        << QByteArray("an older file\r\n") << true
        << QStringLiteral("这个位置的文件在写入期间被别的程序改动了");
}

void ExportTest::failedWriteSaysWhatIsLeft()
{
    QFETCH(QByteArray, older);
    QFETCH(bool, changedMeanwhile);
    QFETCH(QString, said);
    if (!older.isEmpty())
        writeFile("list.csv", older);
    const FileSizeLimit limit(256 * 1024);
    QVERIFY(limit.isSet());
    startLongPath("list.csv");
    if (QTest::currentTestFailed())
        return;
    QSignalSpy &outcome = *m_outcome;
    if (changedMeanwhile) {
        connect(listWindow()->runningExport(), &CsvExport::progress, this,
                [this, done = false]() mutable {
                    if (!std::exchange(done, true))
                        writeFile("list.csv", "changed by another program\r\n");
                });
    }
    waitForOutcome(outcome);
    QCOMPARE(outcome.first().first().value<CsvExport::Result>(), CsvExport::Result::Failed);
    auto *box = listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage"));
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("文件超出了这个磁盘所允许的大小")) &&
                 box->text().contains(said),
             qPrintable(box->text()));
    QCOMPARE(filesInFolder(), older.isEmpty() ? QStringList() : QStringList{"list.csv"});
    if (!changedMeanwhile)
        QCOMPARE(read(path("list.csv")), older);
    QVERIFY(listWindow()->exportStatusText().isEmpty());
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

// The export of another table (the planner's), whose records are longer than a subnet's and
// need quoting: a chunk is cut once it holds about ChunkBytes, so that the buffers stay small
// however long the records are, and each record is written whole.
void ExportTest::anyTableWithLongRecordsReadsBack()
{
    auto rows = std::make_unique<table::StoredTable>(std::vector<std::string>{"名称", "说明"});
    std::string expected = std::string(table::Utf8Bom) + "名称,说明\r\n";
    for (const char fill : {'a', 'b', 'c', 'd', 'e'}) {
        const std::string name = std::string(1'500'000, fill) + ",";
        rows->addRow({name, "x"});
        expected += "\"" + name + "\",x\r\n";
    }
    CsvExport job(std::move(rows), path("long.csv"));
    QSignalSpy progress(&job, &CsvExport::progress);
    QSignalSpy finished(&job, &CsvExport::finished);
    job.start();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Written);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first().first().value<quint64>(), quint64(3)); // 4.5 MB: the first chunk
    QFile file(path("long.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == QByteArray::fromStdString(expected));
}

TOLVANE_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
