// SPDX-License-Identifier: MIT
// The plan on paper: the PDF export and the print dialog's path, read back with poppler's
// tools as someone filing the pages would read them.

#include "../TestMain.h"
#include "PlanFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A PDF as poppler reads it.
struct PdfFile {
    int pages = 0;
    QSizeF pageSize; // points, of the first page
    QString text;    // in the order it was painted, without white space
    // Names as pdffonts prints them; an embedded subset has a tag in front, as in ABCDEF+Name.
    QStringList fonts;
    QStringList unembedded;
    qreal rightmostWord = 0; // points from the left edge, over every page
};

// Returns the program's standard output. A program that is missing, runs for over 60 seconds,
// crashes or exits with a nonzero code ends the whole test run.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed (poppler-utils is needed): %s", qPrintable(program),
               process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Line breaks in the PDF depend on wrapping and layout, so expected strings must pass through here
// too before they are compared with PdfFile::text. It also drops the form feeds pdftotext puts
// between pages.
QString withoutSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

PdfFile readPdf(const QString &path)
{
    PdfFile pdf;
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // Without a match the capture is empty and toInt gives 0, which fails the page count check
    // instead of passing unnoticed.
    pdf.pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    // A line such as "Page size: 595.28 x 841.89 pts" gives a width of 595.28 and a height of
    // 841.89; width above height means landscape.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    pdf.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // -raw keeps the order of the content stream, so the cells of a table row follow each other as
    // they were painted; "-" sends the text to standard output.
    pdf.text = withoutSpace(run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, "-"}));
    // A second pass, because the plain text carries no positions: -bbox lists each word with its
    // box, of which only xMax is captured.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, "-"});
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" "
                                                        "xMax=\"([\\d.]+)\""));
    for (const QRegularExpressionMatch &match : word.globalMatch(boxes))
        pdf.rightmostWord = std::max(pdf.rightmostWord, match.captured(1).toDouble());
    // name, type, encoding, then emb sub uni and the object number.
    static const QRegularExpression font(
        QStringLiteral("^(\\S+).*\\s(yes|no)\\s+(?:yes|no)\\s+(?:yes|no)\\s+\\d+\\s+\\d+\\s*$"),
        QRegularExpression::MultilineOption);
    // The heading and the dashed line of pdffonts have no yes/no columns and do not match. The
    // pattern is tied to the end of the line, so a font type containing spaces, such as "CID
    // TrueType", does not shift the captured emb column.
    for (const QRegularExpressionMatch &match :
         font.globalMatch(run(QStringLiteral("pdffonts"), {path}))) {
        pdf.fonts << match.captured(1);
        if (match.captured(2) != QStringLiteral("yes"))
            pdf.unembedded << match.captured(1);
    }
    return pdf;
}

// 15 mm in points: 15 / 25.4 inches times 72 is about 42.5. On a landscape page 841.89 points
// wide, the check below, with its one point of tolerance, lets words reach about 800.4.
constexpr qreal MarginPoints = 15 / 25.4 * 72;

} // namespace

// The planner is a child of the main window, so each test opens it anew in enterPlan and cleanup
// destroys it together with the form.
class PlanPrintTest : public QObject, public PlanFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void pdfHoldsTheWholePlan_data();
    void pdfHoldsTheWholePlan();
    void unwritablePathSaysWhyAndLeavesNothing_data();
    void unwritablePathSaysWhyAndLeavesNothing();
    void printGoesThroughThePrintDialog();

private:
    void enterPlan(const QString &parent, const QString &rows)
    {
        QVERIFY(openPlan());
        setParentText(parent);
        // The rows go in as one paste, with tabs between cells and a newline after each row. This
        // replaces the content of the application's clipboard.
        QGuiApplication::clipboard()->setText(rows);
        rowsView()->setFocus();
        QTest::keyClick(rowsView(), Qt::Key_V, Qt::ControlModifier);
    }
    void click(const QString &name)
    {
        auto *box = planControl<QCheckBox>(name);
        // A check box reacts only on its indicator and label, which may be narrower than the
        // widget, so a click in the middle could miss. Four pixels from the left edge hits the
        // indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    static QString manyRows(int count)
    {
        QString rows;
        for (int row = 1; row <= count; ++row)
            rows += QStringLiteral("第%1组\t6\n").arg(row);
        return rows;
    }
};

