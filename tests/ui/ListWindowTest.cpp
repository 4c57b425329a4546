// SPDX-License-Identifier: MIT
// What the subnet list window says and where it opens: the heading against the table, every
// text whole at the default size, placement beside the main window, and a position the user
// chose kept.

#include "ListFixture.h"
#include "TestMain.h"

#include "ui/shared/WindowPlacement.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>

class ListWindowTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void headingNamesTheRowAsTheIndexColumnDoes_data();
    void headingNamesTheRowAsTheIndexColumnDoes();
    void headingShowsWholeAtTheDefaultSize_data();
    void headingShowsWholeAtTheDefaultSize();
    void defaultSizeShowsEveryColumnAnd15Rows();
    void placement_data();
    void placement();
    void opensBesideTheMainWindowWhereItIsNow();
    void reopensWhereTheUserLeftIt();
};

void ListWindowTest::headingNamesTheRowAsTheIndexColumnDoes_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("prefixLength");
    QTest::addColumn<int>("row");

    QTest::newRow("third subnet of a /26") << 0xC0A80182U << 26 << 2;
    QTest::newRow("first subnet") << 0xC0A80105U << 26 << 0;
    QTest::newRow("last of 2^24 rows") << 0x0AFFFFFFU << 32 << 16777215;
}

void ListWindowTest::headingNamesTheRowAsTheIndexColumnDoes()
{
    QFETCH(quint32, address);
    QFETCH(int, prefixLength);
    QFETCH(int, row);

    setWindow(address, prefixLength);
    QVERIFY(openList());
    const QStringList expected = expectedRow(address, prefixLength, static_cast<quint32>(row));
    QCOMPARE(cell(row, subnet_columns::Index), expected[subnet_columns::Index]);
    QCOMPARE(table()->currentRow(), row);
    const QString heading = listWindow()->headingText();
    const QString said = QStringLiteral("在序号 %1 的子网 %2 中")
                             .arg(QLocale(QLocale::Chinese, QLocale::China).toString(row),
                                  expected[subnet_columns::Subnet]);
    QVERIFY2(heading.contains(said), qPrintable(heading));
    // No "第 N 行", which a reader counts from 1.
    QVERIFY2(!heading.contains(QRegularExpression(QStringLiteral("第 ?[0-9,]+ ?行"))),
             qPrintable(heading));
}

void ListWindowTest::headingShowsWholeAtTheDefaultSize_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("prefixLength");

    QTest::newRow("prefix shorter than class A") << 0x0A000000U << 7;
    QTest::newRow("prefix shorter than class C") << 0xC0A80101U << 20;
    QTest::newRow("largest numbers") << 0x0AFFFFFFU << 32;
    QTest::newRow("no subnet bits, loopback") << 0x7F000001U << 8;
    QTest::newRow("class D block") << 0xE0000001U << 28;
}

// Every line of the heading fits the label, and the lines hold the whole text.
void ListWindowTest::headingShowsWholeAtTheDefaultSize()
{
    QFETCH(quint32, address);
    QFETCH(int, prefixLength);

    setWindow(address, prefixLength);
    QVERIFY(openList());
    auto *heading = listWindow()->findChild<QLabel *>(QStringLiteral("heading"));
    QVERIFY(heading);
    const QFontMetrics metrics = heading->fontMetrics();
    const QStringList lines = heading->text().split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= heading->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px > %2 px: %3")
                                .arg(metrics.horizontalAdvance(line))
                                .arg(heading->contentsRect().width())
                                .arg(line)));
    QVERIFY(lines.size() * metrics.lineSpacing() <= heading->contentsRect().height());
    QString shown = heading->text();
    QString whole = listWindow()->headingText();
    shown.remove(u'\n').remove(u' ');
    whole.remove(u'\n').remove(u' ');
    QCOMPARE(shown, whole);
}

