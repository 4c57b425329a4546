// SPDX-License-Identifier: MIT
// The route summary window through the real widgets: opening it, typing and pasting entries,
// the three summaries, wrong entries, K, the binary view, ACL lines, the wildcard check,
// setting the main window from a block, and cancelling a long run.

#include "TestMain.h"
#include "WindowFixture.h"

#include "core/table/Table.h"
#include "ui/ipv6/Ipv6Window.h"
#include "ui/shared/LargeTableView.h"
#include "ui/summary/BinaryView.h"
#include "ui/summary/DocumentReader.h"
#include "ui/summary/LargeTextView.h"
#include "ui/summary/ResultPane.h"
#include "ui/summary/SummaryWindow.h"
#include "ui/summary/WildcardPanel.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

// Tests the route summary window from the keyboard and mouse down to the rows of its result panes.
// Input goes in by typing, pasting or opening a file, the work runs while the event loop keeps
// going, and a test waits for isComputing() to turn false before it reads a pane. Large inputs
// move to a separate view after being indexed on another thread, which gives the tests on
// cancelling, superseding and closing their timing. openSummary() has to succeed first, because
// the other helpers look the window up under the main window and use it without a null check.
class SummaryWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void menuEntriesOpenTheWindowAndCopyTheWildcard_data();
    void menuEntriesOpenTheWindowAndCopyTheWildcard();
    void shortcutClashesWithNoStandardKey();
    void resultPanes_data();
    void resultPanes();
    void pastedFullWidthEntries();
    void pastedConfigurationLines();
    void pasteWithoutTextChangesNothing_data();
    void pasteWithoutTextChangesNothing();
    void wrongEntriesAreListedWithTheirLine();
    void kChangesTheAnswer();
    void binaryViewMarksTheCommonPrefix();
    void binaryViewIsIpv4Only();
    void doubleClickSetsTheMainWindow_data();
    void doubleClickSetsTheMainWindow();
    void copyButtonCopiesTheWholeResult();
    void paneKeepsWhatItsTableReads();
    void aclChooser();
    void ipv6RowOpensTheIpv6Window_data();
    void ipv6RowOpensTheIpv6Window();
    void wildcardCheck_data();
    void wildcardCheck();
    void openReadsAFile();
    void cancelLeavesTheWindowUsable();
    void anEditDuringTheWorkSupersedesIt();
    void closingTheMainWindowDuringTheWork();
    void largePasteIsSummarizedAndCleared();
    void wrongEntryOfALargeInputGoesToItsLine();
    void editsWhileALargePasteIsIndexed_data();
    void editsWhileALargePasteIsIndexed();
    void manyWrongEntriesListOnlyTheFirst();
    void documentReaderGivesThePlainText_data();
    void documentReaderGivesThePlainText();
    void countsSayWhatIsValid_data();
    void countsSayWhatIsValid();
    void cancelKeepsItsPlaceAndShowsNoIdleProgress();
    void menuBarEntries();
    void everyButtonHasATooltip();
    void closePathsKeepTheWindow_data();
    void closePathsKeepTheWindow();
    void textsAreWholeAtEverySize_data();
    void textsAreWholeAtEverySize();

