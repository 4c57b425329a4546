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

#include <numeric>

// Drives the subnet list through real Qt widgets and checks both sides of its link with the main
// window. Changes to the octets and prefix must rebuild the rows and move the current row, while
// Enter or a double click on a row must write that subnet's network address back. Tests usually
// set an address and prefix first, open the list, then act on the table and compare rows,
// selection spans, heading, clipboard or accessibility data. Expected cells come from
// expectedRow(), with a few fixed strings beside it as an independent check. Row numbers are
// zero-based throughout and equal the value of the subnet bits.
class SubnetListTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and every data row, so a prefix
    // or selection left by one case cannot reach the next.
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
    void largestList();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void mouseSelection_data();
    void mouseSelection();
    void ctrlCCopiesTheSelectionAsTabSeparatedText();
    void accessibleNamesAndTable();
    void accessibleSelectionOutOfView();
};

void SubnetListTest::menuEntryOpensTheList()
{
    // The list is created on demand: before the menu entry is chosen the lookup has to come back
    // null.
    QVERIFY(!listWindow());
    const QStringList entries = useWindowMenu(QStringLiteral("列出全部子网…"));
    QVERIFY2(entries.contains(QStringLiteral("列出全部子网…")), qPrintable(entries.join(u' ')));
    SubnetListWindow *window = listWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("子网列表"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    // 24 prefix bits less the 8 network bits of class A leave 16 subnet bits, so 2^16 rows.
    QCOMPARE(rows(), 65536); // 0.0.0.0/24: class A at /24
}

void SubnetListTest::ctrlLOpensTheListFromAnywhere_data()
{
    // The strings are names that control() resolves to widgets, one for each kind of place the
    // focus can be in.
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
    // Taken before the key press, because a shortcut that failed to catch the key would let the
    // focused input have the letter.
    const QString before = octet(3)->text();
    // The key goes to the focused control and not to the form, so the shortcut has to win over
    // that control's own key handling.
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(listWindow());
    QVERIFY(QTest::qWaitForWindowExposed(listWindow()));
    QCOMPARE(octet(3)->text(), before); // no "l" typed
}

void SubnetListTest::escClosesAndTheSameListComesBack()
{
    SubnetListWindow *window = openList();
    // Stops the test here if nothing opened, since the lines below use the pointer.
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Esc is sent to the table, the child that takes the keys, and must still close the window
    // around it.
    QTest::keyClick(table(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Comparing pointers shows that closing hid the window and did not destroy it.
    QCOMPARE(openList(), window);
    QVERIFY(window->isVisible());
    // A second choice while it is open raises the same one.
    QCOMPARE(openList(), window);
    // findChildren() searches the whole tree below the main window, so a second list made by
    // mistake would be counted even if it were hidden.
    QCOMPARE(form().findChildren<SubnetListWindow *>().size(), 1);
}

void SubnetListTest::listsTheSubnetsOfTheClassfulNetwork()
{
    // In hex the octets are C0 = 192, A8 = 168, 01 = 1 and 82 = 130.
    setWindow(0xC0A80182, 26); // 192.168.1.130/26
    QVERIFY(openList());
    QCOMPARE(rows(), 4);
    // The row counter is unsigned 32-bit because expectedRow() does address arithmetic with it,
    // while cell() takes an int, hence the cast.
    for (std::uint32_t row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            QCOMPARE(cell(static_cast<int>(row), column),
                     expectedRow(0xC0A80182, 26, row).at(column));
    // A fixed string next to the computed ones, so an error shared by the model and expectedRow()
    // would still show. Row 2 starts at 2 × 64 = 128.
    QCOMPARE(cell(2, 1), QStringLiteral("192.168.1.128/26"));
    QStringList header;
    for (int column = 0; column < 6; ++column)
        header << table()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(header, columnNames());
    // The row that holds the address is current, selected and shown.
    QCOMPARE(table()->currentRow(), 2);
    // The current row and the selection are separate states in a Qt view, so both are checked. 130
    // / 64 rounds down to 2, which gives the row.
    QVERIFY(table()->isRowSelected(2));
    QCOMPARE(table()->selectedRowCount(), 1);
    QVERIFY(shown(2));
    const QString heading = listWindow()->headingText();
    // A /26 leaves 6 host bits: 64 addresses, less the network and broadcast addresses, gives 62
    // hosts.
    QVERIFY2(heading.contains(QStringLiteral("C 类网络 192.168.1.0/24 按 /26 划分为 4 个子网，"
                                             "每个子网 64 个地址（可用主机 62 个）")),
             qPrintable(heading));
    QVERIFY2(heading.contains(
                 QStringLiteral("当前地址 192.168.1.130 在序号 2 的子网 192.168.1.128/26 中")),
             qPrintable(heading));
}

void SubnetListTest::greyedRowsAreTheOnesTheClassicRuleLeavesOut()
{
    setWindow(0xAC100504, 20); // 172.16.5.4/20: 16 subnets, the window counts 14
    QVERIFY(openList());
    QCOMPARE(text("zuidaziwangshu"), QStringLiteral("14"));
    // The local variable hides the method of the same name, so the call needs "this".
    QAbstractItemModel *model = this->model();
    QList<int> greyedRows;
    for (int row = 0; row < rows(); ++row)
        if (greyed(row))
            greyedRows << row;
    // These are the rows whose four subnet bits are all zero (0) or all one (15). Leaving them out
    // gives the 14 that the main window shows.
    QCOMPARE(greyedRows, (QList<int>{0, 15}));
    for (int row : {0, 15}) {
        const QString tip = model->data(model->index(row, 1), Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("经典规则")) &&
                     tip.contains(QStringLiteral("RFC 1878")) &&
                     tip.contains(QStringLiteral("RFC 3021")),
                 qPrintable(tip));
        // The tip is read from column 1 and the colour from column 3, so the greying is not
        // confined to the subnet column.
        QVERIFY(model->data(model->index(row, 3), Qt::ForegroundRole).isValid());
    }
    // An ordinary row returns null data for both roles, which leaves the view's default colour and
    // shows no tip.
    QVERIFY(model->data(model->index(1, 1), Qt::ToolTipRole).isNull());
    QVERIFY(model->data(model->index(1, 1), Qt::ForegroundRole).isNull());
    QVERIFY(
        listWindow()->headingText().contains(QStringLiteral("不计入经典规则的最大子网数（14）")));
}

void SubnetListTest::noSubnetBitsIsOneRowNotGreyed()
{
    // /24 is exactly the network part of class C, so there are no subnet bits and 2^0 = 1 row.
    setWindow(0xC0A80182, 24);
    QVERIFY(openList());
    QCOMPARE(rows(), 1);
    // The single row is first and last at once, yet the rule about the first and last subnet must
    // not grey it.
    QVERIFY(!greyed(0));
    QCOMPARE(cell(0, 1), QStringLiteral("192.168.1.0/24"));
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("子网位为 0")));
}

void SubnetListTest::prefixShorterThanTheClassHasNoRows()
{
    setWindow(0xC0A80182, 20);
    QCOMPARE(text("ziwangwei"), QStringLiteral("无效"));
    QVERIFY(openList());
    QCOMPARE(rows(), 0);
    // -1 stands for no current row, the value Qt uses for an invalid index.
    QCOMPARE(table()->currentRow(), -1);
    const QString heading = listWindow()->headingText();
    QVERIFY2(heading.contains(QStringLiteral("/20 短于 C 类地址的网络部分（24 位）")),
             qPrintable(heading));
    // With no rows there is nothing to write, so the export button is off.
    QVERIFY(!listWindow()->findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
    // Keys into the empty table choose nothing and copy nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    table()->setFocus();
    // The movement keys and Enter must cope with a list that has no first or last row to clamp to.
    for (const auto key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Return})
        QTest::keyClick(table(), key);
    QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(table()->currentRow(), -1);
    QCOMPARE(table()->selectedRowCount(), 0);
    QCOMPARE(listWindow()->selectionText(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Copying an empty selection is silent, unlike copying too many rows in largestList(), which
    // brings up this message box.
    QVERIFY(!listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage")));
    QCOMPARE(differenceFromReference(0xC0A80182, 20), QString()); // Enter set nothing
}

void SubnetListTest::followsOctetAndPrefixChanges()
{
    QVERIFY(openList());
    QCOMPARE(rows(), 65536);
    // The widths are recorded while the first list is shown and compared after four more lists
    // have replaced it, one of them empty.
    QList<int> widths;
    for (int column = 0; column < 6; ++column)
        widths << table()->columnWidth(column);
    QCOMPARE(table()->currentRow(), 0);

    retype(1, QStringLiteral("172")); // class B at /24: 256 subnets
    // A first octet of 172 moves the address into class B, so the same /24 now has 24 - 16 = 8
    // subnet bits.
    QCOMPARE(rows(), 256);
    retype(3, QStringLiteral("77"));
    // With /24 in class B the third octet is the row number.
    QCOMPARE(table()->currentRow(), 77);
    QVERIFY(table()->isRowSelected(77));
    QVERIFY(shown(77));
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("B 类网络 172.0.0.0/16 按 /24")));

    prefix()->setFocus();
    QTest::keyClick(prefix(), Qt::Key_Right); // /25 (the bar's keys are not inverted here)
    QCOMPARE(form().prefixLength(), 25);
    // One more prefix bit doubles the rows: 25 - 16 = 9 subnet bits give 512.
    QCOMPARE(rows(), 512);
    // Each third octet now spans two /25 rows, and the address ends in .0, the lower half: 77 × 2
    // = 154.
    QCOMPARE(table()->currentRow(), 154);
    // The drag is relative: 25 - 10 = 15 here, and 15 + 17 = 32 below.
    dragPrefix(-10); // /15: shorter than class B's 16 bits
    QCOMPARE(form().prefixLength(), 15);
    QCOMPARE(rows(), 0);
    QVERIFY(listWindow()->headingText().contains(QStringLiteral("短于")));
    dragPrefix(17); // /32
    // 32 - 16 = 16 subnet bits. The list has to recover from having had no rows and find the
    // address again at row 77 × 256 = 19712.
    QCOMPARE(rows(), 65536);
    QCOMPARE(cell(table()->currentRow(), 1), QStringLiteral("172.0.77.0/32"));
    // A new list keeps the column widths.
    for (int column = 0; column < 6; ++column)
        QCOMPARE(table()->columnWidth(column), widths.at(column));
}

void SubnetListTest::anotherAddressInTheSameSubnetKeepsTheSelection()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    table()->setFocus();
    // Home and Shift+Down select rows 0 and 1, away from row 2 that holds the address, so a
    // selection that jumped back would be noticed.
    QTest::keyClick(table(), Qt::Key_Home);
    QTest::keyClick(table(), Qt::Key_Down, Qt::ShiftModifier);
    octet(4)->setFocus();
    QTest::keyClick(octet(4), Qt::Key_Up); // 131: still in 192.168.1.128/26, whose row is 2
    QCOMPARE(octet(4)->text(), QStringLiteral("131"));
    // The address changed but its row did not, so the user's own selection of rows 0 to 1 stays.
    QCOMPARE(table()->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{0, 1}}));
    // 5 lies in another subnet than 131, so the list moves to that row and the two-row selection
    // shrinks to one.
    retype(4, QStringLiteral("5")); // 192.168.1.0/26: the current row follows
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(table()->selectedRowCount(), 1);
}

