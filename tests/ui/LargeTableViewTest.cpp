// SPDX-License-Identifier: MIT
// The large table view with models other than the subnet list's, as the other windows use it:
// what it paints comes from the model's roles, it follows the model's changes, and its
// selection is ranges however many rows they hold.

#include "RowSpanText.h"
#include "TestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

// Row numbers for any number of rows, computed when asked for.
class CountingModel : public QAbstractTableModel
{
public:
    // Keeps a count and an offset but no cells, so a table of 2^24 rows costs no more memory than
    // one of ten.
    explicit CountingModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Rows have no children of their own: a table model must answer 0 for a valid parent, or
        // it would look like a tree.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    // A cell's number is row * 10 + column + offset, so row 5, column 1 with offset 2 gives 53. At
    // 2^24 rows the largest is about 168 million, which still fits an int. Other roles get an
    // empty variant, which leaves colours and alignment to the view.
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole
                   ? QVariant(QString::number(index.row() * 10 + index.column() + m_offset))
                   : QVariant();
    }
    // The numbers of rows `first` to `last` change (all rows' are shown changed).
    void shift(int offset, int first, int last)
    {
        // The offset applies to the whole table, but the signal names just the given rows. A test
        // can thus announce a change for rows in view or out of view and see what the view
        // repaints.
        m_offset = offset;
        emit dataChanged(index(first, 0), index(last, 1));
    }

private:
    int m_rows;
    int m_offset = 0;
};

// The region of a widget painted since it was made or cleared.
class PaintedRegion : public QObject
{
public:
    // The wait comes before the filter is installed, so repaints still pending from a scroll or a
    // new model are not counted as answers to what the test does next.
    explicit PaintedRegion(QWidget &widget)
    {
        QTest::qWait(50); // the repaints asked for before
        widget.installEventFilter(this);
    }
    QRegion region() const { return m_region; }
    void clear() { m_region = {}; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Regions of several paint events are united, as Qt may deliver one change in parts.
        if (event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent *>(event)->region();
        // False passes the event on, so the widget still paints itself while being watched.
        return false;
    }

private:
    QRegion m_region;
};

// Pixels of about that colour: text is drawn antialiased, so its pixels are blends.
int countColour(const QImage &image, const QRect &rect, QColor colour)
{
    // Each channel may be off by up to 109. For red (255, 0, 0) that accepts a red value from 146
    // and green and blue up to 109, which takes in blended edges of letters but neither white nor
    // black.
    const auto near = [](int a, int b) { return std::abs(a - b) < 110; };
    int count = 0;
    // QRect's bottom and right are the last pixels inside it, so both loops include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += near(pixel.red(), colour.red()) && near(pixel.green(), colour.green()) &&
                     near(pixel.blue(), colour.blue());
        }
    return count;
}

} // namespace

// Each test starts with its own model of 200 rows and 3 columns in a shown view, made by init and
// deleted by cleanup. A test that sets a local model gives m_model back before its end, so the
// view does not outlive the model it shows.
class LargeTableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paintsTheModelsRoles();
    void headerIsTheModelsHeader();
    void followsRowsInsertedAndRemoved();
    void selectsRangesNotRows();
    void repaintsTheRowsInViewOfAChangeOfAll();
    void selectsCellsWhenAskedTo();
    void arrowsAndTab_data();
    void arrowsAndTab();
    void editsCellsInPlace();
    void rowNamesAndNoHeader();
    void copiesTheCurrentCellUnlessTold();
    void screenReadersGetTheShownColumns();

private:
    QImage paint();
    QRect cellRect(int row, int column) const;

    QStandardItemModel *m_model = nullptr;
    LargeTableView *m_view = nullptr;
};

// Columns 0 and 1 hold row * 3 + column, so the cell in row 2, column 1 reads 7; column 2 holds
// text with Chinese characters. With 200 rows in 300 pixels of height the view has to scroll.
void LargeTableViewTest::init()
{
    m_model = new QStandardItemModel(200, 3);
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 3; ++column)
            m_model->setItem(row, column,
                             new QStandardItem(column == 2 ? QStringLiteral("第%1行").arg(row)
                                                           : QString::number(row * 3 + column)));
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    m_view = new LargeTableView;
    m_view->setModel(m_model);
    m_view->resize(400, 300);
    m_view->show();
    // Layout and painting need a window that is on screen; sizes read earlier could be those of an
    // unlaid view.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void LargeTableViewTest::cleanup()
{
    // The view goes first, as it still refers to the model, which setModel does not hand over to
    // it.
    delete m_view;
    delete m_model;
}