void PlanPrintTest::pdfHoldsTheWholePlan_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("checking");
    // Texts the PDF must hold besides the table, the summary line and the page numbers, which are
    // checked for each data row.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("landscape");
    // A lower bound, not the exact count.
    QTest::addColumn<int>("pages");

    // 300 hosts cannot fit in the 256 addresses of a /24, so the last request must be reported as
    // not fitting, while the smaller ones still leave free blocks to list.
    QTest::newRow("free blocks and a request that does not fit")
        << "192.168.1.0/24"
        << QStringLiteral("销售部\t50\n研发部\t30\n财务部\t10\n专线\t2\n仓库\t300\n") << false
        << QStringList{"父网络：192.168.1.0/24", "空闲", "放不下", "说明"} << true << 1;
    // The third cell is the user's own answer. Two of them are not written as network addresses:
    // with blocks of 16, both .40/28 and .33/28 lie in .32/28.
    QTest::newRow("check mode with the reference answer")
        << "202.119.110.0/24"
        << QStringLiteral("总部\t53\t202.119.110.128/26\n分部一\t26\t202.119.110.0/27\n"
                          "分部二\t12\t202.119.110.40/28\n分部三\t12\t202.119.110.33/28\n")
        << true << QStringList{"方式：检查我的答案（附参考答案）", "正确", "我的子网", "参考答案"}
        << false << 1;
    // The name and the reason are wider than any column may be: they wrap within it.
    QTest::newRow("long texts")
        << "192.168.1.0/24"
        << QStringLiteral("%1\t50\n仓库\t300\n").arg(QStringLiteral("很长的部门名称").repeated(8))
        << false << QStringList{"/23"} << true << 1;
    // Long addresses and counts past 2^64, and the IPv6 options among the facts.
    QTest::newRow("ipv6 parent")
        << "2001:db8::/48"
        << QStringLiteral("总部\t300\n分部\t/56\n实验室\t2001:db8:ff::/56\n仓库\t/40\n") << false
        << QStringList{"按4位边界(nibble)：否", "请求", "4722366482869645213696", "放不下"} << true
        << 1;
    // Nothing planned yet: the whole parent is free.
    QTest::newRow("empty plan") << "192.168.1.0/24" << QString() << false
                                << QStringList{"父网络：192.168.1.0/24", "日期：", "空闲"} << true
                                << 1;
    // 第150组 is the last row entered, so finding it shows that the table was not cut off at a page
    // end.
    QTest::newRow("long plan over pages")
        << "10.0.0.0/16" << manyRows(150) << false << QStringList{"第150组"} << true << 3;
}

void PlanPrintTest::pdfHoldsTheWholePlan()
{
    QFETCH(QString, parent);
    QFETCH(QString, rows);
    QFETCH(bool, checking);
    QFETCH(QStringList, shown);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    enterPlan(parent, rows);
    // Each click toggles its box, so this relies on both being unchecked in a newly opened
    // planner.
    if (checking) {
        click(QStringLiteral("checkMode"));
        click(QStringLiteral("showReference"));
    }

    // The folder and the PDF in it are deleted when the test function returns, so the file has to
    // be read before then.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.pdf"));
    // Stands in for the file dialog and hands out the path only when the planner asks for a PDF
    // and proposes a name ending in .pdf.
    planWindow()->setPathChooser([&](QWidget *, PlanWindow::FileUse use, const QString &proposed) {
        return use == PlanWindow::FileUse::Pdf && proposed.endsWith(QStringLiteral(".pdf"))
                   ? path
                   : QString();
    });
    planWindow()->exportPdfAsked();
    QVERIFY2(planWindow()->lastMessage().startsWith(QStringLiteral("已导出")),
             qPrintable(planWindow()->lastMessage()));
    const PdfFile pdf = readPdf(path);

    QVERIFY2(pdf.pages >= pages, qPrintable(QString::number(pdf.pages)));
    QCOMPARE(pdf.pageSize.width() > pdf.pageSize.height(), landscape);
    // With three pages this looks for 第1页，共3页 up to 第3页，共3页, so the total printed on each page
    // must agree with the real page count.
    for (int page = 1; page <= pdf.pages; ++page)
        QVERIFY(pdf.text.contains(QStringLiteral("第%1页，共%2页").arg(page).arg(pdf.pages)));
    // Every line of the table whole, cell after cell, and the column header on every page.
    QAbstractItemModel *model = resultsView()->model();
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header << model->headerData(column, Qt::Horizontal).toString();
    // An exact count: a page without the header fails, and so does a header painted twice.
    QCOMPARE(pdf.text.count(withoutSpace(header.join(QString()))), pdf.pages);
    // The cells are joined without separators, so a row is found only if they were painted one
    // after another. A cell that wraps still matches, because its lines follow each other and
    // white space is gone on both sides.
    for (int row = 0; row < model->rowCount(); ++row)
        QVERIFY2(pdf.text.contains(withoutSpace(resultRow(row).join(QString()))),
                 qPrintable(resultRow(row).join(u'|')));
    QVERIFY2(pdf.text.contains(withoutSpace(planWindow()->summaryText())),
             qPrintable(planWindow()->summaryText()));
    for (const QString &text : shown)
        QVERIFY2(pdf.text.contains(withoutSpace(text)), qPrintable(text));
    // Within the page's margin, and in the window's own face, embedded.
    QVERIFY2(pdf.rightmostWord <= pdf.pageSize.width() - MarginPoints + 1,
             qPrintable(QString::number(pdf.rightmostWord)));
    // Searches within the joined names instead of comparing them, because of the subset tag in
    // front of an embedded font's name.
    QVERIFY2(pdf.fonts.join(u' ').contains(QStringLiteral("UMing")),
             qPrintable(pdf.fonts.join(u' ')));
    QVERIFY2(pdf.unembedded.isEmpty(), qPrintable(pdf.unembedded.join(u' ')));
}

