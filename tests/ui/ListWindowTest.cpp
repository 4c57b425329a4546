// SPDX-License-Identifier: MIT
// What the subnet list window says and where it opens: the heading against the table, every
// text whole at the default size, placement beside the main window, and a position the user
// chose kept.

#include "ListFixture.h"
#include "TestMain.h"

#include "core/list/SubnetCells.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>

// Drives the main window and its subnet list together and checks the list from outside: the
// heading text, table cells, current row and window geometry. Tests that need a certain address
// call setWindow first, then openList, which presses Ctrl+L and waits for exposure; what the table
// shows is then held against the integer reference model or literal texts. The list is looked up
// afresh as a direct child of the main form, so the tests that close it with Escape and go on
// using it need it hidden, not destroyed. Functions ending in _data feed rows to the test of the
// same name.
class ListWindowTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row as well as each plain test, and cleanup after it
    // even when a check failed, so a row that stops midway still has its window closed.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void headingNamesTheRowAsTheIndexColumnDoes_data();
    void headingNamesTheRowAsTheIndexColumnDoes();
    void headingShowsWholeAtTheDefaultSize_data();
    void headingShowsWholeAtTheDefaultSize();
    void parentListsTheSubnetsOfAnyShorterPrefix_data();
    void parentListsTheSubnetsOfAnyShorterPrefix();
    void parentTypedIntoTheField();
    void defaultSizeShowsEveryColumnAnd15Rows();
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
    // openList returns null if the main window doesn't become active or the list isn't exposed;
    // the calls below dereference the list without a check of their own, so the test must stop
    // here.
    QVERIFY(openList());
    const QStringList expected = expectedRow(address, prefixLength, static_cast<quint32>(row));
    QCOMPARE(cell(row, subnet_columns::Index), expected[subnet_columns::Index]);
    QCOMPARE(table()->currentRow(), row);
    const QString heading = listWindow()->headingText();
    // The heading groups digits in the Chinese locale while the index cell has plain ones: the
    // last data row reads 16,777,215 here and 16777215 in the table.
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
    // Measured with the label's own font, since the widths mean nothing in another one.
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
    // The label's line breaks may stand where the full text has a space, so spaces and breaks go
    // from both sides before comparing. What remains shows whether any character was dropped or
    // cut short.
    shown.remove(u'\n').remove(u' ');
    whole.remove(u'\n').remove(u' ');
    QCOMPARE(shown, whole);
}

void ListWindowTest::parentListsTheSubnetsOfAnyShorterPrefix_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("prefixLength");
    QTest::addColumn<int>("parent"); // 0: the classful network
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("said");

    // clang-format off
    QTest::newRow("class A address, parent /16") << 0x0A141E28U << 24 << 16 << 256 << QStringLiteral("父网络 10.20.0.0/16 按 /24 划分为 256 个子网");
    QTest::newRow("classful, as before") << 0xC0A80182U << 26 << 0 << 4 << QStringLiteral("C 类网络 192.168.1.0/24 按 /26 划分为 4 个子网");
    QTest::newRow("prefix shorter than the class, parent /4") << 0x0A000000U << 7 << 4 << 8 << QStringLiteral("父网络 0.0.0.0/4 按 /7 划分为 8 个子网");
    QTest::newRow("parent as long as the prefix") << 0xC0A80182U << 26 << 26 << 1 << QStringLiteral("这一行就是父网络本身");
    // 2^(31 - 1) = 1,073,741,824 rows, exactly the most the list holds, and still within an int.
    QTest::newRow("parent /1 at /31") << 0xC0A80182U << 31 << 1 << 1073741824 << QStringLiteral("父网络 128.0.0.0/1 按 /31 划分为 1,073,741,824 个子网");
    QTest::newRow("parent longer than the prefix") << 0x0A141E28U << 16 << 24 << 0 << QStringLiteral("父网络 /24 长于掩码位数 /16");
    // One bit more than the row at /31: 2^(32 - 1) is twice the limit, so the table must be empty
    // and the heading must say why.
    QTest::newRow("more rows than a list holds") << 0x0A141E28U << 32 << 1 << 0 << QStringLiteral("超过了列表能列出的 1,073,741,824 个");
    // clang-format on
}

// Each listed row against the integer model, the address's row current, the heading naming
// the parent.
void ListWindowTest::parentListsTheSubnetsOfAnyShorterPrefix()
{
    QFETCH(quint32, address);
    QFETCH(int, prefixLength);
    QFETCH(int, parent);
    QFETCH(int, rowCount);
    QFETCH(QString, said);

    setWindow(address, prefixLength);
    QVERIFY(openList());
    auto *input = listWindow()->findChild<QSpinBox *>(QStringLiteral("parentPrefix"));
    QVERIFY(input);
    QCOMPARE(input->value(), 0); // the classful network by default
    input->setValue(parent);
    QCOMPARE(rows(), rowCount);
    const QString heading = listWindow()->headingText();
    QVERIFY2(heading.contains(said), qPrintable(heading));
    // A refused parent leaves no rows, so there is no current row or cell to compare; the heading
    // was all there was to check.
    if (rowCount == 0)
        return;
    const int parentLength = parent == 0 ? reference::networkBitsOf(address >> 24) : parent;
    const std::uint32_t block =
        address & static_cast<std::uint32_t>(~std::uint64_t{0} << (32 - parentLength));
    const auto holding = static_cast<int>((address - block) >> (32 - prefixLength));
    QCOMPARE(table()->currentRow(), holding);
    // First, current and last row stand for the whole list, which can have a billion rows. With a
    // single row all three are row 0.
    for (const int row : {0, holding, rowCount - 1}) {
        const std::uint32_t network =
            block + static_cast<std::uint32_t>(std::uint64_t(row) << (32 - prefixLength));
        const reference::Expected e = reference::compute(network, prefixLength);
        QCOMPARE(cell(row, subnet_columns::Subnet),
                 QString::fromStdString(e.networkDotted) + u'/' + QString::number(prefixLength));
        QCOMPARE(cell(row, subnet_columns::Broadcast), QString::fromStdString(e.broadcastDotted));
        const int h = 32 - prefixLength; // the window says "无效" below the class: its own rule
        // A /32 counts its one address and a /31 both; otherwise network and broadcast come off,
        // so a /24 gives 256 - 2 = 254.
        QCOMPARE(cell(row, subnet_columns::Hosts),
                 QString::number(h == 0   ? 1
                                 : h == 1 ? 2
                                          : (std::uint64_t{1} << h) - 2));
    }
}