void SubnetListTest::doubleClickSetsTheWindow()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    // A row out of view has no rectangle to click, so its visibility is checked before the
    // position is taken.
    QVERIFY(shown(3));
    const QRect row3 = table()->visualRect(model()->index(3, 2));
    // An item view acts on a double click only on the index it saw pressed before, so a plain
    // click has to come first.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, row3.center()); // the first click
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, row3.center());
    // The main window takes the network address of the row, 3 × 64 = 192, and not the old host
    // number 130. The prefix is kept.
    QCOMPARE(octet(4)->text(), QStringLiteral("192"));
    QCOMPARE(form().prefixLength(), 26);
    QCOMPARE(differenceFromReference(0xC0A801C0, 26), QString());
    QCOMPARE(table()->currentRow(), 3);
    QVERIFY(listWindow()->headingText().contains(
        QStringLiteral("当前地址 192.168.1.192 在序号 3 的子网")));
}

void SubnetListTest::enterSetsTheWindow()
{
    setWindow(0x0A141E28, 16); // 10.20.30.40/16
    QVERIFY(openList());
    // At /16 in class A the second octet is the row number, here 20.
    QCOMPARE(table()->currentRow(), 20);
    table()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table(), Qt::Key_Down);
    // The refresh count is compared afterwards, so the test sees that the main window worked again
    // and not merely that its fields look right.
    const std::uint64_t before = refreshes();
    QTest::keyClick(table(), Qt::Key_Return);
    // Three steps down from row 20 give 23, hex 17. The host octets 30.40 are cleared, because a
    // row stands for its network address.
    QCOMPARE(differenceFromReference(0x0A170000, 16), QString()); // 10.23.0.0
    QVERIFY(refreshes() > before);
    QCOMPARE(table()->currentRow(), 23);
    // The focus stays in the table, so the user can go on with the arrow keys after setting the
    // window.
    QVERIFY(table()->hasFocus());
}