// Grabbing renders the viewport on the spot, so a test need not wait for a scheduled repaint. The
// fixed format makes pixel colours comparable.
QImage LargeTableViewTest::paint()
{
    return m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The cell's place in viewport coordinates, less its last pixel column and row, so that what is
// drawn on the border to the next cell is not counted as the cell's own.
QRect LargeTableViewTest::cellRect(int row, int column) const
{
    return m_view->visualRect(m_model->index(row, column)).adjusted(0, 0, -1, -1);
}

void LargeTableViewTest::paintsTheModelsRoles()
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    m_model->item(3, 0)->setForeground(red);
    m_model->item(3, 2)->setForeground(red); // shaped text, not digits
    m_model->item(5, 1)->setBackground(blue);
    QImage image = paint();
    QVERIFY(countColour(image, cellRect(3, 0), red) > 0);
    QVERIFY(countColour(image, cellRect(3, 2), red) > 0);
    // The cell beside and the cell below must stay free of the colour, so a role applied to a
    // whole row or kept for the next one would be caught.
    QCOMPARE(countColour(image, cellRect(3, 1), red), 0);
    QCOMPARE(countColour(image, cellRect(4, 0), red), 0);
    // More than four full lines of pixels show that the background is filled; coloured digits
    // alone would not reach that.
    QVERIFY(countColour(image, cellRect(5, 1), blue) > cellRect(5, 1).width() * 4);
    QCOMPARE(countColour(image, cellRect(5, 0), blue), 0);

    // A change of the model's data shows without anything else being told.
    m_model->item(4, 0)->setForeground(red);
    m_model->item(5, 1)->setBackground(QBrush());
    image = paint();
    QVERIFY(countColour(image, cellRect(4, 0), red) > 0);
    QCOMPARE(countColour(image, cellRect(5, 1), blue), 0);

    // The same number right aligned lies further right than left aligned.
    const auto leftmostInk = [this](int row) {
        const QImage cells = paint();
        const QRect rect = cellRect(row, 0);
        // The background is sampled from the row itself, near its upper right corner, so rows may
        // differ in base colour. The scan then runs column by column from the left and returns the
        // first that holds another colour, or -1 for an empty cell.
        const QColor base = cells.pixelColor(rect.right() - 1, rect.top() + 1);
        for (int x = rect.left() + 1; x < rect.right(); ++x)
            for (int y = rect.top() + 1; y < rect.bottom(); ++y)
                if (cells.pixelColor(x, y) != base)
                    return x;
        return -1;
    };
    m_view->setCurrentRow(100); // rows 8 and 9 unselected and in view, no focus frame
    m_view->scrollTo(m_model->index(0, 0), QAbstractItemView::PositionAtTop);
    // Both rows get the same text, so alignment is what can move the first inked column. The 10
    // pixels of margin rule out differences from antialiasing.
    m_model->item(9, 0)->setText(m_model->item(8, 0)->text());
    m_model->item(9, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(leftmostInk(8) >= 0);
    QVERIFY2(leftmostInk(9) > leftmostInk(8) + 10,
             qPrintable(QStringLiteral("%1 %2").arg(leftmostInk(9)).arg(leftmostInk(8))));
}

void LargeTableViewTest::headerIsTheModelsHeader()
{
    QHeaderView *header = m_view->horizontalHeader();
    // The names are read through the header's own model, the one from which it draws, and not from
    // the table's model.
    const auto names = [header] {
        QStringList list;
        for (int section = 0; section < header->count(); ++section)
            list << header->model()->headerData(section, Qt::Horizontal).toString();
        return list;
    };
    QCOMPARE(names(),
             (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
    // An unusual width, so that it is plain below whether adding a column or changing the rows
    // resets the widths.
    m_view->setColumnWidth(1, 123);
    QSignalSpy renamed(header->model(), &QAbstractItemModel::headerDataChanged);
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("新名"));
    // Renaming one column must reach the header as one change and not as a series or a reset.
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(names().value(1), QStringLiteral("新名"));
    m_model->insertColumn(3);
    QCOMPARE(header->count(), 4);
    QCOMPARE(m_view->columnWidth(1), 123);

    // New rows under the same names leave the header alone: no layout, no repaint.
    QSignalSpy headerReset(header->model(), &QAbstractItemModel::modelReset);
    renamed.clear();
    m_model->setRowCount(5000);
    m_model->setRowCount(0);
    // Neither a reset nor a renaming may have occurred while the rows went from 200 to 5000 and
    // then to none.
    QCOMPARE(headerReset.count() + renamed.count(), 0);
    QCOMPARE(m_view->columnWidth(1), 123);
}

void LargeTableViewTest::followsRowsInsertedAndRemoved()
{
    QScrollBar *bar = m_view->verticalScrollBar();
    const int page = m_view->visibleRowCount();
    // The scroll bar counts rows, not pixels: its maximum is the top row at which the last page is
    // shown, so 50 more rows raise it by 50.
    QCOMPARE(bar->maximum(), 200 - page);
    m_model->insertRows(200, 50);
    QCOMPARE(bar->maximum(), 250 - page);
    // Five rows are left, fewer than a page, so the maximum must stop at 0 and not turn negative.
    m_model->removeRows(0, 245);
    QCOMPARE(m_view->rowCount(), 5);
    QCOMPARE(bar->maximum(), 0);
    m_model->setRowCount(0);
    QCOMPARE(bar->maximum(), 0);
    // With no rows left there is no current row, which the view reports as -1.
    QCOMPARE(m_view->currentRow(), -1);
    QTest::keyClick(m_view, Qt::Key_Down); // nothing to move to
    QCOMPARE(m_view->currentRow(), -1);
}

void LargeTableViewTest::selectsRangesNotRows()
{
    CountingModel huge(1 << 24);
    m_view->setModel(&huge);
    QCOMPARE(m_view->horizontalHeader()->count(), 2);
    m_view->setFocus();
    m_view->selectAll();
    // Selecting 16,777,216 rows must give one range. A selection kept row by row would make this
    // step slow and large.
    QCOMPARE(m_view->selectionModel()->selection().size(), 1);
    QCOMPARE(m_view->selectedRowCount(), 1 << 24);
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{0, (1 << 24) - 1}}));

    // Ctrl+click (extended selection, the default) adds a second block.
    m_view->setCurrentRow(1);
    const QRect row3 = m_view->visualRect(huge.index(3, 0));
    const QRect row5 = m_view->visualRect(huge.index(5, 0));
    // A click outside the viewport would miss its row, so row 5, the lower of the two, is checked
    // to be in view.
    QVERIFY(m_view->viewport()->rect().contains(row5));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, row3.center());
    // Shift extends from the row clicked last, 3, to 5, and Ctrl keeps row 1 selected. The spans
    // are {1, 1} and {3, 5}, 1 + 3 = 4 rows, with row 2 left out.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      row5.center());
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{1, 1}, {3, 5}}));
    QCOMPARE(m_view->selectedRowCount(), 4);
    QVERIFY(m_view->isRowSelected(4));
    QVERIFY(!m_view->isRowSelected(2));
    // The local model ends with this function, so the view gets its own model back first.
    m_view->setModel(m_model);
}