// Typed as a user does, and followed by the main window's changes.
void ListWindowTest::parentTypedIntoTheField()
{
    setWindow(0x0A141E28, 24);
    QVERIFY(openList());
    auto *input = listWindow()->findChild<QSpinBox *>(QStringLiteral("parentPrefix"));
    input->setFocus();
    // Without the selection the digits would join the 0 already in the field instead of replacing
    // it.
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("16"));
    // No Enter was sent, so the list has to follow the keystrokes themselves: 2^(24 - 16) = 256
    // rows.
    QCOMPARE(rows(), 256);
    QCOMPARE(cell(30, subnet_columns::Subnet), QStringLiteral("10.20.30.0/24"));
    prefix()->setValue(26);
    // The typed parent /16 outlives a change of prefix in the main window: 2^(26 - 16) = 1024.
    QCOMPARE(rows(), 1024);
    retype(2, QStringLiteral("99"));
    QCOMPARE(cell(0, subnet_columns::Subnet), QStringLiteral("10.99.0.0/26"));
    QVERIFY(listWindow()->proposedFileName().startsWith(QStringLiteral("10.99.0.0_26")));
    QTest::keyClick(input, Qt::Key_PageDown); // back to the classful network, the minimum
    QTest::keyClick(input, Qt::Key_PageDown);
    QCOMPARE(input->value(), 0);
    QCOMPARE(rows(), 262144);
}

void ListWindowTest::defaultSizeShowsEveryColumnAnd15Rows()
{
    // A class A address at /32 lists 2^24 rows, so the index column has to have room for eight
    // digits.
    setWindow(0x0A141E28, 32);
    QVERIFY(openList());
    LargeTableView *view = table();
    QVERIFY2(view->visibleRowCount() >= 15, qPrintable(QString::number(view->visibleRowCount())));
    // The header's length is the sum of the column widths; no more than the viewport means no
    // sideways scrolling.
    QVERIFY2(view->horizontalHeader()->length() <= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(view->horizontalHeader()->length())
                            .arg(view->viewport()->width())));
    // And it fits beside a main window at the left edge of a 1280 x 1024 screen.
    const QRect frame = listWindow()->frameGeometry();
    QVERIFY2(frame.width() <= 1280 - form().frameGeometry().width() - 8 && frame.height() <= 1024,
             qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void ListWindowTest::opensBesideTheMainWindowWhereItIsNow()
{
    form().move(0, 0);
    QVERIFY(openList());
    const QRect screen = form().screen()->availableGeometry();
    QRect list = listWindow()->frameGeometry();
    // Only a screen with room for both windows and the 8 pixel gap can keep them apart; on a
    // narrower one the overlap isn't judged.
    if (screen.width() >= form().frameGeometry().width() + 8 + list.width())
        QVERIFY(!list.intersects(form().frameGeometry()));
    QTest::keyClick(listWindow(), Qt::Key_Escape);
    QVERIFY(!listWindow()->isVisible());
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0,
    // a frame of 500 goes to 1420 and ends flush with the edge.
    form().move(screen.right() + 1 - form().frameGeometry().width(), 0);
    QVERIFY(openList());
    list = listWindow()->frameGeometry();
    if (screen.width() >= form().frameGeometry().width() + 8 + list.width()) {
        QVERIFY(!list.intersects(form().frameGeometry()));
        // The main window now fills the right edge, so the list has to move to its left. Keeping
        // the place of the first opening isn't enough, as nobody moved the list by hand.
        QVERIFY(list.right() < form().frameGeometry().left());
    }
}

void ListWindowTest::reopensWhereTheUserLeftIt()
{
    QVERIFY(openList());
    // Offset from where the list opened, so that falling back to the default place fails the
    // comparison below.
    const QPoint chosen = listWindow()->pos() + QPoint(37, 23);
    listWindow()->move(chosen);
    QTest::keyClick(listWindow(), Qt::Key_Escape);
    // Moved as well, so a list placed anew beside the main window would land somewhere other than
    // the chosen point.
    form().move(form().pos() + QPoint(10, 10));
    QVERIFY(openList());
    QCOMPARE(listWindow()->pos(), chosen);
}

TOLVANE_TEST_MAIN(ListWindowTest)
#include "ListWindowTest.moc"
