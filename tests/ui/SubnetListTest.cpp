// SPDX-License-Identifier: MIT
// The subnet list window through the real widgets: opening it, what it shows, following the
// main window, setting the window from a row, keyboard use, copying, screen readers.

#include "ListFixture.h"
#include "TestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

class SubnetListTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void menuEntryOpensTheList();
    void ctrlLOpensTheListFromAnywhere_data();
    void ctrlLOpensTheListFromAnywhere();
    void escClosesAndTheSameListComesBack();
    void listsTheSubnetsOfTheClassfulNetwork();
    void greyedRowsAreTheOnesTheClassicRuleLeavesOut();
    void noSubnetBitsIsOneRowNotGreyed();
    void prefixShorterThanTheClassHasNoRows();
    void followsOctetAndPrefixChanges();
    void anotherAddressInTheSameSubnetKeepsTheSelection();
    void doubleClickSetsTheWindow();
    void enterSetsTheWindow();
    void largestListOpensAtOnceAndScrollsToTheEnd();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void ctrlCCopiesTheSelectionAsTabSeparatedText();
    void copyingMillionsOfRowsPointsToTheExport();
    void accessibleNamesAndTable();
};

void SubnetListTest::menuEntryOpensTheList()
{
    QVERIFY(!listWindow());
    const QStringList entries = useWindowMenu(QStringLiteral("列出全部子网…"));
    QVERIFY2(entries.contains(QStringLiteral("列出全部子网…")), qPrintable(entries.join(u' ')));
    SubnetListWindow *window = listWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("子网列表"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(rows(), 65536); // 0.0.0.0/24: class A at /24
}

void SubnetListTest::ctrlLOpensTheListFromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("octet input") << "SpinEdit3";
    QTest::newRow("prefix control") << "ScrollBar1";
    QTest::newRow("result field") << "fangwei1";
    QTest::newRow("binary group") << "guangbo2";
}

void SubnetListTest::ctrlLOpensTheListFromAnywhere()
{
    QFETCH(QString, focus);
    QWidget *widget = control(focus);
    widget->setFocus();
    const QString before = octet(3)->text();
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(listWindow());
    QVERIFY(QTest::qWaitForWindowExposed(listWindow()));
    QCOMPARE(octet(3)->text(), before); // no "l" typed
}