void LargeTableViewTest::repaintsTheRowsInViewOfAChangeOfAll()
{
    CountingModel huge(1 << 24);
    m_view->setModel(&huge);
    // The middle of the table leaves millions of unseen rows both above and below.
    const int top = 1 << 23;
    m_view->scrollTo(huge.index(top, 0), QAbstractItemView::PositionAtTop);
    // Made after the scroll, so that the repaint caused by scrolling is over before counting
    // starts.
    PaintedRegion painted(*m_view->viewport());
    const int bottom = top + m_view->visibleRowCount() - 1;
    const QRect shown =
        m_view->visualRect(huge.index(top, 0)).united(m_view->visualRect(huge.index(bottom, 1)));
    huge.shift(1, 0, (1 << 24) - 1);
    // Repaints are delivered later by the event loop, hence the repeated check until the rows in
    // view are covered.
    QTRY_VERIFY(painted.region().contains(shown));
    // Rows out of view changed: nothing to repaint.
    painted.clear();
    huge.shift(2, 0, top - 1);
    // Starts at bottom + 2, because row bottom + 1 may be partly visible at the lower edge and
    // would then rightly be repainted.
    huge.shift(3, bottom + 2, (1 << 24) - 1);
    // Gives a needless repaint time to arrive; checked at once, the region would be empty in
    // either case.
    QTest::qWait(50);
    QVERIFY2(painted.region().isEmpty(), qPrintable(QString::number(painted.region().rectCount())));
    m_view->setModel(m_model);
}

