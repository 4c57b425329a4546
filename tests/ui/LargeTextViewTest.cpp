// SPDX-License-Identifier: MIT
// The read-only view of a large input: what screen readers read of it, against the text it
// shows (its lines joined by "\n"), and the indexer that makes its line index on another thread.

#include "TestMain.h"

#include "ui/summary/LargeTextView.h"
#include "ui/summary/LineIndexer.h"

#include <QAccessible>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// Checks the text view through its accessibility interface and the indexer through its signals.
// The data-driven test takes UTF-8 bytes with the lines expected of them, and requires the
// interface to agree with those lines on offsets, boundaries, cursor and selection. The indexer
// tests start work on text in memory or on a file, then run the event loop until a report arrives
// or a waiting time is over. Each test builds its own view or indexer, so no state passes between
// them.
class LargeTextViewTest : public QObject
{
    Q_OBJECT

private slots:
    void screenReadersReadTheShownText_data();
    void screenReadersReadTheShownText();
    void indexerReportsTheNewestTextOnly();
    void indexerGoesWithItsOwnerWhileWorking();
    void indexerReadsAFileOrSaysWhyNot();
};

void LargeTextViewTest::screenReadersReadTheShownText_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QStringList>("lines");

    // The empty line between two line ends counts as a line of its own, which makes four here.
    QTest::newRow("ASCII lines") << QByteArray("10.0.0.0/8\n192.168.1.0/24\n\n172.16.0.0/12")
                                 << QStringList{"10.0.0.0/8", "192.168.1.0/24", "",
                                                "172.16.0.0/12"};
    // The last line end closes "cd" and opens no empty third line: 7 bytes go in, 6 characters are
    // shown.
    QTest::newRow("ended by a line end") << QByteArray("a b\ncd\n") << QStringList{"a b", "cd"};
    QTest::newRow("CRLF line ends, a lone CR kept")
        << QByteArray("10.0.0.1\r\n10.0.0.2\r\nx\ry\r\n")
        << QStringList{"10.0.0.1", "10.0.0.2", "x\ry"};
    // Offsets count UTF-16 units, not bytes: 网 is three bytes and one unit, the emoji four bytes
    // and two units.
    QTest::newRow("Chinese, full-width digits and an emoji")
        << QStringLiteral("网络 10.0.0.0/8\n１９２.168.0.1\n\U0001F600 x\n末行").toUtf8()
        << QStringList{QStringLiteral("网络 10.0.0.0/8"), QStringLiteral("１９２.168.0.1"),
                       QStringLiteral("\U0001F600 x"), QStringLiteral("末行")};
    // The bytes ff and fe never occur in UTF-8, and e6 88 is a three-byte character cut off by the
    // end of the text. QString::fromUtf8 sets the expectation, so the view must replace them just
    // as Qt does.
    QTest::newRow("invalid UTF-8 read as replacement characters")
        << QByteArray("a\xff\xfe b\nc\xe6\x88")
        << QStringList{QString::fromUtf8("a\xff\xfe b"), QString::fromUtf8("c\xe6\x88")};
    QTest::newRow("one line") << QByteArray("10.0.0.0/8") << QStringList{"10.0.0.0/8"};
}

void LargeTextViewTest::screenReadersReadTheShownText()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QStringList, lines);

    LargeTextView view;
    view.resize(300, 200);
    view.setText(utf8);
    QCOMPARE(view.lineCount(), static_cast<int>(lines.size()));
    const QString shown = lines.join(u'\n');
    // Qt's accessibility cache owns the interface, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QVERIFY(accessible->state().readOnly);
    QCOMPARE(text->characterCount(), static_cast<int>(shown.size()));
    // Every stretch of the text, within a line or across lines.
    for (int from = 0; from <= shown.size(); ++from)
        for (int to = from; to <= shown.size(); ++to)
            QCOMPARE(text->text(from, to), shown.mid(from, to - from));

    // The cursor is at the start of the current line; the line there, and its neighbours.
    int lineStart = 0;
    // lineStart is the sum of the lines before, each with its "\n": for "a b" and "cd" it is 0,
    // then 4. The last line has no "\n" to count.
    for (int line = 0; line < lines.size(); ++line) {
        view.goToLine(line);
        QCOMPARE(text->cursorPosition(), lineStart);
        const QString expected = lines[line] + (line + 1 < lines.size() ? "\n" : "");
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(lineStart, QAccessible::LineBoundary, &start, &end), expected);
        QCOMPARE(start, lineStart);
        QCOMPARE(end, lineStart + static_cast<int>(expected.size()));
        const QString before =
            text->textBeforeOffset(lineStart, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(before, line > 0 ? lines[line - 1] + u'\n' : QString());
        // The string is compared with the range the same call reported, so the two must agree; the
        // check below ties them to the next line. After the last line the answer must be empty.
        const QString after =
            text->textAfterOffset(lineStart, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(after, line + 1 < lines.size() ? text->text(start, end) : QString());
        if (line + 1 < lines.size())
            QVERIFY(after.startsWith(lines[line + 1]));
        // A character of the line is one grapheme: an emoji's two halves together.
        if (!lines[line].isEmpty()) {
            const QString first =
                text->textAtOffset(lineStart, QAccessible::CharBoundary, &start, &end);
            QCOMPARE(first, lines[line].left(lines[line].at(0).isHighSurrogate() ? 2 : 1));
        }
        lineStart += static_cast<int>(expected.size());
    }

    // A reader moving the cursor moves the current line.
    text->setCursorPosition(static_cast<int>(shown.size()));
    QCOMPARE(view.currentLine(), static_cast<int>(lines.size()) - 1);
    text->setCursorPosition(0);
    QCOMPARE(view.currentLine(), 0);
    // Select all, as a reader asks for it.
    text->setSelection(0, 0, static_cast<int>(shown.size()));
    QVERIFY(view.isAllSelected());
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(end - start, static_cast<int>(shown.size()));
}