// The largest list there is, opened once: 2^24 rows open at once, scroll to the end and to
// the middle, are selected whole as one range, and are too many to copy.
void SubnetListTest::largestList()
{
    setWindow(0x0A141E28, 32);
    QVERIFY(openList());
    QCOMPARE(rows(), 1 << 24);
    // The row is the low 24 bits of the address: 20 × 65536 + 30 × 256 + 40 = 1318440.
    QCOMPARE(table()->currentRow(), 0x141E28);
    QVERIFY(shown(0x141E28));
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_End);
    QCOMPARE(table()->currentRow(), (1 << 24) - 1);
    // The scroll bar must really reach its end. With 2^24 rows a position reckoned in pixels could
    // run out of the int range.
    QCOMPARE(table()->verticalScrollBar()->value(), table()->verticalScrollBar()->maximum());
    QVERIFY(shown((1 << 24) - 1));
    QCOMPARE(cell((1 << 24) - 1, 1), QStringLiteral("10.255.255.255/32"));
    // The last row has all 24 subnet bits set, so the classic rule leaves it out here too.
    QVERIFY(greyed((1 << 24) - 1));
    // Dragging the scroll bar to the middle shows the rows there.
    table()->verticalScrollBar()->setValue(1 << 23);
    // The scroll bar counts rows, not pixels: the value 2^23 puts that very row at the top edge.
    QCOMPARE(table()->rowAt(0), 1 << 23);
    // The same row found by way of a point in the viewport, the path that mouse clicks take.
    QCOMPARE(table()->indexAt(QPoint(5, 1)).row(), 1 << 23);
    QCOMPARE(cell(1 << 23, 1), QStringLiteral("10.128.0.0/32"));

    // Ctrl+A: every row, held as one range, not as 2^24 indexes.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(table()->selectedRowCount(), 1 << 24);
    // One range costs the same whatever its length, so selecting everything stays quick and small.
    QCOMPARE(table()->selectionModel()->selection().size(), 1);
    QVERIFY(table()->isRowSelected(1 << 23));
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    auto *box = listWindow()->findChild<QMessageBox *>(QStringLiteral("listMessage"));
    QVERIFY(box);
    // The refusal points the user to the CSV export, which is the way out for a list of this size.
    QVERIFY2(box->text().contains(QStringLiteral("导出 CSV")), qPrintable(box->text()));
    // Closes the message before the next keys are sent to the table.
    box->accept();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // Extending from the row above the last by pages and then to the top: one range each time.
    const int last = (1 << 24) - 2;
    // Scrolling and Ctrl+A left the current row at the very end, so one step up lands on 2^24 - 2.
    // A plain key also drops the selection of everything.
    QTest::keyClick(table(), Qt::Key_Up);
    QCOMPARE(table()->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{last, last}}));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(table(), Qt::Key_PageUp, Qt::ShiftModifier);
    // A page is one row less than what is shown, so one row of the old view stays in sight after
    // the jump.
    const int page = table()->visibleRowCount() - 1;
    QCOMPARE(table()->selectedRowSpans(),
             (QList<LargeTableView::RowSpan>{{last - 2 * page, last}}));
    QTest::keyClick(table(), Qt::Key_Home, Qt::ShiftModifier);
    // The anchor is still the row where Shift was first held, so the range runs from 0 to it and
    // leaves out the last row of the list.
    QCOMPARE(table()->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{0, last}}));
    QCOMPARE(table()->selectionModel()->selection().size(), 1);
    QVERIFY(shown(0));
}

