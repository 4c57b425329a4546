// SPDX-License-Identifier: MIT
// The large table view with models other than the subnet list's, as the other windows use it:
// what it paints comes from the model's roles, it follows the model's changes, and its
// selection is ranges however many rows they hold.

#include "RowSpanText.h"
#include "TestMain.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

// Row numbers for any number of rows, computed when asked for.
class CountingModel : public QAbstractTableModel
{
public:
    explicit CountingModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole
                   ? QVariant(QString::number(index.row() * 10 + index.column()))
                   : QVariant();
    }

private:
    int m_rows;
};

// Pixels of about that colour: text is drawn antialiased, so its pixels are blends.
int countColour(const QImage &image, const QRect &rect, QColor colour)
{
    const auto near = [](int a, int b) { return std::abs(a - b) < 110; };
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += near(pixel.red(), colour.red()) && near(pixel.green(), colour.green()) &&
                     near(pixel.blue(), colour.blue());
        }
    return count;
}

} // namespace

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
    void selectsCellsWhenAskedTo();

private:
    QImage paint();
    QRect cellRect(int row, int column) const;

    QStandardItemModel *m_model = nullptr;
    LargeTableView *m_view = nullptr;
};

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
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void LargeTableViewTest::cleanup()
{
    delete m_view;
    delete m_model;
}

QImage LargeTableViewTest::paint()
{
    return m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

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
    QCOMPARE(countColour(image, cellRect(3, 1), red), 0);
    QCOMPARE(countColour(image, cellRect(4, 0), red), 0);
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
        const QColor base = cells.pixelColor(rect.right() - 1, rect.top() + 1);
        for (int x = rect.left() + 1; x < rect.right(); ++x)
            for (int y = rect.top() + 1; y < rect.bottom(); ++y)
                if (cells.pixelColor(x, y) != base)
                    return x;
        return -1;
    };
    m_view->setCurrentRow(100); // rows 8 and 9 unselected and in view, no focus frame
    m_view->scrollTo(m_model->index(0, 0), QAbstractItemView::PositionAtTop);
    m_model->item(9, 0)->setText(m_model->item(8, 0)->text());
    m_model->item(9, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(leftmostInk(8) >= 0);
    QVERIFY2(leftmostInk(9) > leftmostInk(8) + 10,
             qPrintable(QStringLiteral("%1 %2").arg(leftmostInk(9)).arg(leftmostInk(8))));
}

void LargeTableViewTest::headerIsTheModelsHeader()
{
    QHeaderView *header = m_view->horizontalHeader();
    const auto names = [header] {
        QStringList list;
        for (int section = 0; section < header->count(); ++section)
            list << header->model()->headerData(section, Qt::Horizontal).toString();
        return list;
    };
    QCOMPARE(names(),
             (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
    m_view->setColumnWidth(1, 123);
    QSignalSpy renamed(header->model(), &QAbstractItemModel::headerDataChanged);
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("新名"));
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
    QCOMPARE(headerReset.count() + renamed.count(), 0);
    QCOMPARE(m_view->columnWidth(1), 123);
}

void LargeTableViewTest::followsRowsInsertedAndRemoved()
{
    QScrollBar *bar = m_view->verticalScrollBar();
    const int page = m_view->visibleRowCount();
    QCOMPARE(bar->maximum(), 200 - page);
    m_model->insertRows(200, 50);
    QCOMPARE(bar->maximum(), 250 - page);
    m_model->removeRows(0, 245);
    QCOMPARE(m_view->rowCount(), 5);
    QCOMPARE(bar->maximum(), 0);
    m_model->setRowCount(0);
    QCOMPARE(bar->maximum(), 0);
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
    QCOMPARE(m_view->selectionModel()->selection().size(), 1);
    QCOMPARE(m_view->selectedRowCount(), 1 << 24);
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{0, (1 << 24) - 1}}));

    // Ctrl+click (extended selection, the default) adds a second block.
    m_view->setCurrentRow(1);
    const QRect row3 = m_view->visualRect(huge.index(3, 0));
    const QRect row5 = m_view->visualRect(huge.index(5, 0));
    QVERIFY(m_view->viewport()->rect().contains(row5));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, row3.center());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      row5.center());
    QCOMPARE(m_view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{1, 1}, {3, 5}}));
    QCOMPARE(m_view->selectedRowCount(), 4);
    QVERIFY(m_view->isRowSelected(4));
    QVERIFY(!m_view->isRowSelected(2));
    m_view->setModel(m_model);
}

void LargeTableViewTest::selectsCellsWhenAskedTo()
{
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cellRect(2, 0).center());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      cellRect(4, 1).center());
    const QItemSelection selection = m_view->selectionModel()->selection();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().top(), 2);
    QCOMPARE(selection.first().bottom(), 4);
    QCOMPARE(selection.first().left(), 0);
    QCOMPARE(selection.first().right(), 1);
    QTest::keyClick(m_view, Qt::Key_Right); // walks the cells now, no longer scrolls
    QCOMPARE(m_view->currentIndex(), m_model->index(4, 2));
    QVERIFY(m_view->selectionModel()->isSelected(m_model->index(4, 2)));
    QVERIFY(!m_view->selectionModel()->isSelected(m_model->index(4, 1)));
}

TOLVANE_TEST_MAIN(LargeTableViewTest)
#include "LargeTableViewTest.moc"