void SubnetListTest::escClosesAndTheSameListComesBack()
{
    SubnetListWindow *window = openList();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(table(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(openList(), window);
    QVERIFY(window->isVisible());
    // A second choice while it is open raises the same one.
    QCOMPARE(openList(), window);
    QCOMPARE(form().findChildren<SubnetListWindow *>().size(), 1);
}

void SubnetListTest::listsTheSubnetsOfTheClassfulNetwork()
{
    setWindow(0xC0A80182, 26); // 192.168.1.130/26
    QVERIFY(openList());
    QCOMPARE(rows(), 4);
    for (std::uint32_t row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            QCOMPARE(cell(static_cast<int>(row), column),
                     expectedRow(0xC0A80182, 26, row).at(column));
    QCOMPARE(cell(2, 1), QStringLiteral("192.168.1.128/26"));
    QStringList header;
    for (int column = 0; column < 6; ++column)
        header << table()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(header, columnNames());
    // The row that holds the address is current, selected and shown.
    QCOMPARE(table()->currentRow(), 2);
    QVERIFY(table()->isRowSelected(2));
    QCOMPARE(table()->selectedRowCount(), 1);
    QVERIFY(!table()->visualRowRect(2).isEmpty());
    const QString heading = listWindow()->headingText();
    QVERIFY2(heading.contains(QStringLiteral("C 类网络 192.168.1.0/24 按 /26 划分为 4 个子网，"
                                             "每个子网 64 个地址（可用主机 62 个）")),
             qPrintable(heading));
    QVERIFY2(heading.contains(QStringLiteral("当前地址 192.168.1.130 在第 2 行")),
             qPrintable(heading));
}

void SubnetListTest::greyedRowsAreTheOnesTheClassicRuleLeavesOut()
{
    setWindow(0xAC100504, 20); // 172.16.5.4/20: 16 subnets, the window counts 14
    QVERIFY(openList());
    QCOMPARE(text("zuidaziwangshu"), QStringLiteral("14"));
    SubnetTableModel *model = table()->model();
    int greyed = 0;
    for (int row = 0; row < rows(); ++row)
        greyed += model->isGreyed(row);
    QCOMPARE(greyed, 2);
    QVERIFY(model->isGreyed(0));
    QVERIFY(model->isGreyed(15));
    for (int row : {0, 15}) {
        const QString tip = model->data(model->index(row, 1), Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("经典规则")) &&
                     tip.contains(QStringLiteral("RFC 1878")) &&
                     tip.contains(QStringLiteral("RFC 3021")),
                 qPrintable(tip));
        QVERIFY(model->data(model->index(row, 3), Qt::ForegroundRole).isValid());
    }
    QVERIFY(model->data(model->index(1, 1), Qt::ToolTipRole).isNull());
    QVERIFY(model->data(model->index(1, 1), Qt::ForegroundRole).isNull());
    QVERIFY(
        listWindow()->headingText().contains(QStringLiteral("不计入经典规则的最大子网数（14）")));
}

void SubnetListTest::noSubnetBitsIsOneRowNotGreyed()
{
    setWindow(0xC0A80182, 24);
    QVERIFY(openList());
    QCOMPARE(rows(), 1);
    QVERIFY(!table()->model()->isGreyed(0));
    QCOMPARE(cell(0, 1), QStringLiteral("192.168.1.0/24"));
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("子网位为 0")));
}

void SubnetListTest::prefixShorterThanTheClassHasNoRows()
{
    setWindow(0xC0A80182, 20);
    QCOMPARE(text("ziwangwei"), QStringLiteral("无效"));
    QVERIFY(openList());
    QCOMPARE(rows(), 0);
    QCOMPARE(table()->currentRow(), -1);
    const QString heading = listWindow()->headingText();
    QVERIFY2(heading.contains(QStringLiteral("/20 短于 C 类地址的网络部分（24 位）")),
             qPrintable(heading));
    QVERIFY(!listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    QTest::keyClick(table(), Qt::Key_Down); // nothing to move to
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
}

void SubnetListTest::followsOctetAndPrefixChanges()
{
    QVERIFY(openList());
    QCOMPARE(rows(), 65536);
    QList<int> widths;
    for (int column = 0; column < 6; ++column)
        widths << table()->header()->sectionSize(column);
    QCOMPARE(table()->currentRow(), 0);

    retype(1, QStringLiteral("172")); // class B at /24: 256 subnets
    QCOMPARE(rows(), 256);
    retype(3, QStringLiteral("77"));
    QCOMPARE(table()->currentRow(), 77);
    QVERIFY(table()->isRowSelected(77));
    QVERIFY(!table()->visualRowRect(77).isEmpty());
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("B 类网络 172.0.0.0/16 按 /24")));

    prefix()->setFocus();
    QTest::keyClick(prefix(), Qt::Key_Right); // /25 (the bar's keys are not inverted here)
    QCOMPARE(form().prefixLength(), 25);
    QCOMPARE(rows(), 512);
    QCOMPARE(table()->currentRow(), 154);
    dragPrefix(-10); // /15: shorter than class B's 16 bits
    QCOMPARE(form().prefixLength(), 15);
    QCOMPARE(rows(), 0);
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("短于")));
    dragPrefix(17); // /32
    QCOMPARE(rows(), 65536);
    QCOMPARE(cell(table()->currentRow(), 1), QStringLiteral("172.0.77.0/32"));
    // A new list keeps the column widths.
    for (int column = 0; column < 6; ++column)
        QCOMPARE(table()->header()->sectionSize(column), widths.at(column));
}