void SubnetListTest::keyboardNavigation_data()
{
    // Qt::Key, with Qt::ShiftModifier and Qt::ControlModifier added for those. Rows: -1 and
    // -2 stand for row 20 and row 20 plus one and two pages.
    QTest::addColumn<QList<int>>("keys");
    // The row that is current after the keys, then the first and last selected row. They differ
    // because an extension upward makes its first row the current one.
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Qt's modifier flags lie in bits above the key codes, so key and modifier fit in one int.
    // keyboardNavigation() takes them apart with a mask.
    const int shift = static_cast<int>(Qt::ShiftModifier);
    const int ctrl = static_cast<int>(Qt::ControlModifier);
    // From row 20 of 10.0.0.0/8 at /16 (10.20.30.40).
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << 21 << 21 << 21;
    QTest::newRow("up twice") << QList<int>{Qt::Key_Up, Qt::Key_Up} << 18 << 18 << 18;
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << 0 << 0 << 0;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0 << 0 << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 255 << 255 << 255;
    // Movement stops at the ends and does not wrap round.
    QTest::newRow("down at the end stays")
        << QList<int>{Qt::Key_End, Qt::Key_Down} << 255 << 255 << 255;
    // The anchor stays at row 20 while the current row moves, so two steps select 20 to 22.
    QTest::newRow("shift down extends")
        << QList<int>{Qt::Key_Down | shift, Qt::Key_Down | shift} << 22 << 20 << 22;
    QTest::newRow("shift up extends upward") << QList<int>{Qt::Key_Up | shift} << 19 << 19 << 20;
    QTest::newRow("shift end") << QList<int>{Qt::Key_End | shift} << 255 << 20 << 255;
    // Shift+Down reaches 21. The plain Down then goes to 22 and selects that row alone.
    QTest::newRow("plain key ends the extension")
        << QList<int>{Qt::Key_Down | shift, Qt::Key_Down} << 22 << 22 << 22;
    QTest::newRow("ctrl end") << QList<int>{Qt::Key_End | ctrl} << 255 << 255 << 255;
    QTest::newRow("ctrl home") << QList<int>{Qt::Key_End, Qt::Key_Home | ctrl} << 0 << 0 << 0;
    QTest::newRow("ctrl+shift end extends")
        << QList<int>{Qt::Key_End | ctrl | shift} << 255 << 20 << 255;
    // A page is the rows shown less one (the window shows 20 or more).
    QTest::newRow("page down, page up")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << -1 << -1 << -1;
    // -2 becomes 20 plus two pages, so the expected span depends on how many rows the window shows
    // on this screen.
    QTest::newRow("shift page down twice extends")
        << QList<int>{Qt::Key_PageDown | shift, Qt::Key_PageDown | shift} << -2 << 20 << -2;
    QTest::newRow("page up at the top")
        << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp} << 0 << 0 << 0;
    QTest::newRow("page down at the end")
        << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 255 << 255 << 255;
    QTest::newRow("ctrl a keeps the current row") << QList<int>{Qt::Key_A | ctrl} << 20 << 0 << 255;
    // Ctrl+A selects 0 to 255 but leaves the anchor for the next Shift at row 20, so Shift+Up
    // gives 19 to 20 and not a range from either end.
    QTest::newRow("shift from ctrl a starts at the current row")
        << QList<int>{Qt::Key_A | ctrl, Qt::Key_Up | shift} << 19 << 19 << 20;
    QTest::newRow("space keeps the row") << QList<int>{Qt::Key_Space} << 20 << 20 << 20;
    QTest::newRow("left and right scroll, keep the row")
        << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Right} << 20 << 20 << 20;
    // Item views normally look for a row that starts with the typed characters. Here typing must
    // not move the current row.
    QTest::newRow("digits search nothing") << QList<int>{Qt::Key_2, Qt::Key_5} << 20 << 20 << 20;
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
    // Read from the open window, so the test holds for any font and screen that shows at least 20
    // rows.
    const int page = table()->visibleRowCount() - 1;
    QVERIFY(page >= 19);
    // Turns a coded row into a real one: 5 stays 5, and with a page of 19 rows -2 becomes 20 + 2 ×
    // 19 = 58.
    const auto row = [page](int r) { return r >= 0 ? r : 20 + page * -r; };
    const int modifiers = static_cast<int>(Qt::ShiftModifier | Qt::ControlModifier);
    for (const int key : keys)
        QTest::keyClick(table(), static_cast<Qt::Key>(key & ~modifiers),
                        Qt::KeyboardModifiers(key & modifiers));
    QCOMPARE(table()->currentRow(), row(current));
    // Comparing the list of spans also proves that the selection is one block without gaps.
    QCOMPARE(table()->selectedRowSpans(),
             (QList<LargeTableView::RowSpan>{{row(first), row(last)}}));
    QVERIFY(shown(row(current)));
    // Moving through the list must not change the main window; that takes Enter or a double click.
    QCOMPARE(octet(2)->text(), QStringLiteral("20")); // the window is left alone
}