void LargeTableViewTest::selectsCellsWhenAskedTo()
{
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellRect(2, 0).center());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      cellRect(4, 1).center());
    // A click on row 2, column 0 and a Shift+click on row 4, column 1 must give a single rectangle
    // of 3 by 2 cells, not whole rows.
    const QItemSelection selection = m_view->selectionModel()->selection();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().top(), 2);
    QCOMPARE(selection.first().bottom(), 4);
    QCOMPARE(selection.first().left(), 0);
    QCOMPARE(selection.first().right(), 1);
    QTest::keyClick(m_view, Qt::Key_Right); // walks the cells now, no longer scrolls
    // Moving on without Shift leaves the new cell selected and drops the rectangle, including the
    // cell the key started from.
    QCOMPARE(m_view->currentIndex(), m_model->index(4, 2));
    QVERIFY(m_view->selectionModel()->isSelected(m_model->index(4, 2)));
    QVERIFY(!m_view->selectionModel()->isSelected(m_model->index(4, 1)));
}

void LargeTableViewTest::arrowsAndTab_data()
{
    QTest::addColumn<bool>("cellNavigation");
    QTest::addColumn<int>("hiddenColumn");
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    // Tells whether the horizontal scroll bar has left 0. Three columns of 150 pixels make 450 in
    // a view 400 wide: columns 0 and 1 end at 300 and fit, column 2 ends at 450 and needs
    // scrolling.
    QTest::addColumn<bool>("scrolled");
    const int none = -1;
    QTest::newRow("rows whole: Right scrolls")
        << false << none << QPoint(0, 4) << int(Qt::Key_Right) << QPoint(0, 4) << true;
    QTest::newRow("cells: Right moves")
        << true << none << QPoint(0, 4) << int(Qt::Key_Right) << QPoint(1, 4) << false;
    QTest::newRow("to the last column, scrolled into view")
        << true << none << QPoint(1, 4) << int(Qt::Key_Right) << QPoint(2, 4) << true;
    // With the middle column hidden, two columns take 300 pixels and fit, so column 2 is reached
    // without scrolling.
    QTest::newRow("Right passes a hidden column")
        << true << 1 << QPoint(0, 4) << int(Qt::Key_Right) << QPoint(2, 4) << false;
    QTest::newRow("Left at the first column stays")
        << true << none << QPoint(0, 4) << int(Qt::Key_Left) << QPoint(0, 4) << false;
    QTest::newRow("Tab to the next cell")
        << true << none << QPoint(0, 4) << int(Qt::Key_Tab) << QPoint(1, 4) << false;
    QTest::newRow("Tab from the last cell to the next row")
        << true << none << QPoint(2, 4) << int(Qt::Key_Tab) << QPoint(0, 5) << false;
    QTest::newRow("Tab passes a hidden last column")
        << true << 2 << QPoint(1, 4) << int(Qt::Key_Tab) << QPoint(0, 5) << false;
    // Going back from the first column wraps to the last column of the row above, which lies
    // partly outside the view and is scrolled to.
    QTest::newRow("Backtab to the row before")
        << true << none << QPoint(0, 4) << int(Qt::Key_Backtab) << QPoint(2, 3) << true;
    // Nothing follows row 199, column 2, so the current cell stays, and as it does not move the
    // view is not scrolled to it either.
    QTest::newRow("Tab at the very last cell stays")
        << true << none << QPoint(2, 199) << int(Qt::Key_Tab) << QPoint(2, 199) << false;
    // Where rows are taken whole, Tab goes down a row and keeps the column.
    QTest::newRow("rows whole: Tab goes down")
        << false << none << QPoint(1, 4) << int(Qt::Key_Tab) << QPoint(1, 5) << false;
}