void LargeTextViewTest::indexerReportsTheNewestTextOnly()
{
    LineIndexer indexer;
    QSignalSpy spy(&indexer, &LineIndexer::finished);
    QString many;
    // The mask keeps the octet within 0 to 255: i = 256 gives 0 again.
    for (int i = 0; i < 300000; ++i)
        many += QStringLiteral("10.0.%1.0/24\n").arg(i & 255);
    indexer.start(many);
    // Replaces the running request with no stop() in between; only these two lines may be
    // reported.
    indexer.start(QByteArray("10.0.0.0/8\n10.1.0.0/16"));
    QVERIFY(indexer.isIndexing());
    // Runs the event loop while it waits, which a report from another thread needs in order to
    // arrive here.
    QTRY_COMPARE(spy.size(), 1);
    QVERIFY(!indexer.isIndexing());
    // The type must be exactly the one the signal carries; for another, value() would return an
    // empty pointer.
    const auto text = spy.at(0).at(0).value<std::shared_ptr<IndexedText>>();
    QCOMPARE(text->lineCount(), 2);
    QCOMPARE(text->lineText(1), QStringLiteral("10.1.0.0/16"));
    // Nor is the older one reported late, nor one stopped.
    indexer.start(many);
    indexer.stop();
    QVERIFY(!indexer.isIndexing());
    // A report that must not come cannot be waited for, so the loop runs for a fixed time and the
    // count must stay at 1.
    QTest::qWait(300);
    QCOMPARE(spy.size(), 1);
}

void LargeTextViewTest::indexerGoesWithItsOwnerWhileWorking()
{
    QString many;
    for (int i = 0; i < 1000000; ++i)
        many += QStringLiteral("10.0.%1.0/24\n").arg(i & 255);
    auto indexer = std::make_unique<LineIndexer>();
    bool reported = false;
    connect(indexer.get(), &LineIndexer::finished, this, [&reported] { reported = true; });
    indexer->start(many);
    indexer.reset(); // waits for its thread, which reports to nothing
    // A report already queued for this object would be delivered only by the event loop, so the
    // loop has to run before the check, while the captured variable still exists.
    QTest::qWait(50);
    QVERIFY(!reported);
}

void LargeTextViewTest::indexerReadsAFileOrSaysWhyNot()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("networks.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // "10" would become part of \xBF.
    file.write("\xEF\xBB\xBF"
               "10.0.0.0/8\r\n10.1.0.0/16\r\n");
    // Writes out the buffered bytes; the indexer opens the file by its path and could otherwise
    // find it empty.
    file.close();

    LineIndexer indexer;
    QSignalSpy finished(&indexer, &LineIndexer::finished);
    QSignalSpy failed(&indexer, &LineIndexer::failed);
    // The File wrapper marks the string as a path; a bare QString is taken as the text to index.
    indexer.start(LineIndexer::File{path});
    QTRY_COMPARE(finished.size(), 1);
    const auto text = finished.at(0).at(0).value<std::shared_ptr<IndexedText>>();
    QCOMPARE(text->lineCount(), 2);
    QCOMPARE(text->lineText(0), QStringLiteral("10.0.0.0/8")); // no byte-order mark
    QCOMPARE(text->lineText(1), QStringLiteral("10.1.0.0/16"));

    // Gone before it was read: the reason, and no text.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    indexer.start(LineIndexer::File{missing});
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), missing);
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    QVERIFY(!indexer.isIndexing());
    // Still the one report from the first file: a failure must not send finished as well.
    QCOMPARE(finished.size(), 1);
}

// The .moc file included below holds the meta-object code that Q_OBJECT needs for a class defined
// in a .cpp file, and it must come after the class.
TOLVANE_TEST_MAIN(LargeTextViewTest)
#include "LargeTextViewTest.moc"