void SubnetListTest::anotherAddressInTheSameSubnetKeepsTheSelection()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Home);
    QTest::keyClick(table(), Qt::Key_Down, Qt::ShiftModifier);
    octet(4)->setFocus();
    QTest::keyClick(octet(4), Qt::Key_Up); // 131: still in 192.168.1.128/26, whose row is 2
    QCOMPARE(octet(4)->text(), QStringLiteral("131"));
    QCOMPARE(table()->selectionFirst(), 0);
    QCOMPARE(table()->selectionLast(), 1);
    retype(4, QStringLiteral("5")); // 192.168.1.0/26: the current row follows
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(table()->selectedRowCount(), 1);
}

void SubnetListTest::doubleClickSetsTheWindow()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    const QRect row3 = table()->visualRect(3, 2);
    QVERIFY(!row3.isEmpty());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, row3.center());
    QCOMPARE(octet(4)->text(), QStringLiteral("192"));
    QCOMPARE(form().prefixLength(), 26);
    QCOMPARE(differenceFromReference(0xC0A801C0, 26), QString());
    QCOMPARE(table()->currentRow(), 3);
    QVERIFY(
        listWindow()->headingText().contains(QStringLiteral("当前地址 192.168.1.192 在第 3 行")));
}

void SubnetListTest::enterSetsTheWindow()
{
    setWindow(0x0A141E28, 16); // 10.20.30.40/16
    QVERIFY(openList());
    QCOMPARE(table()->currentRow(), 20);
    table()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table(), Qt::Key_Down);
    const std::uint64_t before = refreshes();
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(differenceFromReference(0x0A170000, 16), QString()); // 10.23.0.0
    QVERIFY(refreshes() > before);
    QCOMPARE(table()->currentRow(), 23);
    QVERIFY(table()->hasFocus());
}

void SubnetListTest::largestListOpensAtOnceAndScrollsToTheEnd()
{
    setWindow(0x0A141E28, 32);
    QVERIFY(openList());
    QCOMPARE(rows(), 1 << 24);
    QCOMPARE(table()->currentRow(), 0x141E28);
    QVERIFY(!table()->visualRowRect(0x141E28).isEmpty());
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_End);
    QCOMPARE(table()->currentRow(), (1 << 24) - 1);
    QCOMPARE(table()->verticalScrollBar()->value(), table()->verticalScrollBar()->maximum());
    QVERIFY(!table()->visualRowRect((1 << 24) - 1).isEmpty());
    QCOMPARE(cell((1 << 24) - 1, 1), QStringLiteral("10.255.255.255/32"));
    QVERIFY(table()->model()->isGreyed((1 << 24) - 1));
    // Dragging the scroll bar to the middle shows the rows there.
    table()->verticalScrollBar()->setValue(1 << 23);
    QCOMPARE(table()->rowAt(0), 1 << 23);
    QCOMPARE(cell(1 << 23, 1), QStringLiteral("10.128.0.0/32"));
}

void SubnetListTest::keyboardNavigation_data()
{
    QTest::addColumn<QList<int>>("keys"); // Qt::Key, with Qt::ShiftModifier added for shift
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const int shift = static_cast<int>(Qt::ShiftModifier);
    // From row 20 of 10.0.0.0/8 at /16 (10.20.30.40).
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << 21 << 21 << 21;
    QTest::newRow("up twice") << QList<int>{Qt::Key_Up, Qt::Key_Up} << 18 << 18 << 18;
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << 0 << 0 << 0;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0 << 0 << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 255 << 255 << 255;
    QTest::newRow("down at the end stays")
        << QList<int>{Qt::Key_End, Qt::Key_Down} << 255 << 255 << 255;
    QTest::newRow("shift down extends")
        << QList<int>{Qt::Key_Down | shift, Qt::Key_Down | shift} << 22 << 20 << 22;
    QTest::newRow("shift up extends upward") << QList<int>{Qt::Key_Up | shift} << 19 << 19 << 20;
    QTest::newRow("shift end") << QList<int>{Qt::Key_End | shift} << 255 << 20 << 255;
    QTest::newRow("plain key ends the extension")
        << QList<int>{Qt::Key_Down | shift, Qt::Key_Down} << 22 << 22 << 22;
}