void LargeTableViewTest::arrowsAndTab()
{
    QFETCH(bool, cellNavigation);
    QFETCH(int, hiddenColumn);
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(QPoint, to);
    QFETCH(bool, scrolled);
    for (int column = 0; column < 3; ++column)
        m_view->setColumnWidth(column, 150); // wider than the view together
    // A stretched last column would have its width set by the view, and the 150 pixels the
    // expected scrolling relies on would no longer hold.
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->setCellNavigation(cellNavigation);
    m_view->setTabKeyNavigation(true);
    if (hiddenColumn >= 0)
        m_view->setColumnHidden(hiddenColumn, true);
    m_view->setFocus();
    m_view->setCurrentIndex(m_model->index(from.y(), from.x()));
    // Making the starting cell current may already have scrolled sideways; back at 0, a later
    // value above 0 is due to the key.
    m_view->horizontalScrollBar()->setValue(0);
    QTest::keyClick(m_view, Qt::Key(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(m_view->currentIndex(), m_model->index(to.y(), to.x()));
    QCOMPARE(m_view->horizontalScrollBar()->value() > 0, scrolled);
    // Cells that did not move are exempt: the very last one starts outside the view once the
    // scroll bar has been set back.
    if (cellNavigation && from != to) // the new current cell in view
        QVERIFY(m_view->viewport()->rect().contains(
            m_view->visualRect(m_view->currentIndex()).adjusted(0, 0, -1, -1)));
}

void LargeTableViewTest::editsCellsInPlace()
{
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->setCellNavigation(true);
    m_view->setTabKeyNavigation(true);
    m_view->setFocus();
    m_view->setCurrentIndex(m_model->index(2, 0));
    QTest::keyClick(m_view, Qt::Key_F2);
    // The editor is found as the widget holding the focus. That its parent is the viewport shows
    // that the view opened it in place and that it is not some other focused widget.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == m_view->viewport());
    // The editor covers its cell, and goes with it when the rows scroll.
    QCOMPARE(editor->geometry(), m_view->visualRect(m_model->index(2, 0)));
    m_view->verticalScrollBar()->setValue(1);
    QCOMPARE(editor->geometry(), m_view->visualRect(m_model->index(2, 0)));
    m_view->verticalScrollBar()->setValue(0);
    // Selecting the editor's text first makes the typed letter replace the number instead of
    // adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "x");
    // Tab keeps the text and edits the next cell, Esc drops the edit there.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(m_model->item(2, 0)->text(), QStringLiteral("x"));
    editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == m_view->viewport());
    QCOMPARE(m_view->currentIndex(), m_model->index(2, 1));
    QTest::keyClicks(editor, "y");
    QTest::keyClick(editor, Qt::Key_Escape);
    // The cell still holds its first value, 2 * 3 + 1 = 7, so the typed "y" was dropped.
    QCOMPARE(m_model->item(2, 1)->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), m_view);
    // A closed editor is deleted later by the event loop. Forcing that now leaves the cell free
    // for the new editor the next key is to open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor gone

    // Typing on a cell edits it; a double click too. A hidden column's cell has no place.
    QTest::keyClicks(m_view, "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor's text is committed queued
    QCOMPARE(m_model->item(2, 1)->text(), QStringLiteral("9"));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellRect(5, 2).center());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, cellRect(5, 2).center());
    QVERIFY(QApplication::focusWidget() != m_view);
    // Ends the edit before the column is hidden under it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    m_view->setColumnHidden(2, true);
    QVERIFY(m_view->isColumnHidden(2));
    QVERIFY(m_view->visualRect(m_model->index(5, 2)).isEmpty());
}