void SubnetListTest::mouseSelection_data()
{
    // Clicks and a drag on the rows of 10.0.0.0/8 at /16, from row 20: viewport rows counted
    // from the top row shown, with the modifiers held.
    QTest::addColumn<QList<int>>("clicks"); // row, with Qt::ShiftModifier or Control added
    // A drag starts with a new press on the last clicked row, so that row is the anchor.
    QTest::addColumn<int>("dragTo");        // -1: no drag after the last click
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const int shift = static_cast<int>(Qt::ShiftModifier);
    const int ctrl = static_cast<int>(Qt::ControlModifier);
    QTest::newRow("click") << QList<int>{3} << -1 << 3 << 3 << 3;
    QTest::newRow("shift click") << QList<int>{3, 6 | shift} << -1 << 6 << 3 << 6;
    // The anchor stays at the first click, so the span is 2 to 6 although the current row is its
    // upper end.
    QTest::newRow("shift click upward") << QList<int>{6, 2 | shift} << -1 << 2 << 2 << 6;
    // One block: Ctrl extends as Shift does.
    QTest::newRow("ctrl click extends") << QList<int>{3, 6 | ctrl} << -1 << 6 << 3 << 6;
    QTest::newRow("drag down") << QList<int>{2} << 5 << 5 << 2 << 5;
    QTest::newRow("drag up") << QList<int>{5} << 1 << 1 << 1 << 5;
}