void SubnetListTest::keyboardNavigation()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(int, first);
    QFETCH(int, last);
    setWindow(0x0A141E28, 16);
    QVERIFY(openList());
    table()->setFocus();
    const int shift = static_cast<int>(Qt::ShiftModifier);
    for (const int key : keys)
        QTest::keyClick(table(), static_cast<Qt::Key>(key & ~shift),
                        (key & shift) ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(table()->currentRow(), current);
    QCOMPARE(table()->selectionFirst(), first);
    QCOMPARE(table()->selectionLast(), last);
    QVERIFY(!table()->visualRowRect(current).isEmpty());
}

void SubnetListTest::ctrlCCopiesTheSelectionAsTabSeparatedText()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(1, 1).center());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table()->visualRect(2, 4).center());
    QCOMPARE(table()->selectionFirst(), 1);
    QCOMPARE(table()->selectionLast(), 2);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    const QString expected = columnNames().join(u'\t') + u'\n' +
                             expectedRow(0xC0A80182, 26, 1).join(u'\t') + u'\n' +
                             expectedRow(0xC0A80182, 26, 2).join(u'\t') + u'\n';
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(
        expected,
        QStringLiteral("序号\t子网\t第一个可用地址\t最后一个可用地址\t广播地址\t可用主机数\n"
                       "1\t192.168.1.64/26\t192.168.1.65\t192.168.1.126\t192.168.1.127\t62\n"
                       "2\t192.168.1.128/26\t192.168.1.129\t192.168.1.190\t192.168.1.191\t62\n"));
}

void SubnetListTest::copyingMillionsOfRowsPointsToTheExport()
{
    setWindow(0x0A141E28, 32);
    QVERIFY(openList());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(table()->selectedRowCount(), 1 << 24);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    auto *box = listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage"));
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("导出 CSV")), qPrintable(box->text()));
    box->accept();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void SubnetListTest::accessibleNamesAndTable()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    const auto name = [](QObject *object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    QCOMPARE(name(listWindow()), QStringLiteral("子网列表"));
    QCOMPARE(name(table()), QStringLiteral("全部子网"));
    QCOMPARE(name(listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"))),
             QStringLiteral("导出 CSV"));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(table());
    QCOMPARE(accessible->role(), QAccessible::Table);
    QAccessibleTableInterface *tableInterface = accessible->tableInterface();
    QVERIFY(tableInterface);
    QCOMPARE(tableInterface->rowCount(), 4);
    QCOMPARE(tableInterface->columnCount(), 6);
    QCOMPARE(tableInterface->selectedRows(), QList<int>{2});
    QAccessibleInterface *cell = tableInterface->cellAt(1, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("192.168.1.64/26"));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->parent(), accessible);
    QCOMPARE(accessible->indexOfChild(cell), 6 + 6 + 1);
    QCOMPARE(accessible->child(6 + 6 + 1), cell);
    QAccessibleTableCellInterface *cellInterface = cell->tableCellInterface();
    QCOMPARE(cellInterface->rowIndex(), 1);
    QCOMPARE(cellInterface->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("子网"));
    QVERIFY(tableInterface->cellAt(0, 2)->text(QAccessible::Description).contains("经典规则"));
    QVERIFY(tableInterface->cellAt(2, 0)->state().selected);
    QCOMPARE(accessible->child(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(accessible->child(0)->text(QAccessible::Name), QStringLiteral("序号"));

    table()->setFocus();
    QAccessibleInterface *focus = accessible->focusChild();
    QVERIFY(focus);
    QCOMPARE(focus->text(QAccessible::Name), QStringLiteral("192.168.1.128/26"));
    QVERIFY(focus->state().focused);
}

TOLVANE_TEST_MAIN(SubnetListTest)
#include "SubnetListTest.moc"