void ListWindowTest::defaultSizeShowsEveryColumnAnd15Rows()
{
    setWindow(0x0A141E28, 32);
    QVERIFY(openList());
    SubnetTableView *view = table();
    QVERIFY2(view->visibleRowCount() >= 15, qPrintable(QString::number(view->visibleRowCount())));
    QVERIFY2(view->header()->length() <= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(view->header()->length())
                            .arg(view->viewport()->width())));
    // And it fits beside a main window at the left edge of a 1280 x 1024 screen.
    const QRect frame = listWindow()->frameGeometry();
    QVERIFY2(frame.width() <= 1280 - form().frameGeometry().width() - 8 && frame.height() <= 1024,
             qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void ListWindowTest::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("placed");

    // A list of 640 x 560, or 640 x 460 at least, beside a main window's frame.
    const QRect screen(0, 0, 1280, 1024);
    // clang-format off
    QTest::newRow("right, owner at the top left") << screen << QRect(0, 0, 502, 490) << QRect(510, 0, 640, 560);
    QTest::newRow("left, owner at the right edge") << screen << QRect(778, 100, 502, 490) << QRect(130, 100, 640, 560);
    QTest::newRow("below, owner at the top") << screen << QRect(389, 0, 502, 400) << QRect(389, 408, 640, 560);
    QTest::newRow("above, owner at the bottom") << screen << QRect(389, 624, 502, 400) << QRect(389, 56, 640, 560);
    QTest::newRow("least size below") << screen << QRect(389, 20, 502, 490) << QRect(389, 518, 640, 460);
    QTest::newRow("no room: covers the least, owner centred") << screen << QRect(389, 267, 502, 490) << QRect(640, 464, 640, 560);
    QTest::newRow("small screen") << QRect(0, 0, 800, 600) << QRect(149, 55, 502, 490) << QRect(160, 40, 640, 560);
    // clang-format on
}

void ListWindowTest::placement()
{
    QFETCH(QRect, available);
    QFETCH(QRect, owner);
    QFETCH(QRect, placed);

    const QRect frame = placeBeside(available, owner, QSize(640, 560), QSize(640, 460));
    QCOMPARE(frame, placed);
    QVERIFY(available.contains(frame));
    if (!placed.intersects(owner))
        return;
    // No place covers less of the owner.
    const QRect covered = frame.intersected(owner);
    for (int x = available.left(); x + frame.width() <= available.right() + 1; x += 8)
        for (int y = available.top(); y + frame.height() <= available.bottom() + 1; y += 8) {
            const QRect other = QRect(QPoint(x, y), frame.size()).intersected(owner);
            QVERIFY(qint64{other.width()} * other.height() >=
                    qint64{covered.width()} * covered.height());
        }
}

void ListWindowTest::opensBesideTheMainWindowWhereItIsNow()
{
    form().move(0, 0);
    QVERIFY(openList());
    const QRect screen = form().screen()->availableGeometry();
    QRect list = listWindow()->frameGeometry();
    if (screen.width() >= form().frameGeometry().width() + 8 + list.width())
        QVERIFY(!list.intersects(form().frameGeometry()));
    QTest::keyClick(listWindow(), Qt::Key_Escape);
    QVERIFY(!listWindow()->isVisible());
    form().move(screen.right() + 1 - form().frameGeometry().width(), 0);
    QVERIFY(openList());
    list = listWindow()->frameGeometry();
    if (screen.width() >= form().frameGeometry().width() + 8 + list.width()) {
        QVERIFY(!list.intersects(form().frameGeometry()));
        QVERIFY(list.right() < form().frameGeometry().left());
    }
}

void ListWindowTest::reopensWhereTheUserLeftIt()
{
    QVERIFY(openList());
    const QPoint chosen = listWindow()->pos() + QPoint(37, 23);
    listWindow()->move(chosen);
    QTest::keyClick(listWindow(), Qt::Key_Escape);
    form().move(form().pos() + QPoint(10, 10));
    QVERIFY(openList());
    QCOMPARE(listWindow()->pos(), chosen);
}

TOLVANE_TEST_MAIN(ListWindowTest)
#include "ListWindowTest.moc"