void PlanPrintTest::unwritablePathSaysWhyAndLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "none/plan.pdf" << QStringLiteral("不存在");
    // The test compares the name with this exact string to decide whether to create a folder there
    // first, so the two must change together.
    QTest::newRow("a folder in its place") << "plan.pdf" << QStringLiteral("是一个文件夹");
}

void PlanPrintTest::unwritablePathSaysWhyAndLeavesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    enterPlan(QStringLiteral("192.168.1.0/24"), QStringLiteral("销售部\t50\n"));
    QTemporaryDir folder;
    if (name == QStringLiteral("plan.pdf"))
        QVERIFY(QDir(folder.path()).mkdir(name));
    const QString path = folder.filePath(name);
    // Calls the export directly with the path, so no path chooser is involved and the result can
    // be checked.
    QVERIFY(!planWindow()->exportPdfTo(path));
    QVERIFY2(planWindow()->lastMessage().contains(reason) &&
                 planWindow()->lastMessage().contains(QDir::toNativeSeparators(path)),
             qPrintable(planWindow()->lastMessage()));
    // The message box is still open after the failed export has returned, so it does not block the
    // caller; the test closes it itself.
    auto *box = planWindow()->findChild<QMessageBox *>(QStringLiteral("planMessage"));
    QVERIFY(box);
    box->close();
    // The folder must hold just what the test put there: the blocking folder in one case, nothing
    // in the other. Hidden entries are listed too, so a leftover temporary file with a dotted name
    // would show.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             name == QStringLiteral("plan.pdf") ? QStringList{name} : QStringList());
    // False for a missing path and for a folder alike, so it suits both cases.
    QVERIFY(!QFileInfo(path).isFile());
}

void PlanPrintTest::printGoesThroughThePrintDialog()
{
    enterPlan(QStringLiteral("10.0.0.0/16"), manyRows(150));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));

    // Cancelled: nothing printed, nothing said.
    const QString before = planWindow()->lastMessage();
    // Starts as the orientation that is not expected, so the comparison below fails if the dialog
    // is never reached.
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    QString job;
    // Takes the place of the print dialog: returning false means cancelled, true means print. The
    // printer arrives with layout and document name already set, which is what the first call
    // records.
    planWindow()->setPrintDialog([&](QWidget *, QPrinter &printer) {
        offered = printer.pageLayout().orientation();
        job = printer.docName();
        return false;
    });
    planWindow()->printAsked();
    QCOMPARE(offered, QPageLayout::Landscape);    // the page the columns need
    QCOMPARE(job, QStringLiteral("10.0.0.0_16")); // also the name of a file printed to
    QCOMPARE(planWindow()->lastMessage(), before);

    // Page 2 alone, to a file as the dialog's "print to file" does.
    planWindow()->setPrintDialog([&](QWidget *, QPrinter &printer) {
        // With a .pdf suffix QPrinter writes a PDF file instead of sending the job to a printer.
        printer.setOutputFileName(path);
        QPageRanges second;
        // Page ranges count from 1, so this is the second page of the plan.
        second.addPage(2);
        printer.setPageRanges(second);
        return true;
    });
    planWindow()->printAsked();
    QVERIFY2(planWindow()->lastMessage().startsWith(QStringLiteral("已打印")),
             qPrintable(planWindow()->lastMessage()));
    const PdfFile pdf = readPdf(path);
    QCOMPARE(pdf.pages, 1);
    QVERIFY(pdf.pageSize.width() > pdf.pageSize.height());
    // A page printed alone keeps its number within the whole plan, so it must not read 1 of 1. The
    // pattern accepts totals from 3 to 9, matching the minimum of 3 pages that the PDF test
    // expects for the same 150 rows.
    QVERIFY(QRegularExpression(QStringLiteral("第2页，共[3-9]页")).match(pdf.text).hasMatch());
    // The first column headings run together without spaces, which shows that the table header is
    // repeated on a later page.
    QVERIFY(pdf.text.contains(QStringLiteral("名称需要主机数子网")));
    QVERIFY(!pdf.text.contains(QStringLiteral("父网络"))); // the heading is page 1's
}

TOLVANE_TEST_MAIN(PlanPrintTest)
#include "PlanPrintTest.moc"