void LargeTableViewTest::rowNamesAndNoHeader()
{
    const QRect before = m_view->viewport()->geometry();
    const int page = m_view->visibleRowCount();
    m_view->setRowNamesShown(true);
    const QRect named = m_view->viewport()->geometry();
    // As wide as the last row's name, "200", and no row moves up or down.
    QVERIFY2(named.left() - before.left() >
                 m_view->fontMetrics().horizontalAdvance(QStringLiteral("200")),
             qPrintable(QStringLiteral("%1").arg(named.left())));
    QCOMPARE(named.top(), before.top());
    // Pressing a row's name selects the row; with Shift, the rows up to it.
    m_view->setCurrentRow(0);
    const auto pressName = [this](int row, Qt::KeyboardModifiers modifiers) {
        // The strip of row names is found by position, two pixels left of the viewport, since the
        // test has no accessor for it. The press is placed by the cell's height within the
        // viewport, which works because the strip starts at the same top.
        QWidget *names = m_view->childAt(m_view->viewport()->geometry().left() - 2,
                                         m_view->viewport()->geometry().top() + 1);
        // Within a lambda this leaves only the lambda; a press that found no strip then shows in
        // the comparisons after the call.
        QVERIFY(names && names != m_view->viewport());
        const QPoint at(2, cellRect(row, 0).center().y());
        QTest::mouseClick(names, Qt::LeftButton, modifiers, at);
    };
    pressName(3, {});
    QCOMPARE(m_view->currentRow(), 3);
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{3, 3}}));
    // Shift extends from row 3, pressed before, so the span runs from 3 to 6.
    pressName(6, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{3, 6}}));

    // Without the header (from before it is shown) the rows start at the top and one more
    // fits; the last column still fills the width.
    LargeTableView list;
    QStandardItemModel lines(5, 1);
    // Set before the model and before showing, so the first layout already has to do without the
    // header.
    list.setHeaderHidden(true);
    list.setModel(&lines);
    list.resize(m_view->size());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Nothing but the frame lies above the rows, so they start at its width.
    QCOMPARE(list.viewport()->geometry().top(), list.frameWidth());
    // The list has the same size as the view with a header, so the height thus freed must give at
    // least one more row.
    QVERIFY(list.visibleRowCount() >= page + 1);
    QCOMPARE(list.horizontalHeader()->length(), list.viewport()->width());
}

void LargeTableViewTest::copiesTheCurrentCellUnlessTold()
{
    m_view->setFocus();
    m_view->setCurrentIndex(m_model->index(4, 2));
    QGuiApplication::clipboard()->clear();
    // No one listens for copyRequested yet, so the view itself puts the current cell's text on the
    // clipboard.
    QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("第4行"));
    // The spy connects to the signal, and from then on the view leaves copying to the listener:
    // the key gives one signal, and the emptied clipboard stays empty.
    QSignalSpy asked(m_view, &LargeTableView::copyRequested);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

// A hidden column is not one of the table's for a screen reader either: cells, headers and
// child numbers run over the shown columns, and come back when the column is shown.
void LargeTableViewTest::screenReadersGetTheShownColumns()
{
    m_view->setColumnHidden(1, true);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_view);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), 2);
    // Children are the cells of the shown columns row by row, with the header as the first row: 2
    // columns times 200 + 1 rows.
    QCOMPARE(table->childCount(), 2 * (200 + 1));
    // Column 1 for a screen reader is the second shown column, which is column 2 of the model.
    QCOMPARE(cells->columnDescription(1), QStringLiteral("丙"));
    QCOMPARE(table->child(1)->text(QAccessible::Name), QStringLiteral("丙"));
    // Row 5 is the seventh line counting the header, so 2 * 6 cells come before it, and + 1 picks
    // its second shown column.
    QCOMPARE(table->child(2 * 6 + 1)->text(QAccessible::Name), QStringLiteral("第5行"));

    QAccessibleInterface *cell = cells->cellAt(5, 1);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("第5行"));
    QCOMPARE(cell->tableCellInterface()->columnIndex(), 1);
    QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("丙"));
    // The way back from a cell to its child number must agree with the way there, or a reader
    // would lose its place.
    QCOMPARE(table->indexOfChild(cell), 2 * 6 + 1);
    // The model does have a column 2, but just two are shown, so asking for a third gives no cell.
    QVERIFY(!cells->cellAt(5, 2));

    // The selection covers the whole row in the model, hidden cell included; two cells are
    // reported because two are shown.
    m_view->selectionModel()->select(m_model->index(5, 0), QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    QCOMPARE(cells->selectedCells().size(), 2);

    m_view->setColumnHidden(1, false);
    QCOMPARE(cells->columnCount(), 3);
    // The column shown again takes its old number back: row 5, column 1 holds 5 * 3 + 1 = 16, and
    // the text column returns to 2.
    QCOMPARE(cells->cellAt(5, 1)->text(QAccessible::Name), QStringLiteral("16"));
    QCOMPARE(cells->cellAt(5, 2)->tableCellInterface()->columnIndex(), 2);
}

// The include below brings in the meta object code, which has to be part of this source because
// the class with Q_OBJECT is declared here and not in a header.
TOLVANE_TEST_MAIN(LargeTableViewTest)
#include "LargeTableViewTest.moc"