void SubnetListTest::mouseSelection()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, dragTo);
    QFETCH(int, current);
    QFETCH(int, first);
    QFETCH(int, last);
    setWindow(0x0A141E28, 16);
    QVERIFY(openList());
    // The list scrolls to row 20 when it opens, so the data counts from whatever row is on top and
    // the expectations add it back.
    const int top = table()->topRow();
    const auto at = [this, top](int row) {
        return table()->visualRect(model()->index(top + row, 2)).center();
    };
    const int modifiers = static_cast<int>(Qt::ShiftModifier | Qt::ControlModifier);
    // Row and modifiers share one int, as in the keyboard test. The row numbers are far too small
    // to touch the modifier bits.
    for (const int click : clicks)
        QTest::mouseClick(table()->viewport(), Qt::LeftButton,
                          Qt::KeyboardModifiers(click & modifiers), at(click & ~modifiers));
    if (dragTo >= 0) {
        const QPoint to = at(dragTo);
        QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, at(clicks.last()));
        // In a move event no button changes, hence NoButton, but the left one is reported as held.
        // Without that the view would take the move for hovering.
        QMouseEvent move(QEvent::MouseMove, to, table()->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table()->viewport(), &move);
        QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, to);
    }
    QCOMPARE(table()->currentRow(), top + current);
    QCOMPARE(table()->selectedRowSpans(),
             (QList<LargeTableView::RowSpan>{{top + first, top + last}}));
    QCOMPARE(table()->topRow(), top); // a click on a row in view does not scroll
    QCOMPARE(octet(2)->text(), QStringLiteral("20"));
}