private:
    // Ctrl+Shift+R in the main window, made active first as the window manager would.
    SummaryWindow *openSummary()
    {
        // Shortcuts are delivered to the active window, so the key would be lost if the main
        // window were still in the background.
        form().activateWindow();
        if (!QTest::qWaitForWindowActive(&form()))
            return nullptr;
        QTest::keyClick(&form(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        auto *window = form().findChild<SummaryWindow *>();
        // The new window has to be active as well, or keys and focus checks right after opening
        // would depend on timing. A null result makes the caller's QVERIFY fail.
        if (window && !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }
    // Null until the window has been opened once. It stays findable while hidden, because it
    // remains a child of the main window.
    SummaryWindow *summaryWindow() { return form().findChild<SummaryWindow *>(); }
    // The panes are told apart by object name, and the data rows of several tests pass these names
    // as plain strings.
    ResultPane *pane(const QString &name) { return summaryWindow()->findChild<ResultPane *>(name); }
    // Reads what the pane would show, row by row, without depending on which rows are in view.
    QStringList rows(const QString &name)
    {
        QStringList lines;
        ResultPane *result = pane(name);
        for (int row = 0; row < result->rowCount(); ++row)
            lines << result->rowText(row);
        return lines;
    }
    // Types the text into the input as a user does, lines ended by Return.
    void type(const QString &text)
    {
        QPlainTextEdit *input = summaryWindow()->input();
        input->setFocus();
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return goes between lines and not after the last, so text without a final line feed
            // ends on an unfinished line. A leading line feed in the text starts a new line.
            if (i > 0)
                QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClicks(input, lines.at(i));
        }
    }
    // Pastes at the cursor of the editor, replacing what is selected there. The key goes to the
    // editor even while the large view is shown, so tests of that view send their own key.
    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        summaryWindow()->input()->setFocus();
        QTest::keyClick(summaryWindow()->input(), Qt::Key_V, Qt::ControlModifier);
    }
    // 200,000 lines of /24 networks (every /24 of 10.0.0.0/8, three times over, and some):
    // long enough that progress shows before the results.
    static QString manyNetworks()
    {
        QString text;
        for (int i = 0; i < 200000; ++i)
            text += QStringLiteral("10.%1.%2.0/24\n").arg(i >> 8 & 255).arg(i & 255);
        return text;
    }
    // Runs `action` once, at the first progress the window shows, while the work surely runs.
    void atFirstProgress(const std::function<void()> &action)
    {
        auto *progress = summaryWindow()->findChild<QProgressBar *>(QStringLiteral("progress"));
        // On the heap because the lambda needs the connection in order to cut it, and the lambda
        // outlives this function.
        auto *connection = new QMetaObject::Connection;
        *connection =
            connect(progress, &QProgressBar::valueChanged, this, [connection, action](int value) {
                // A value of 0 or less is a reset of the bar and does not show that work has
                // begun.
                if (value <= 0)
                    return;
                // Disconnected before the action runs, because the action sends events that may
                // change the bar again and would otherwise enter here a second time.
                QObject::disconnect(*connection);
                delete connection;
                action();
            });
    }
    // 30,000 /24 networks, 10.0.0.0/24 on, with a wrong entry after the 20,000th: a large
    // input, 7 blocks merged.
    static QString largeInput()
    {
        QString text;
        for (int i = 0; i < 30000; ++i) {
            if (i == 20000)
                text += QStringLiteral("10.0.0.300\n");
            text += QStringLiteral("10.%1.%2.0/24\n").arg(i >> 8 & 255).arg(i & 255);
        }
        return text;
    }
    // The run of 30,000 networks splits into falling powers of two: 16384 + 8192 + 4096 + 1024 +
    // 256 + 32 + 16. A /10 holds 16384 of the /24 networks, a /20 holds 16.
    static QStringList largeInputMerged()
    {
        return {"10.0.0.0/10",   "10.64.0.0/11",  "10.96.0.0/12",  "10.112.0.0/14",
                "10.116.0.0/16", "10.117.0.0/19", "10.117.32.0/20"};
    }
    // The results of largeInput(), its wrong entry on line 20,001.
    void verifyLargeInputResults()
    {
        // A failed comparison in a helper returns from the helper alone. Qt Test still marks the
        // running test as failed.
        QCOMPARE(rows(QStringLiteral("exactPane")), largeInputMerged());
        const QStringList wrong = rows(QStringLiteral("errorsPane"));
        QCOMPARE(wrong.size(), 1);
        QVERIFY2(wrong.at(0).startsWith(QStringLiteral("第 20001 行 10.0.0.300：")),
                 qPrintable(wrong.at(0)));
        // Only the start is compared, so the status line may go on with more remarks.
        QVERIFY2(summaryWindow()->statusText().startsWith(
                     QStringLiteral("30,001 条输入：30,000 条有效，1 条有误。")),
                 qPrintable(summaryWindow()->statusText()));
    }
    // Double clicks the row of the wrong entries' list; false when there is no list.
    bool doubleClickWrongEntry(int row)
    {
        // The wrong entries are shown in a wrapping text view, not in the table, and a pane
        // without such a view gives null.
        QPlainTextEdit *list = pane(QStringLiteral("errorsPane"))->wrappedView();
        if (!list)
            return false;
        // Each wrong entry is one text block, so the row is the block number. The cursor's
        // rectangle gives its place in viewport coordinates.
        const QPoint at =
            list->cursorRect(QTextCursor(list->document()->findBlockByNumber(row))).center();
        // The event is built by hand and sent to the viewport, since a scroll area gets its mouse
        // events there.
        QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
        return true;
    }
    // qWaitFor() runs the event loop, which lets results queued by other threads arrive. It gives
    // up after 20 seconds and returns false, so callers wrap it in QVERIFY.
    bool waitForResults()
    {
        return QTest::qWaitFor([this] { return !summaryWindow()->isComputing(); }, 20000);
    }
    // As a mouse sends it: QTest::mouseDClick leaves out the second press, which item views
    // need to take the double click on the row pressed.
    static void doubleClick(LargeTableView *view, int row)
    {
        // The whole sequence is sent: press and release, press again, double click, release. The
        // row must be in view, because a row scrolled away has no rectangle.
        QWidget *viewport = view->viewport();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
};

void SummaryWindowTest::menuEntriesOpenTheWindowAndCopyTheWildcard_data()
{
    QTest::addColumn<int>("prefixLength");
    QTest::addColumn<QString>("wildcard");
    // The wildcard is the mask inverted: 32 - 26 = 6 host bits give 63.
    QTest::newRow("/26") << 26 << "0.0.0.63";
    QTest::newRow("/1") << 1 << "127.255.255.255";
    // 11 host bits cross an octet: 2^11 - 1 = 2047, written 7.255.
    QTest::newRow("/21") << 21 << "0.0.7.255";
    QTest::newRow("/32") << 32 << "0.0.0.0";
}

void SummaryWindowTest::menuEntriesOpenTheWindowAndCopyTheWildcard()
{
    QFETCH(int, prefixLength);
    QFETCH(QString, wildcard);
    prefix()->setValue(prefixLength);
    // A known text to start from, so that a menu entry which copied nothing would not go
    // unnoticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QStringList entries = useWindowMenu(QStringLiteral("复制反掩码"));
    QVERIFY2(entries.contains(QStringLiteral("路由汇总…")), qPrintable(entries.join(u' ')));
    QCOMPARE(QGuiApplication::clipboard()->text(), wildcard);

    // Copying the wildcard must not create the summary window as a side effect.
    QVERIFY(!summaryWindow());
    useWindowMenu(QStringLiteral("路由汇总…"));
    SummaryWindow *window = summaryWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("路由汇总"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    // Esc closes it; the shortcut brings the same one back.
    QTest::keyClick(window->input(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // The same pointer comes back, so Esc hid the window and kept it with its contents.
    QCOMPARE(openSummary(), window);
    QCOMPARE(form().findChildren<SummaryWindow *>().size(), 1);
}

void SummaryWindowTest::shortcutClashesWithNoStandardKey()
{
    QKeySequence shortcut;
    // The shortcut is read from the action itself, found by its menu text.
    for (const QAction *action : form().actions())
        if (action->text() == QStringLiteral("路由汇总…"))
            shortcut = action->shortcut();
    // Also guards the loop below: if no action had matched, the shortcut would be empty and would
    // clash with nothing.
    QCOMPARE(shortcut, QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    // Goes through Qt's whole list of standard keys by way of the enum's meta data, so keys added
    // by another Qt version are covered too.
    for (int i = 0; i < keys.keyCount(); ++i) {
        const auto key = static_cast<QKeySequence::StandardKey>(keys.value(i));
        // keyBindings() gives what the running platform uses, so the outcome can differ between
        // desktops. The failure message names the standard key.
        QVERIFY2(!QKeySequence::keyBindings(key).contains(shortcut), keys.key(i));
    }
    // Nor the window's other entries: the subnet list and the planner.
    QVERIFY(shortcut != QKeySequence(QStringLiteral("Ctrl+L")));
    QVERIFY(shortcut != QKeySequence(QStringLiteral("Ctrl+Shift+P")));
}

void SummaryWindowTest::resultPanes_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("note"); // a part of the pane's note

    // Mixes a line end, a comma with a space and a bare space, so the row also tests that each of
    // them separates entries.
    const QString fourNets =
        QStringLiteral("10.1.193.0/24\n10.1.194.0/24, 10.1.196.0/24 10.1.198.0/24");
    const QString three = QStringLiteral("172.16.0.0/24\n172.16.1.0/24\n172.16.3.0/24");
    QTest::newRow("neighbours merge")
        << "10.1.192.0/24\n10.1.193.0/24" << 2 << "exactPane" << QStringList{"10.1.192.0/23"}
        << "2 条有效输入合并为 1 条，共 512 个地址";
    QTest::newRow("duplicates and contained drop out")
        << "10.0.0.0/8\n10.1.0.0/16\n10.0.0.0/8\n10.255.255.255" << 2 << "exactPane"
        << QStringList{"10.0.0.0/8"} << "";
    QTest::newRow("address and mask, plain address")
        << "192.168.1.0 255.255.255.0\n192.168.2.1" << 2 << "exactPane"
        << QStringList{"192.168.1.0/24", "192.168.2.1/32"} << "";
    // A range that is not aligned falls apart into the largest aligned blocks: 5, then 6 to 7,
    // then 8 to 11, then 12.
    QTest::newRow("odd range") << "10.0.0.5-10.0.0.12" << 2 << "exactPane"
                               << QStringList{"10.0.0.5/32", "10.0.0.6/31", "10.0.0.8/30",
                                              "10.0.0.12/32"}
                               << "";
    // The count is 2^32, one more than a 32-bit number can hold.
    QTest::newRow("whole space as a range")
        << "0.0.0.0-255.255.255.255" << 1 << "exactPane" << QStringList{"0.0.0.0/0"}
        << "1 条有效输入合并为 1 条，共 4,294,967,296 个地址";
    // The two addresses differ in their very first bit, so no common prefix is left and the
    // summary is the whole space.
    QTest::newRow("first and last address")
        << "0.0.0.0\n255.255.255.255" << 1 << "singlePane" << QStringList{"0.0.0.0/0"} << "";
    // The third octets 193, 194, 196 and 198 share the bits 11000, so the common prefix is 16 + 5
    // = 21 bits long.
    QTest::newRow("single summary")
        << fourNets << 2 << "singlePane" << QStringList{"10.1.192.0/21"} << "";
    QTest::newRow("single summary absorbs")
        << fourNets << 2 << "singleAbsorbedPane"
        << QStringList{"10.1.192.0/24", "10.1.195.0/24", "10.1.197.0/24", "10.1.199.0/24"}
        << "吸收 4 个输入以外的地址块，共 1,024 个地址";
    QTest::newRow("K=1") << three << 1 << "bestPane" << QStringList{"172.16.0.0/22"}
                         << "K = 1：1 条。";
    QTest::newRow("K=1 absorbs") << three << 1 << "bestAbsorbedPane" << QStringList{"172.16.2.0/24"}
                                 << "吸收 1 个输入以外的地址块，共 256 个地址";
    // With two routes allowed, 0 and 1 merge exactly and 3 stays alone, so nothing foreign is
    // absorbed.
    QTest::newRow("K=2") << three << 2 << "bestPane"
                         << QStringList{"172.16.0.0/23", "172.16.3.0/24"} << "";
    QTest::newRow("K=2 absorbs nothing")
        << three << 2 << "bestAbsorbedPane" << QStringList{} << "不吸收任何输入以外的地址";
    // Both families: IPv4 first, each counted on its own; IPv6 counts pass 2^64.
    const QString twoSixty = QStringLiteral("2001:db8::/64\n2001:db8:0:3::/64");
    // The input alternates between the families and the result must not. Two /64 networks hold 2 ×
    // 2^64 = 2^65 addresses, more than a 64-bit counter takes.
    QTest::newRow("families apart")
        << "2001:db8:0:1::/64\n10.1.192.0/24\n2001:DB8::/64\n10.1.193.0/24" << 2 << "exactPane"
        << QStringList{"10.1.192.0/23", "2001:db8::/63"}
        << "IPv4：2 条有效输入合并为 1 条，共 512 个地址。IPv6：2 条有效输入合并为 1 条，共 "
           "36,893,488,147,419,103,232 个地址。";
    // Networks 0 and 3 need a /62, which covers 0 to 3, so 1 and 2 are absorbed.
    QTest::newRow("IPv6 single absorbs past 2^64")
        << twoSixty << 2 << "singleAbsorbedPane"
        << QStringList{"2001:db8:0:1::/64", "2001:db8:0:2::/64"}
        << "吸收 2 个输入以外的地址块，共 36,893,488,147,419,103,232 个地址";
    // K limits each family by itself: K = 1 yields two rows here, one for IPv4 and one for IPv6.
    QTest::newRow("K per family") << three + "\n" + twoSixty << 1 << "bestPane"
                                  << QStringList{"172.16.0.0/22", "2001:db8::/62"}
                                  << "K = 1（每个地址族）：IPv4：1 条。IPv6：1 条。";
}

void SummaryWindowTest::resultPanes()
{
    QFETCH(QString, entries);
    QFETCH(int, k);
    QFETCH(QString, pane);
    QFETCH(QStringList, expected);
    QFETCH(QString, note);
    QVERIFY(openSummary());
    // K is set before anything is typed, so the first results are already computed with it.
    summaryWindow()->findChild<QSpinBox *>(QStringLiteral("maxRoutes"))->setValue(k);
    type(entries);
    // Shows that the editor took the keys as they were sent, before any blame falls on the
    // summary.
    QCOMPARE(summaryWindow()->input()->toPlainText(), entries);
    QVERIFY(waitForResults());
    QCOMPARE(rows(pane), expected);
    // The local string hides the method pane(), hence "this". An empty expected note is contained
    // in any text, so those rows leave the note unchecked.
    QVERIFY2(this->pane(pane)->note().contains(note), qPrintable(this->pane(pane)->note()));
    QCOMPARE(rows(QStringLiteral("errorsPane")), QStringList());
}

void SummaryWindowTest::pastedFullWidthEntries()
{
    QVERIFY(openSummary());
    // The full-width digits, dots and slashes of an East Asian keyboard, and in the second line
    // the ideographic full stop, have to read like their ASCII forms.
    paste(QStringLiteral("１０．１．１９２．０／２４\n１０。１。１９３。０／２４"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
}

// Lines copied from a router: permit lines count, a deny line and host bits are said on the
// status line, a non-contiguous wildcard is a wrong entry, never two hosts.
void SummaryWindowTest::pastedConfigurationLines()
{
    QVERIFY(openSummary());
    // Five lines: a comment, a permit with a wildcard, an address with host bits and a netmask, a
    // deny, and a wildcard with a gap in its bits.
    paste(QStringLiteral("! edge\npermit 10.1.192.0 0.0.0.255\n10.1.193.7 255.255.255.0\n"
                         "deny 10.0.0.0 0.0.0.255\n10.0.0.0 0.0.255.0"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
    const QStringList wrong = rows(QStringLiteral("errorsPane"));
    QCOMPARE(wrong.size(), 1);
    QVERIFY2(
        wrong.at(0).contains(QStringLiteral("第 5 行 10.0.0.0 0.0.255.0：反掩码 0.0.255.0 不连续")),
        qPrintable(wrong[0]));
    const QString status = summaryWindow()->statusText();
    QVERIFY2(status.contains(QStringLiteral("1 个条目带主机位，按所在网络计入（如第 3 行 "
                                            "10.1.193.7 255.255.255.0 → 10.1.193.0/24）")),
             qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("1 行未计入或只计入一部分（如第 4 行：deny")),
             qPrintable(status));
}

void SummaryWindowTest::pasteWithoutTextChangesNothing_data()
{
    QTest::addColumn<QString>("format"); // none: no format at all
    // What X11 reports for a clipboard whose owner has quit.
    QTest::newRow("no format") << QString();
    QTest::newRow("an image only") << QStringLiteral("image/png");
}

void SummaryWindowTest::pasteWithoutTextChangesNothing()
{
    QFETCH(QString, format);
    QVERIFY(openSummary());
    type(QStringLiteral("10.0.0.0/24"));
    // The clipboard takes ownership of this object in setMimeData(), so it is not deleted here.
    auto *data = new QMimeData;
    if (!format.isEmpty())
        data->setData(format, QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    // Sent directly, because paste() would first put text on the clipboard and undo the case under
    // test.
    QTest::keyClick(summaryWindow()->input(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(summaryWindow()->input()->toPlainText(), QStringLiteral("10.0.0.0/24"));
    QVERIFY(waitForResults());
    // The typed entry is still summarized, so the empty paste did not disturb the work either.
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.0.0.0/24"});
}

void SummaryWindowTest::wrongEntriesAreListedWithTheirLine()
{
    QVERIFY(openSummary());
    type(QStringLiteral("10.0.0.0/24\n10.0.0.300\n\n10.0.1.0/24 10.0.2.0/33\nabc"));
    QVERIFY(waitForResults());
    const QStringList wrong = rows(QStringLiteral("errorsPane"));
    QCOMPARE(wrong.size(), 3);
    QVERIFY2(wrong.at(0).startsWith(QStringLiteral("第 2 行 10.0.0.300：")), qPrintable(wrong[0]));
    QVERIFY2(wrong.at(1).startsWith(QStringLiteral("第 4 行 10.0.2.0/33：")), qPrintable(wrong[1]));
    QVERIFY2(wrong.at(2).startsWith(QStringLiteral("第 5 行 abc：")), qPrintable(wrong[2]));
    // The text must go on after the colon, so an entry without a reason would fail here.
    for (const QString &line : wrong) // a reason follows the entry
        QVERIFY2(!line.endsWith(u'：'), qPrintable(line));
    QVERIFY(pane(QStringLiteral("errorsPane"))->note().contains(QStringLiteral("3 条有误")));
    // The rest is summarized.
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.0.0.0/23"});

    // Double click on a wrong entry selects its line in the input.
    QVERIFY(doubleClickWrongEntry(1));
    const QTextCursor cursor = summaryWindow()->input()->textCursor();
    QCOMPARE(cursor.block().blockNumber(), 3);
    QCOMPARE(cursor.selectedText(), QStringLiteral("10.0.1.0/24 10.0.2.0/33"));
}

void SummaryWindowTest::kChangesTheAnswer()
{
    QVERIFY(openSummary());
    type(QStringLiteral("172.16.0.0/24\n172.16.1.0/24\n172.16.3.0/24"));
    QVERIFY(waitForResults());
    // K has not been touched yet: the answer of two routes comes from the value the box starts
    // with.
    QCOMPARE(rows(QStringLiteral("bestPane")), (QStringList{"172.16.0.0/23", "172.16.3.0/24"}));
    auto *k = summaryWindow()->findChild<QSpinBox *>(QStringLiteral("maxRoutes"));
    k->setFocus();
    // One step down has to give 1, so the test relies on the box starting at 2.
    QTest::keyClick(k, Qt::Key_Down);
    QCOMPARE(k->value(), 1);
    // A change of K starts the work again just as an edit does, so the panes may not be read
    // before it ends.
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("bestPane")), QStringList{"172.16.0.0/22"});
    QCOMPARE(rows(QStringLiteral("bestAbsorbedPane")), QStringList{"172.16.2.0/24"});
    // Selected first, so that the typed digit replaces the old value and is not added to it.
    k->selectAll();
    QTest::keyClicks(k, QStringLiteral("3"));
    QVERIFY(waitForResults());
    // The exact merge has two rows, and a limit of 3 allows more than that, so the best answer is
    // the exact one.
    QCOMPARE(rows(QStringLiteral("bestPane")), rows(QStringLiteral("exactPane")));
    // The other results do not depend on K.
    QCOMPARE(rows(QStringLiteral("singlePane")), QStringList{"172.16.0.0/22"});
}

void SummaryWindowTest::binaryViewMarksTheCommonPrefix()
{
    QVERIFY(openSummary());
    // An IPv6 entry among them is left out of the IPv4 bits.
    type(QStringLiteral("10.1.193.0/24\n10.1.194.0/24\n2001:db8::/32\n10.1.196.0/24\n"
                        "10.1.198.0/24\n10.1.192.9-10.1.192.10"));
    QVERIFY(waitForResults());
    auto *view = summaryWindow()->findChild<BinaryView *>();
    QStringList lines;
    // Walks the text blocks and skips those that do not start with a binary digit, such as the
    // legend.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!text.startsWith(u'0') && !text.startsWith(u'1'))
            continue;
        lines << text;
        // The digits in bold are exactly the first 21.
        QString marked;
        // Collects the bold fragments of the line. Qt splits a block into fragments wherever the
        // format changes.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                marked += it.fragment().text();
        // 21 bits reach into the third group, so two group spaces lie among them and 23 characters
        // are taken. The spaces themselves are not bold, hence their removal.
        QCOMPARE(marked, text.left(21 + 2).remove(u' '));
    }
    // A range is shown by its first and its last address, and the line after the entries is the
    // common summary itself.
    QCOMPARE(lines, (QStringList{
                        "00001010 00000001 11000001 00000000  10.1.193.0/24",
                        "00001010 00000001 11000010 00000000  10.1.194.0/24",
                        "00001010 00000001 11000100 00000000  10.1.196.0/24",
                        "00001010 00000001 11000110 00000000  10.1.198.0/24",
                        "00001010 00000001 11000000 00001001  10.1.192.9-10.1.192.10（首）",
                        "00001010 00000001 11000000 00001010  10.1.192.9-10.1.192.10（末）",
                        "00001010 00000001 11000000 00000000  汇总 10.1.192.0/21",
                    }));

    // As the legend says, drawn in bold: a marked 0 takes more ink than an unmarked one. Ink is
    // measured in green, which red and black text both take away in full, each in proportion
    // to the pixel's coverage.
    const QImage drawn = view->viewport()->grab().toImage();
    // The background's green value is the zero point: the darker a pixel is than this, the more
    // ink it holds.
    const int paper = view->viewport()->palette().color(QPalette::Base).green();
    // Adds up the ink of the character at a text position, within the box of that one glyph.
    const auto ink = [&](int position) {
        QTextCursor cursor(view->document());
        cursor.setPosition(position);
        const QRect left = view->cursorRect(cursor);
        cursor.setPosition(position + 1);
        // The cursor before and the cursor after the character mark its left and right edges.
        const QRect glyph(left.topLeft(), QPoint(view->cursorRect(cursor).left(), left.bottom()));
        int taken = 0;
        for (int y = glyph.top(); y <= glyph.bottom(); ++y)
            for (int x = glyph.left(); x <= glyph.right(); ++x)
                taken += std::abs(paper - drawn.pixelColor(x, y).green());
        return taken;
    };
    const int marked = ink(0);           // the first bit of 10.1.193.0
    // The digits before the last one number 31, plus three spaces, which makes position 34.
    const int unmarked = ink(8 * 4 + 2); // its last bit, after three group spaces
    // Bold must take at least a quarter more ink, written in whole numbers as marked × 4 >=
    // unmarked × 5. The check for more than 0 keeps an empty picture from failing with a
    // misleading ratio.
    QVERIFY2(unmarked > 0 && marked * 4 >= unmarked * 5,
             qPrintable(QStringLiteral("ink of a marked 0: %1, of an unmarked one: %2")
                            .arg(marked)
                            .arg(unmarked)));
}

void SummaryWindowTest::doubleClickSetsTheMainWindow_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("row");
    QTest::addColumn<quint32>("network");
    QTest::addColumn<int>("prefixLength");
    // In hex the third octet is C0 = 192, C3 = 195, C4 = 196 or C1 = 193. The U suffix makes the
    // values unsigned, the type the column is declared with.
    QTest::newRow("single summary") << "singlePane" << 0 << 0x0A01C000U << 21;
    QTest::newRow("absorbed block") << "singleAbsorbedPane" << 1 << 0x0A01C300U << 24;
    QTest::newRow("exact merge") << "exactPane" << 2 << 0x0A01C400U << 24;
    QTest::newRow("ACL line") << "aclPane" << 0 << 0x0A01C100U << 24;
}

void SummaryWindowTest::doubleClickSetsTheMainWindow()
{
    QFETCH(QString, pane);
    QFETCH(int, row);
    QFETCH(quint32, network);
    QFETCH(int, prefixLength);
    QVERIFY(openSummary());
    type(QStringLiteral("10.1.193.0/24\n10.1.194.0/24\n10.1.196.0/24\n10.1.198.0/24"));
    QVERIFY(waitForResults());
    LargeTableView *view = this->pane(pane)->view();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    // An empty rectangle would mean that the row is not in view, and the clicks would land
    // elsewhere.
    QVERIFY(!rect.isEmpty());
    doubleClick(view, row);
    QCOMPARE(form().prefixLength(), prefixLength);
    // Compares the main window's fields with a reference for this network and prefix. An empty
    // string means no difference.
    QCOMPARE(differenceFromReference(network, prefixLength), QString());
    // Enter on the current row does the same.
    prefix()->setValue(30);
    // The prefix was moved to /30 just before, a length no row of this test has, so Enter has to
    // bring the row's own back.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(form().prefixLength(), prefixLength);
}

void SummaryWindowTest::copyButtonCopiesTheWholeResult()
{
    QVERIFY(openSummary());
    type(QStringLiteral("10.0.0.5-10.0.0.12"));
    QVERIFY(waitForResults());
    QTest::mouseClick(pane(QStringLiteral("exactPane"))->copyButton(), Qt::LeftButton);
    // Each line ends with a line feed, the last one too, so pasted results can be joined without
    // further care.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("10.0.0.5/32\n10.0.0.6/31\n10.0.0.8/30\n10.0.0.12/32\n"));
    // Ctrl+C in a list copies the selected lines.
    LargeTableView *view = pane(QStringLiteral("exactPane"))->view();
    // Given the focus by hand, because the button click before may have left it elsewhere.
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());
    // Shift extends from row 1 to row 2, so the first and the last line of the result must be
    // missing from the copy.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10.0.0.6/31\n10.0.0.8/30\n"));
}

namespace {

// Lines read from a list that someone else owns.
class ListedLines final : public table::Table
{
public:
    // The span is a view: the strings must outlive this object. That is why setTable() is handed
    // an owner together with the table below.
    explicit ListedLines(std::span<const std::string> lines) : m_lines(lines) {}
    std::span<const std::string_view> columns() const override { return Names; }
    bool isEmpty() const override { return m_lines.empty(); }
    // For an empty list the unsigned subtraction would wrap to a huge number, so isEmpty() has to
    // be asked first.
    std::uint64_t lastRow() const override { return m_lines.size() - 1; }
    // Appends to the string and does not replace it, so a caller can build a line from several
    // cells. The column is ignored because there is just one, and the row must not be past
    // lastRow().
    void appendCell(std::string &out, std::uint64_t row, int) const override
    {
        out += m_lines[static_cast<std::size_t>(row)];
    }

private:
    // Static, so the span that columns() returns stays valid for as long as the program runs.
    static constexpr std::array<std::string_view, 1> Names{"行"};
    std::span<const std::string> m_lines;
};

} // namespace

// A pane keeps what its table reads for as long as it shows the table, and no longer.
void SummaryWindowTest::paneKeepsWhatItsTableReads()
{
    using List = std::vector<std::string>;
    auto list = std::make_shared<const List>(List{"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16"});
    // Watches the list without keeping it alive, which lets the test see the moment when the last
    // owner lets go.
    const std::weak_ptr<const List> kept = list;
    ResultPane pane(QStringLiteral("网段"));
    // Made before the list pointer is moved away in the next statement. The strings stay where
    // they are when ownership moves, so the table's view remains valid.
    auto lines = std::make_unique<ListedLines>(*list);
    pane.setTable(std::move(lines), std::move(list));
    // The test has given its own pointer away, so the pane must be what keeps the list now.
    QVERIFY(!kept.expired());
    QCOMPARE(pane.rowCount(), 3);
    QCOMPARE(pane.rowText(1), QStringLiteral("172.16.0.0/12"));
    QCOMPARE(pane.text(), QStringLiteral("10.0.0.0/8\n172.16.0.0/12\n192.168.0.0/16\n"));
    QVERIFY(pane.copyButton()->isEnabled());

    const auto other = std::make_shared<const List>(List{"::/0"});
    // This time the pointer is copied: the test holds one reference and the pane another, which
    // the count below relies on.
    pane.setTable(std::make_unique<ListedLines>(*other), other);
    // Showing a new table releases what the old one read.
    QVERIFY(kept.expired());
    QCOMPARE(pane.text(), QStringLiteral("::/0\n"));
    pane.clear();
    // After clear() one owner is left, the test itself, so the pane has dropped its reference and
    // not merely hidden the table.
    QCOMPARE(other.use_count(), 1);
    QCOMPARE(pane.rowCount(), 0);
    QCOMPARE(pane.text(), QString());
    QVERIFY(!pane.copyButton()->isEnabled());
}

void SummaryWindowTest::aclChooser()
{
    QVERIFY(openSummary());
    type(QStringLiteral("192.168.1.0/24\n10.0.0.5"));
    QVERIFY(waitForResults());
    // The lines follow the order of the addresses and not the order of typing. A single address
    // gets the wildcard 0.0.0.0.
    QCOMPARE(rows(QStringLiteral("aclPane")),
             (QStringList{"rule permit source 10.0.0.5 0.0.0.0",
                          "rule permit source 192.168.1.0 0.0.0.255"}));
    auto *chooser = summaryWindow()->findChild<QComboBox *>(QStringLiteral("aclForm"));
    chooser->setFocus();
    // On a closed combo box the Down key moves straight to the next entry, without opening the
    // list.
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->currentText(), QStringLiteral("Cisco"));
    // Read without waiting, since a change of form rewrites the lines from results that are
    // already there. This form writes a single address with "host".
    QCOMPARE(rows(QStringLiteral("aclPane")),
             (QStringList{"permit host 10.0.0.5", "permit 192.168.1.0 0.0.0.255"}));
    // A new input keeps the chosen form; IPv6 lines follow the IPv4 ones, as prefixes.
    type(QStringLiteral("\n10.0.0.4\n2001:db8::1"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("aclPane")),
             (QStringList{"permit 10.0.0.4 0.0.0.1", "permit 192.168.1.0 0.0.0.255",
                          "permit ipv6 2001:db8::1/128 any"}));
    QTest::keyClick(chooser, Qt::Key_Up);
    QCOMPARE(rows(QStringLiteral("aclPane")).last(),
             QStringLiteral("rule permit ipv6 source 2001:db8::1/128"));
}

// IPv6 entries alone: the binary view says it shows IPv4 only.
void SummaryWindowTest::binaryViewIsIpv4Only()
{
    QVERIFY(openSummary());
    type(QStringLiteral("2001:db8::/32"));
    QVERIFY(waitForResults());
    // The view has to explain itself in this case, since an empty one would look like a failure.
    QVERIFY(summaryWindow()->findChild<BinaryView *>()->toPlainText().contains(
        QStringLiteral("只以二进制显示 IPv4")));
}

void SummaryWindowTest::ipv6RowOpensTheIpv6Window_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("enter");          // Enter on the current row, or a double click
    QTest::addColumn<QString>("shownBefore"); // in an IPv6 window already open, or none
    // An empty string here means that no IPv6 window is opened beforehand, so the double click has
    // to create one.
    QTest::newRow("exact merge, double click") << "exactPane" << false << QString();
    QTest::newRow("ACL line, Enter, window open on another address")
        << "aclPane" << true << "fe80::1/64";
}

// The main window is IPv4: an IPv6 row leaves it as it was and opens in the IPv6 window.
void SummaryWindowTest::ipv6RowOpensTheIpv6Window()
{
    QFETCH(QString, pane);
    QFETCH(bool, enter);
    QFETCH(QString, shownBefore);
    if (!shownBefore.isEmpty()) {
        // Opens the IPv6 window on another address first, to show that the row replaces what is
        // already there.
        Ipv6Window::showFor(form())
            ->findChild<QLineEdit *>(QStringLiteral("address"))
            ->setText(shownBefore);
    }
    QVERIFY(openSummary());
    type(QStringLiteral("10.1.192.0/24\n2001:db8::/32"));
    QVERIFY(waitForResults());
    // Kept for comparison after the action, because the IPv6 prefix 32 would also be a possible
    // IPv4 length.
    const int before = form().prefixLength();
    LargeTableView *view = this->pane(pane)->view();
    if (enter) {
        // Row 1 is the IPv6 one, since IPv4 results come first. Enter acts on the current row,
        // which is why it is set here.
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        doubleClick(view, 1);
    }
    QCOMPARE(form().prefixLength(), before);
    auto *window = form().findChild<Ipv6Window *>();
    QVERIFY(window && window->isVisible());
    // The address field takes the network with its prefix, and the spin box has to follow it.
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("address"))->text(),
             QStringLiteral("2001:db8::/32"));
    QCOMPARE(window->findChild<QSpinBox *>(QStringLiteral("prefix"))->value(), 32);
    QVERIFY(window->resultsText().contains(QStringLiteral("2001:db8::")));
    // An IPv4 row of the same list still sets the main window.
    doubleClick(view, 0);
    QCOMPARE(form().prefixLength(), 24);
}

void SummaryWindowTest::wildcardCheck_data()
{
    QTest::addColumn<QString>("wildcard");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("shown"); // count, lowest, highest, ranges, match

    // 191 is 10111111 in binary: seven free bits give 128 addresses, and the fixed bit worth 64
    // splits them into two ranges. 130 is 10000010, its bit worth 64 is 0 as in the base address,
    // so it matches.
    QTest::newRow("not contiguous")
        << "10.0.0.0 0.0.0.191"
        << "10.0.0.130"
        << QStringList{"128", "10.0.0.0", "10.0.0.191",
                       "共 2 段\n10.0.0.0–10.0.0.63\n10.0.0.128–10.0.0.191", "10.0.0.130 匹配"};
    // 64 sets exactly the bit that the wildcard holds fixed at 0, so it falls in the gap.
    QTest::newRow("between the ranges")
        << "10.0.0.0 0.0.0.191"
        << "10.0.0.64"
        << QStringList{"128", "10.0.0.0", "10.0.0.191",
                       "共 2 段\n10.0.0.0–10.0.0.63\n10.0.0.128–10.0.0.191", "10.0.0.64 不匹配"};
    // Only the last bit is fixed, so every even address is a range of its own, 2^31 of them. Eight
    // are written out and the other 2,147,483,640 are counted.
    QTest::newRow("even addresses: first few and the rest counted")
        << "0.0.0.0 255.255.255.254"
        << "255.255.255.255"
        << QStringList{"2,147,483,648", "0.0.0.0", "255.255.255.254",
                       "共 2,147,483,648 段\n0.0.0.0\n0.0.0.2\n0.0.0.4\n0.0.0.6\n0.0.0.8\n"
                       "0.0.0.10\n0.0.0.12\n0.0.0.14\n另有 2,147,483,640 段",
                       "255.255.255.255 不匹配"};
    // The 77 lies wholly under the wildcard bits, so it drops out and the range starts at .0.
    QTest::newRow("host bits under the wildcard are ignored")
        << "192.168.1.77 0.0.0.255"
        << "192.168.1.1"
        << QStringList{"256", "192.168.1.0", "192.168.1.255", "共 1 段\n192.168.1.0–192.168.1.255",
                       "192.168.1.1 匹配"};
    // A prefix in the address field is turned down with a hint, while the four results that depend
    // on the wildcard alone are still shown.
    QTest::newRow("address to check is no address")
        << "10.0.0.0 0.0.0.3"
        << "10.0.0.0/30"
        << QStringList{"4", "10.0.0.0", "10.0.0.3", "共 1 段\n10.0.0.0–10.0.0.3",
                       "请输入一个地址，如 10.0.0.130"};
}

void SummaryWindowTest::wildcardCheck()
{
    QFETCH(QString, wildcard);
    QFETCH(QString, address);
    QFETCH(QStringList, shown);
    QVERIFY(openSummary());
    WildcardPanel *panel = summaryWindow()->findChild<WildcardPanel *>();
    panel->wildcardInput()->setFocus();
    QTest::keyClicks(panel->wildcardInput(), wildcard);
    panel->addressInput()->setFocus();
    QTest::keyClicks(panel->addressInput(), address);
    // Read straight after the typing without waiting, so the panel has to answer within the key
    // events themselves.
    QCOMPARE((QStringList{panel->countText(), panel->lowestText(), panel->highestText(),
                          panel->rangesText(), panel->matchText()}),
             shown);
}

void SummaryWindowTest::openReadsAFile()
{
    QVERIFY(openSummary());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("routes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A UTF-8 byte order mark and Windows line ends. The literal is split after the mark because a
    // hex escape would go on to swallow the digits "10" that follow.
    file.write("\xEF\xBB\xBF"
               "10.1.192.0/24\r\n10.1.193.0/24\r\n");
    file.close();
    QString chosen = path;
    // Takes the place of the file dialog. The path is captured by reference, so a later assignment
    // to "chosen" decides what the next click opens.
    summaryWindow()->setPathChooser([&chosen](QWidget *) { return chosen; });
    QTest::mouseClick(summaryWindow()->findChild<QPushButton *>(QStringLiteral("openButton")),
                      Qt::LeftButton);
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
    QCOMPARE(rows(QStringLiteral("errorsPane")), QStringList());

    // A file that cannot be read says why and leaves the input as it was.
    chosen = dir.filePath(QStringLiteral("missing.txt"));
    // Kept to show that a failed read leaves the earlier entries untouched.
    const QString before = summaryWindow()->input()->toPlainText();
    QTest::mouseClick(summaryWindow()->findChild<QPushButton *>(QStringLiteral("openButton")),
                      Qt::LeftButton);
    auto *box = summaryWindow()->findChild<QMessageBox *>(QStringLiteral("summaryMessage"));
    QVERIFY(box);
    // The message has to name the file that could not be read.
    QVERIFY2(box->text().contains(QStringLiteral("missing.txt")), qPrintable(box->text()));
    box->accept();
    QCOMPARE(summaryWindow()->input()->toPlainText(), before);

    // A large file goes to the large view, as a large paste does.
    chosen = path;
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The mark is added as bytes after the text has been converted, and the line ends are changed
    // to CR LF to match the small file above.
    file.write("\xEF\xBB\xBF" + largeInput().replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    file.close();
    QTest::mouseClick(summaryWindow()->findChild<QPushButton *>(QStringLiteral("openButton")),
                      Qt::LeftButton);
    // Indexed on another thread, then shown.
    QTRY_VERIFY(summaryWindow()->isInputLarge());
    LargeTextView *large = summaryWindow()->largeInput();
    // 30,000 networks and the wrong entry. The final line end closes the last line and does not
    // open another.
    QCOMPARE(large->lineCount(), 30001);
    // An exact match, so neither the byte order mark at the front nor the carriage return at the
    // end is left in the line.
    QCOMPARE(large->lineText(0), QStringLiteral("10.0.0.0/24"));
    QVERIFY(waitForResults());
    verifyLargeInputResults();
    // A file of a megabyte or more is read on the indexer's thread as well.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The entries alone stay below a megabyte; the 1,048,576 line feeds push the file over it.
    file.write("\xEF\xBB\xBF" + largeInput().toUtf8() + QByteArray(1 << 20, '\n'));
    file.close();
    QVERIFY(summaryWindow()->openFile(path));
    // Reported as computing at once, before the file has been read, so waitForResults() cannot
    // return too early.
    QVERIFY(summaryWindow()->isComputing());
    QVERIFY(waitForResults());
    QCOMPARE(large->lineCount(),
             30001 + (1 << 20)); // each line end after the last entry ends an empty line
    QCOMPARE(large->lineText(0), QStringLiteral("10.0.0.0/24"));
    // The wrong entry keeps its line number and the count stays at 30,001, so the empty lines are
    // not taken for entries.
    verifyLargeInputResults();
    // And a small file opened next to the editor.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("10.1.192.0/24\n10.1.193.0/24\n");
    file.close();
    QVERIFY(summaryWindow()->openFile(path));
    // Checked without waiting: a small file leaves the large view within openFile() itself.
    QVERIFY(!summaryWindow()->isInputLarge());
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
}

void SummaryWindowTest::cancelLeavesTheWindowUsable()
{
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    bool clicked = false;
    atFirstProgress([&] {
        // A failed check in here leaves just the lambda. "clicked" then stays false, and the wait
        // below fails instead of going on.
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    paste(manyNetworks());
    QVERIFY(QTest::qWaitFor([&] { return clicked; }, 20000));
    // Cancelling takes effect within the click. The window does not go on computing until the
    // worker has stopped.
    QVERIFY(!window->isComputing());
    QVERIFY2(window->statusText().contains(QStringLiteral("已取消")),
             qPrintable(window->statusText()));
    QVERIFY(!cancel->isEnabled());
    // No partial result is shown, since a summary of part of the input would look like a finished
    // one.
    QCOMPARE(pane(QStringLiteral("exactPane"))->rowCount(), 0);
    // Results of the cancelled work, already on their way, do not show.
    QTest::qWait(200);
    // Looked at again after the event loop has run, because the worker may have queued results
    // before it noticed the cancel.
    QCOMPARE(pane(QStringLiteral("exactPane"))->rowCount(), 0);

    // "重新计算" computes the same text again.
    auto *restart = window->findChild<QPushButton *>(QStringLiteral("restartButton"));
    QVERIFY(restart->isVisible());
    QTest::mouseClick(restart, Qt::LeftButton);
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.0.0.0/8"});
    QVERIFY(!restart->isVisible());
    // And an edit computes again.
    QTest::keyClick(window->input(), Qt::Key_A, Qt::ControlModifier);
    // Everything was selected just before, so the typed text replaces the 200,000 lines.
    type(QStringLiteral("10.1.192.0/24\n10.1.193.0/24"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
    QVERIFY(!window->statusText().contains(QStringLiteral("已取消")));
}

void SummaryWindowTest::anEditDuringTheWorkSupersedesIt()
{
    QVERIFY(openSummary());
    bool edited = false;
    // Replaces the whole input while the first run is still working, without pressing cancel.
    atFirstProgress([&] {
        QTest::keyClick(summaryWindow()->input(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(summaryWindow()->input(), QStringLiteral("172.16.0.0/24 172.16.1.0/24"));
        edited = true;
    });
    paste(manyNetworks());
    QVERIFY(QTest::qWaitFor([&] { return edited; }, 20000));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"172.16.0.0/23"});
    // What the superseded work found never shows, not even late.
    QTest::qWait(200);
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"172.16.0.0/23"});
}

void SummaryWindowTest::closingTheMainWindowDuringTheWork()
{
    QVERIFY(openSummary());
    // Captured by reference in the callback, so it has to live as long as the wait below.
    bool working = false;
    atFirstProgress([&working] { working = true; });
    paste(manyNetworks());
    QVERIFY(QTest::qWaitFor([&] { return working; }, 20000));
    // Closed while the worker is running, so the worker has to be stopped before what it uses is
    // destroyed. cleanup() calls closeWindow() once more after this test.
    closeWindow(); // the summary window and its worker go with it
    // Lets the event loop run, so that a late signal from the worker to a window that is gone
    // would show up as a crash.
    QTest::qWait(100);
}

void SummaryWindowTest::largePasteIsSummarizedAndCleared()
{
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    type(QStringLiteral("192.168.0.0/24"));
    // Pasted after what was typed: the large view shows the whole text, the editor nothing.
    paste(QStringLiteral("\n") + largeInput());
    // The large view can be fetched before it is shown. Whether it is in use is what
    // isInputLarge() tells.
    LargeTextView *large = window->largeInput();
    // Indexed on another thread: the input shows what it showed until then, and the window
    // works meanwhile.
    QVERIFY(window->isComputing());
    QTRY_VERIFY(window->isInputLarge());
    QVERIFY(large->isVisible());
    QVERIFY(!window->input()->isVisible());
    // The focus has to move along with the view, or the next keys would go to the hidden editor.
    QCOMPARE(window->focusWidget(), large);
    // One typed line and the 30,001 lines of the large input.
    QCOMPARE(large->lineCount(), 30002);
    QCOMPARE(large->lineText(0), QStringLiteral("192.168.0.0/24"));
    // Lines count from 0 here. The typed line in front shifts the wrong entry from index 20000 to
    // 20001.
    QCOMPARE(large->lineText(20001), QStringLiteral("10.0.0.300"));
    QVERIFY(waitForResults());
    // The typed network comes first in the input and last in the result, which is ordered by
    // address.
    QCOMPARE(rows(QStringLiteral("exactPane")), largeInputMerged() << "192.168.0.0/24");

    // Select all and delete clear it, back in the editor.
    QTest::keyClick(large, Qt::Key_A, Qt::ControlModifier);
    // The large view is cleared as a whole, so the selection has to cover everything before Delete
    // is sent.
    QVERIFY(large->isAllSelected());
    QTest::keyClick(large, Qt::Key_Delete);
    // Going back to the editor needs no indexing, so there is nothing to wait for.
    QVERIFY(!window->isInputLarge());
    QVERIFY(window->input()->isVisible());
    QCOMPARE(window->focusWidget(), window->input());
    QCOMPARE(window->input()->toPlainText(), QString());
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList());
    // With no input the status line returns to its prompt, and does not keep the counts of the
    // text just deleted.
    QCOMPARE(window->statusText(), QStringLiteral("输入网络后即显示汇总结果。"));

    // A paste replaces a large input: by another large one, or by a small one in the editor.
    paste(largeInput());
    QTRY_VERIFY(window->isInputLarge());
    QVERIFY(waitForResults());
    verifyLargeInputResults();
    QGuiApplication::clipboard()->setText(QStringLiteral("10.1.192.0/24\n10.1.193.0/24"));
    // Sent to the large view, which has the focus. paste() would send the key to the editor, which
    // is hidden now.
    QTest::keyClick(large, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!window->isInputLarge());
    QCOMPARE(window->input()->toPlainText(), QStringLiteral("10.1.192.0/24\n10.1.193.0/24"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/23"});
    // The editor takes edits again.
    type(QStringLiteral("\n10.1.194.0/23"));
    QVERIFY(waitForResults());
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.1.192.0/22"});
}

void SummaryWindowTest::wrongEntryOfALargeInputGoesToItsLine()
{
    QVERIFY(openSummary());
    paste(largeInput());
    QVERIFY(waitForResults());
    QVERIFY(doubleClickWrongEntry(0));
    LargeTextView *large = summaryWindow()->largeInput();
    QCOMPARE(large->currentLine(), 20000);
    QCOMPARE(summaryWindow()->focusWidget(), large);
    // The line is in sight.
    const int top = large->verticalScrollBar()->value();
    // The scroll bar counts lines, and the viewport's height divided by the font height is the
    // number of lines that fit. The target has to lie between the first and the last of them.
    QVERIFY2(top <= 20000 &&
                 20000 < top + large->viewport()->height() / large->fontMetrics().height(),
             qPrintable(QString::number(top)));
}

void SummaryWindowTest::editsWhileALargePasteIsIndexed_data()
{
    // What the user does before the pasted text is indexed and shown; the queued index cannot
    // arrive before the event loop runs again.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("pasteShows");
    QTest::addColumn<QStringList>("merged");
    QTest::newRow("typing wins over the paste") << "type" << false << QStringList{"172.16.0.0/23"};
    QTest::newRow("cancel keeps the paste, without results") << "cancel" << true << QStringList();
    QTest::newRow("another paste wins") << "paste" << false << QStringList{"10.1.192.0/23"};
}

void SummaryWindowTest::editsWhileALargePasteIsIndexed()
{
    QFETCH(QString, action);
    QFETCH(bool, pasteShows);
    QFETCH(QStringList, merged);

    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    type(QStringLiteral("172.16.0.0/24"));
    QVERIFY(waitForResults());
    // Everything is selected, so the large paste is meant to replace the typed network and not to
    // follow it.
    QTest::keyClick(window->input(), Qt::Key_A, Qt::ControlModifier);
    paste(largeInput());
    QVERIFY(window->isComputing());
    if (action == u"type") {
        QTest::keyClick(window->input(), Qt::Key_End, Qt::ControlModifier);
        type(QStringLiteral("\n172.16.1.0/24"));
    } else if (action == u"cancel") {
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    } else {
        // Selected again, so the small paste replaces the old text at once while the large one is
        // still being indexed.
        QTest::keyClick(window->input(), Qt::Key_A, Qt::ControlModifier);
        paste(QStringLiteral("10.1.192.0/24\n10.1.193.0/24"));
    }
    QVERIFY(waitForResults());
    // An index that lost may still be on its way, and it must not swap the view after the results
    // are in.
    QTest::qWait(100); // nothing late
    QCOMPARE(window->isInputLarge(), pasteShows);
    QCOMPARE(rows(QStringLiteral("exactPane")), merged);
    // What follows concerns the cancel row alone, where the text was kept without being
    // summarized.
    if (!pasteShows)
        return;
    QCOMPARE(window->largeInput()->lineCount(), 30001);
    auto *restart = window->findChild<QPushButton *>(QStringLiteral("restartButton"));
    QVERIFY(restart->isVisible());
    // The restart must work on the kept text, so its line numbers and counts match those of an
    // undisturbed paste.
    QTest::mouseClick(restart, Qt::LeftButton);
    QVERIFY(waitForResults());
    verifyLargeInputResults();
}

void SummaryWindowTest::manyWrongEntriesListOnlyTheFirst()
{
    // The list of wrong entries wraps its long lines and holds only the first of them; the
    // count, the note and "复制" tell of every one.
    QVERIFY(openSummary());
    QString text;
    for (int i = 1; i <= 25000; ++i)
        text += QStringLiteral("10.0.0.%1\n").arg(i);
    paste(text);
    QVERIFY(waitForResults());
    ResultPane *errors = pane(QStringLiteral("errorsPane"));
    QCOMPARE(errors->rowCount(), 25000 - 255);
    // One block for each listed entry, so the length of the shown list is capped whatever the
    // number of errors.
    QCOMPARE(errors->wrappedView()->document()->blockCount(), ResultPane::WrappedRows);
    QVERIFY2(errors->note().contains(QStringLiteral("这里列出前 1,000 条")),
             qPrintable(errors->note()));
    // text() is not cut: it holds one line feed for every wrong entry, the ones not listed
    // included.
    QCOMPARE(errors->text().count(u'\n'), qsizetype{25000 - 255});
}

void SummaryWindowTest::documentReaderGivesThePlainText_data()
{
    QTest::addColumn<QString>("text");
    // One character short of a slice, so that whatever is added next starts on the last place of
    // the first slice.
    const QString slice(DocumentReader::SliceCharacters - 1, u'a');
    QTest::newRow("empty") << QString();
    QTest::newRow("lines") << QStringLiteral("10.0.0.0/8\n\n192.168.1.0/24\n");
    // Plain text turns a line separator into a line feed and a no-break space into a space. The
    // reader has to do the same when it works in slices.
    QTest::newRow("line separator and no-break space")
        << QStringLiteral("10.0.0.0/8\u2028192.168.1.0\u00a0255.255.255.0");
    QTest::newRow("a line end on the slice boundary") << slice + QStringLiteral("\nb\nc");
    // An emoji is two UTF-16 units. The first falls on the last place of a slice and the second
    // would start the next one, so a careless cut would tear the pair apart.
    QTest::newRow("a surrogate pair across the slice boundary")
        << slice + QStringLiteral("\U0001F600 \U0001F600") + slice + slice;
}

void SummaryWindowTest::documentReaderGivesThePlainText()
{
    QFETCH(QString, text);
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    DocumentReader reader(document);
    // A marker that no row uses, so an empty document read correctly differs from a signal that
    // never came.
    QString read = QStringLiteral("unread");
    connect(&reader, &DocumentReader::finished, this, [&read](const QString &t) { read = t; });
    reader.start();
    // Reading goes on after start() returns, even when the document is empty, so a caller may rely
    // on being notified later.
    QVERIFY(reader.isReading());
    QVERIFY(QTest::qWaitFor([&reader] { return !reader.isReading(); }));
    // Qt's own conversion is the reference, which covers the special characters without listing
    // them here.
    QCOMPARE(read, document.toPlainText());
}

void SummaryWindowTest::countsSayWhatIsValid_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("note"); // of the exact merge
    // The three valid /24 networks are neighbours: the first two become a /23 and the third stays,
    // 3 × 256 = 768 addresses in two rows.
    QTest::newRow("half wrong") << "10.0.0.0/24\n10.0.0.300\n10.0.1.0/24\nabc\n10.0.2.0/24\n1.2.3"
                                << "6 条输入：3 条有效，3 条有误。"
                                << "3 条有效输入合并为 2 条，共 768 个地址。";
    // With no wrong entries the status leaves that part out and does not say 0.
    QTest::newRow("all valid") << "10.0.0.0/24 10.0.1.0/24"
                               << "2 条输入：2 条有效。"
                               << "2 条有效输入合并为 1 条，共 512 个地址。";
    // With nothing valid there is nothing to merge, so the pane's note is empty.
    QTest::newRow("all wrong") << "abc"
                               << "1 条输入：0 条有效，1 条有误。"
                               << "";
}

void SummaryWindowTest::countsSayWhatIsValid()
{
    QFETCH(QString, entries);
    QFETCH(QString, status);
    QFETCH(QString, note);
    QVERIFY(openSummary());
    type(entries);
    QVERIFY(waitForResults());
    QCOMPARE(summaryWindow()->statusText(), status);
    // Compared whole, unlike in resultPanes(), so additions to the note would show here.
    QCOMPARE(pane(QStringLiteral("exactPane"))->note(), note);
}

void SummaryWindowTest::cancelKeepsItsPlaceAndShowsNoIdleProgress()
{
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("progress"));
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QVERIFY(waitForResults());
    QVERIFY2(!progress->isVisible(), "an idle progress bar is shown");

    // Two clicks at one place, the second once the first has cancelled: the second finds
    // no other action there.
    const QPoint at = cancel->mapTo(window, cancel->rect().center());
    bool clicked = false;
    atFirstProgress([&] {
        // The bar is hidden while idle, so this shows that it does appear once there is progress.
        QVERIFY(progress->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    paste(manyNetworks());
    QVERIFY(QTest::qWaitFor([&] { return clicked; }, 20000));
    QVERIFY(!window->isComputing());
    QVERIFY(!progress->isVisible());
    // Finds what lies under the mouse after the cancel: the second click of an impatient double
    // click would hit that widget.
    QWidget *under = window->childAt(at);
    QVERIFY(under);
    // A button in that place must be the cancel button itself or be disabled. The restart button
    // there would start the work again.
    if (auto *button = qobject_cast<QAbstractButton *>(under))
        QVERIFY2(button == cancel || !button->isEnabled(), qPrintable(button->text()));
    // The same point converted to the coordinates of the widget now under it.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
    QVERIFY(!window->isComputing());
    QCOMPARE(pane(QStringLiteral("exactPane"))->rowCount(), 0);
}

void SummaryWindowTest::menuBarEntries()
{
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    auto *bar = window->findChild<QMenuBar *>();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QHash<QString, QAction *> entries;
    for (QAction *menu : bar->actions()) {
        // A top-level entry without a menu would be a dead word in the bar, and the next line
        // needs the menu.
        QVERIFY(menu->menu());
        for (QAction *action : menu->menu()->actions())
            if (!action->isSeparator())
                entries.insert(action->text(), action);
    }
    // The entries are looked up by their text, whichever menu they are in, and their shortcuts
    // compared.
    const QList<std::pair<QString, QKeySequence>> keys{
        {QStringLiteral("打开…"), QKeySequence(QStringLiteral("Ctrl+O"))},
        {QStringLiteral("关闭"), QKeySequence(QStringLiteral("Ctrl+W"))},
        {QStringLiteral("使用说明"), QKeySequence(QStringLiteral("F1"))}};
    for (const auto &[text, key] : keys) {
        QVERIFY2(entries.contains(text), qPrintable(text));
        QCOMPARE(entries[text]->shortcut(), key);
    }

    // Each result is copied whole from the menu.
    type(QStringLiteral("172.16.0.0/24\n172.16.1.0/24\n172.16.3.0/24\nabc"));
    QVERIFY(waitForResults());
    const QList<std::pair<QString, QString>> copies{
        {QStringLiteral("复制精确汇总"), QStringLiteral("exactPane")},
        {QStringLiteral("复制 ACL"), QStringLiteral("aclPane")},
        {QStringLiteral("复制汇总为一条"), QStringLiteral("singlePane")},
        {QStringLiteral("复制汇总为一条吸收的地址块"), QStringLiteral("singleAbsorbedPane")},
        {QStringLiteral("复制最多 K 条"), QStringLiteral("bestPane")},
        {QStringLiteral("复制最多 K 条吸收的地址块"), QStringLiteral("bestAbsorbedPane")},
        {QStringLiteral("复制有误的条目"), QStringLiteral("errorsPane")}};
    for (const auto &[text, name] : copies) {
        QVERIFY2(entries.contains(text), qPrintable(text));
        // Emptied before each entry, so the text of the one before cannot pass for this one's.
        QGuiApplication::clipboard()->clear();
        entries[text]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), pane(name)->text());
    }
    // The wrong entries were copied last, so the clipboard still holds them. The order of the
    // table above matters for this line.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("第 4 行 abc：")));

    // The keys work in the window.
    bool asked = false;
    // An empty path is what a cancelled file dialog gives, so the key is seen to arrive without a
    // file being opened.
    window->setPathChooser([&asked](QWidget *) {
        asked = true;
        return QString();
    });
    QTest::keyClick(window->input(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(asked);
    QTest::keyClick(window->input(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
}

void SummaryWindowTest::everyButtonHasATooltip()
{
    QVERIFY(openSummary());
    for (QAbstractButton *button : summaryWindow()->findChildren<QAbstractButton *>()) {
        // The scroll arrows of tab bars and the menu bar's overflow.
        if (qobject_cast<QTabBar *>(button->parentWidget()) ||
            button->objectName().startsWith(u"qt_"))
            continue;
        QVERIFY2(!button->toolTip().isEmpty(),
                 qPrintable(button->text() + u' ' + button->objectName()));
    }
}

void SummaryWindowTest::closePathsKeepTheWindow_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("title bar") << "title bar";
    QTest::newRow("Ctrl+W") << "ctrl+w";
    QTest::newRow("main window closed") << "main window";
}

void SummaryWindowTest::closePathsKeepTheWindow()
{
    QFETCH(QString, path);
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    type(QStringLiteral("10.0.0.0/24\n10.0.1.0/24"));
    QVERIFY(waitForResults());
    // One way of closing for each data row. It is kept as a lambda because it is used after the
    // message box has been dealt with.
    const auto request = [&] {
        if (path == u"esc") {
            QTest::keyClick(window->input(), Qt::Key_Escape);
        } else if (path == u"ctrl+w") {
            QTest::keyClick(window->input(), Qt::Key_W, Qt::ControlModifier);
        } else if (path == u"title bar") {
            // What the window manager's delete becomes once Qt lets it through.
            QCloseEvent close;
            // Sent to the native window's QWindow object, the place where a platform's close
            // request enters Qt, and not to the widget.
            QApplication::sendEvent(window->windowHandle(), &close);
        } else {
            form().close();
        }
    };

    // A close request while a dialog of the window is up is the dialog's: the window stays.
    QTemporaryDir dir;
    // The path leads nowhere, so Ctrl+O brings up the error message, which serves as the dialog in
    // the way.
    window->setPathChooser([&](QWidget *) { return dir.filePath(QStringLiteral("missing")); });
    QTest::keyClick(window->input(), Qt::Key_O, Qt::ControlModifier);
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("summaryMessage"));
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    if (path == u"esc") {
        // Esc belongs to the box and closes it. The same key press must not reach the window
        // behind.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!box->isVisible());
    } else {
        // The title bar's ✕ and the main window's are refused by Qt while the box is up; the
        // real X server shows it.
        if (path == u"ctrl+w")
            QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(box->isVisible());
        // In the other cases the box is still up, so it is closed here to clear the way for the
        // real request.
        box->accept();
    }
    QVERIFY(window->isVisible());
    // Closing the box does not reliably hand the activation back, and the keys of the request need
    // an active window.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    request();
    if (path != u"main window") {
        QVERIFY(!window->isVisible());
        // The shortcut brings back the same object, so nothing had to be built or computed anew.
        QCOMPARE(openSummary(), window);
    } else {
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QVERIFY(openSummary());
        // Looked up again after the main window was closed and shown, so the old pointer is not
        // relied on.
        window = summaryWindow();
    }
    QVERIFY(window->isVisible());
    // The input and the results have to survive each way of closing, the main window's included.
    QCOMPARE(window->input()->toPlainText(), QStringLiteral("10.0.0.0/24\n10.0.1.0/24"));
    QCOMPARE(rows(QStringLiteral("exactPane")), QStringList{"10.0.0.0/23"});
}

void SummaryWindowTest::textsAreWholeAtEverySize_data()
{
    QTest::addColumn<QSize>("size"); // none: the window's own
    // A default QSize is not valid, which the test takes as the sign to leave the window's size
    // alone.
    QTest::newRow("default") << QSize();
    // Below the main window on 1280×1024, and beside it on 1920×1080 (frames less the
    // window manager's decoration).
    QTest::newRow("below the main window") << QSize(1272, 470);
    QTest::newRow("beside the main window") << QSize(1392, 970);
}

void SummaryWindowTest::textsAreWholeAtEverySize()
{
    QFETCH(QSize, size);
    QVERIFY(openSummary());
    SummaryWindow *window = summaryWindow();
    if (size.isValid()) {
        // Checked before the resize: a window whose minimum is larger would silently stay larger,
        // and the wait for the size would only time out.
        QVERIFY2(
            window->minimumWidth() <= size.width() && window->minimumHeight() <= size.height(),
            qPrintable(
                QStringLiteral("%1×%2").arg(window->minimumWidth()).arg(window->minimumHeight())));
        window->resize(size);
        // The window system applies a resize later, so the size is polled.
        QTRY_COMPARE(window->size(), size);
    }
    // Mixes short and long entries with three wrong ones: a /33, a range that runs backwards, and
    // an address with words in front. That gives long texts to fit in.
    paste(QStringLiteral("192.168.100.128/25\n10.0.0.0/8 10.0.0.0/33\n"
                         "10.0.0.5-10.0.0.12 10.1.2.3-10.1.2.0\n255.255.255.254/31\n"
                         "地址前多余的内容 10.0.0.1\n0.0.0.0/1"));
    // Nothing is squeezed below its least size.
    const auto needed = [window] { return window->layout()->totalMinimumSize(); };
    QTRY_VERIFY2(needed().width() <= window->width() && needed().height() <= window->height(),
                 qPrintable(QStringLiteral("%1×%2").arg(needed().width()).arg(needed().height())));
    WildcardPanel *panel = window->findChild<WildcardPanel *>();
    // A tab widget keeps its pages in an inner stack, so it is the parent's parent of the panel. A
    // page that is not in front has no true layout to measure.
    if (auto *tabs = qobject_cast<QTabWidget *>(panel->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(panel);
    QVERIFY(waitForResults());
    QVERIFY(panel->isVisible());

    // Measures the text in the widget's own font, so the result holds for the font in use and not
    // for a fixed one.
    const auto fits = [](const QWidget *widget, const QString &text, int width) {
        return widget->fontMetrics().horizontalAdvance(text) <= width;
    };
    // The placeholder, whole in its empty input.
    panel->wildcardInput()->clear();
    QLineEdit *wildcard = panel->wildcardInput();
    // 8 pixels are kept off for the space a line edit leaves beside its text.
    QVERIFY2(fits(wildcard, wildcard->placeholderText(), wildcard->contentsRect().width() - 8),
             qPrintable(wildcard->placeholderText()));
    // The results are filled in, because their labels would otherwise be empty and be skipped by
    // the loop below.
    QTest::keyClicks(panel->wildcardInput(), QStringLiteral("192.168.100.0 0.0.0.255"));
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        for (const QString &line : label->text().split(u'\n'))
            QVERIFY2(label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                       : fits(label, line, label->contentsRect().width()),
                     qPrintable(line));
    }

    // Every result pane shows its lines whole, the summaries at least 8 of them.
    for (ResultPane *result : window->findChildren<ResultPane *>()) {
        LargeTableView *view = result->view();
        if (QPlainTextEdit *wrapped = result->wrappedView()) {
            QVERIFY(wrapped->isVisible());
            // A range of 0 means that nothing can be scrolled sideways, so every line is wrapped
            // within the view.
            QCOMPARE(wrapped->horizontalScrollBar()->maximum(), 0);
            QVERIFY(wrapped->viewport()->height() >= 4 * view->rowHeight());
            // The wrapping list has taken the table's place in this pane, so the table checks
            // below do not apply.
            continue;
        }
        // A pane can count as visible while its table is covered or squeezed to nothing, so the
        // region that is really shown is asked as well.
        QVERIFY2(result->isVisible() && !view->visibleRegion().isEmpty(),
                 qPrintable(result->objectName()));
        for (int row = 0; row < result->rowCount(); ++row)
            QVERIFY2(fits(view, result->rowText(row), view->viewport()->width() - 8),
                     qPrintable(result->objectName() + u' ' + result->rowText(row)));
        // The side lists may be lower, 4 rows; the three summaries have to show 8.
        const int least = result->objectName().contains(u"Absorbed") ||
                                  result->objectName() == u"aclPane" ||
                                  result->objectName() == u"errorsPane"
                              ? 4
                              : 8;
        QVERIFY2(view->viewport()->height() >= least * view->rowHeight(),
                 qPrintable(result->objectName()));
    }
    // Makes sure that the layout was measured with the wrong entries really listed.
    QCOMPARE(rows(QStringLiteral("errorsPane")).size(), 3);
}

// As for any Q_OBJECT class defined in a .cpp file, moc's output is included at the end of that
// file. Leaving it out breaks the link.
TOLVANE_TEST_MAIN(SummaryWindowTest)
#include "SummaryWindowTest.moc"