void SubnetListTest::ctrlCCopiesTheSelectionAsTabSeparatedText()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    // Emptied first, so the text compared below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                      table()->visualRect(model()->index(1, 1)).center());
    // The two clicks hit different columns, 1 and 4. The copy still takes rows 1 and 2 with all
    // six columns.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table()->visualRect(model()->index(2, 4)).center());
    QCOMPARE(table()->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{1, 2}}));
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    // The header comes first and each line, the last included, ends with a line feed.
    const QString expected = columnNames().join(u'\t') + u'\n' +
                             expectedRow(0xC0A80182, 26, 1).join(u'\t') + u'\n' +
                             expectedRow(0xC0A80182, 26, 2).join(u'\t') + u'\n';
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // Checks the helpers themselves against fixed text, since an error in expectedRow() or
    // columnNames() could hide in the comparison above.
    QCOMPARE(
        expected,
        QStringLiteral("序号\t子网\t第一个可用地址\t最后一个可用地址\t广播地址\t可用主机数\n"
                       "1\t192.168.1.64/26\t192.168.1.65\t192.168.1.126\t192.168.1.127\t62\n"
                       "2\t192.168.1.128/26\t192.168.1.129\t192.168.1.190\t192.168.1.191\t62\n"));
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

    // Qt keeps this interface in its own cache, so the test must not delete it.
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
    // Children are numbered row by row with the header row in front: 6 headers, 6 cells of row 0,
    // then column 1 of row 1, which makes 13.
    QCOMPARE(accessible->indexOfChild(cell), 6 + 6 + 1);
    // Index and child must agree in both directions, and the same interface object has to come
    // back for the same cell.
    QCOMPARE(accessible->child(6 + 6 + 1), cell);
    QAccessibleTableCellInterface *cellInterface = cell->tableCellInterface();
    QCOMPARE(cellInterface->rowIndex(), 1);
    QCOMPARE(cellInterface->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("子网"));
    // Row 0 is greyed at /26. A screen reader cannot see the colour, so the reason is given as the
    // cell's description.
    QVERIFY(tableInterface->cellAt(0, 2)->text(QAccessible::Description).contains("经典规则"));
    QVERIFY(tableInterface->cellAt(2, 0)->state().selected);
    QCOMPARE(accessible->child(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(accessible->child(0)->text(QAccessible::Name), QStringLiteral("序号"));

    table()->setFocus();
    QAccessibleInterface *focus = accessible->focusChild();
    QVERIFY(focus);
    // With the focus in the table, the reader is led to the subnet cell of the current row 2, the
    // cell that names the row best.
    QCOMPARE(focus->text(QAccessible::Name), QStringLiteral("192.168.1.128/26"));
    QVERIFY(focus->state().focused);
}

// What a screen reader is told is selected does not depend on what is in view.
void SubnetListTest::accessibleSelectionOutOfView()
{
    setWindow(0x0A141E28, 16); // 256 rows, row 20 current
    QVERIFY(openList());
    QAccessibleTableInterface *tableInterface =
        QAccessible::queryAccessibleInterface(table())->tableInterface();
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Home, Qt::ControlModifier);
    // Moving the scroll bar changes the view and leaves the current row and the selection at row
    // 0.
    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    // Makes sure the row really is out of view, or the checks below would prove nothing.
    QVERIFY(!shown(0));
    QCOMPARE(tableInterface->selectedRows(), QList<int>{0});
    QCOMPARE(tableInterface->selectedRowCount(), 1);
    QVERIFY(tableInterface->isRowSelected(0));
    QVERIFY(tableInterface->cellAt(0, 1)->state().selected);
    // The cell still exists for a reader and is marked offscreen, so it is reported as selected
    // and not as visible.
    QVERIFY(tableInterface->cellAt(0, 1)->state().offscreen);
    QCOMPARE(tableInterface->selectedCells().size(), 6);
    // The selected cells of a row come in column order, so number 1 is the subnet column.
    QCOMPARE(tableInterface->selectedCells().value(1)->text(QAccessible::Name),
             QStringLiteral("10.0.0.0/16"));
    QVERIFY(!tableInterface->cellAt(255, 1)->state().selected);

    // A selection larger than the view: every row of it, the ones in view or not.
    QTest::keyClick(table(), Qt::Key_End, Qt::ShiftModifier);
    // Filled with 0 to 255 for comparison with the full list of selected rows.
    QList<int> all(256);
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(tableInterface->selectedRows(), all);
    QCOMPARE(tableInterface->selectedRowCount(), 256);
    QCOMPARE(tableInterface->selectedCellCount(), 256 * 6);

    // A reader choosing a row far out of view selects it and brings it into view.
    QVERIFY(tableInterface->selectRow(200));
    QCOMPARE(table()->currentRow(), 200);
    // Selecting through accessibility replaces the 256-row selection and does not add to it.
    QCOMPARE(tableInterface->selectedRows(), QList<int>{200});
    QVERIFY(shown(200));
}

// The class with Q_OBJECT lives in a .cpp file, so moc's output has to be included in that same
// file. Without it the class would not link.
TOLVANE_TEST_MAIN(SubnetListTest)
#include "SubnetListTest.moc"
