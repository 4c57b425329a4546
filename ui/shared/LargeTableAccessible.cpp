// SPDX-License-Identifier: MIT
#include "ui/shared/LargeTableAccessible.h"

#include "ui/shared/LargeTableView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

// Screen readers get the columns that are shown, in order: a hidden column is no column of
// theirs. Cells keep the model's column and give their place among the shown ones.
QList<int> shownColumns(const LargeTableView &view)
{
    QList<int> columns;
    for (int column = 0; column < view.columnCount(); ++column)
        if (!view.isColumnHidden(column))
            columns << column;
    return columns;
}

// The reverse of shownColumns(): counts the shown columns before this one. With column 1 of five
// hidden, shownColumns() gives 0, 2, 3, 4, and column 3 gets position 2.
int shownPosition(const LargeTableView &view, int column)
{
    int position = 0;
    for (int before = 0; before < column; ++before)
        position += view.isColumnHidden(before) ? 0 : 1;
    return position;
}

// One cell of the table (row -1: a column header). It reads the view and its model on every
// question, so it stays right as the view scrolls and the model changes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CellAccessible(LargeTableView *view, int row, int column)
        : m_view(view), m_row(row), m_column(column)
    {}

    bool isValid() const override
    {
        // The view is tested first, since it may be gone while a reader still holds the cell. Row
        // -1 passes the row test even in an empty table, so column headers stay valid there.
        return m_view && m_view->model() && m_row < m_view->rowCount() &&
               m_column < m_view->columnCount() && !m_view->isColumnHidden(m_column);
    }
    // A cell has no QObject behind it. It is known to Qt only by the id it gets when
    // TableAccessible::cell() registers it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Qt keeps one interface per object, so this gives the TableAccessible that made the cell,
        // and columnHeaderCells() can cast to it.
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (m_row < 0)
            return t == QAccessible::Name
                       ? m_view->model()->headerData(m_column, Qt::Horizontal).toString()
                       : QString();
        if (t == QAccessible::Name)
            return index().data(Qt::DisplayRole).toString();
        if (t == QAccessible::Description)
            return index().data(Qt::ToolTipRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView *header = m_view->horizontalHeader();
            const QRect r(header->sectionViewportPosition(m_column), 0,
                          header->sectionSize(m_column), header->height());
            return QRect(header->mapToGlobal(r.topLeft()), r.size());
        }
        // Clipped to the viewport: a half-scrolled cell reports its visible part, and one out of
        // view an empty rectangle, which state() turns into offscreen.
        const QRect r = m_view->visualRect(index()) & m_view->viewport()->rect();
        return r.isEmpty() ? QRect()
                           : QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (rect().isEmpty())
            s.invisible = s.offscreen = true;
        // Column headers skip this: row -1 has no model index, and the selection and focus belong
        // to cells.
        if (m_row >= 0) {
            s.selectable = s.focusable = true;
            s.selected = isSelected();
            s.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a plain pointer, so the cast must happen here: the cell interface
        // is the second base class and lies at another address than the object itself.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_row >= 0 && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    // The place among the shown columns, not the model's column; TableAccessible::indexOfChild()
    // and cellAt() count the same way.
    int columnIndex() const override { return m_view ? shownPosition(*m_view, m_column) : -1; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }

private:
    QModelIndex index() const
    {
        return m_view->model()->index(m_row, m_column, m_view->rootIndex());
    }

    // Becomes null when the view is destroyed, which isValid() and the other questions test for.
    QPointer<LargeTableView> m_view;
    int m_row, m_column;
};

// The view as a table: the column headers, then every cell of every row, in reading order.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(LargeTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~TableAccessible() override { forgetCells(); }

    LargeTableView *view() const { return static_cast<LargeTableView *>(widget()); }

    // Made on demand and kept for the next question. A reader walking a long table would
    // otherwise leave one interface per cell behind: past a few thousand they are let go, but
    // never the ones a single answer is about to hand out. The column headers stay: cells
    // hand them out.
    QAccessibleInterface *cell(int row, int column) const
    {
        // One number per cell: row 2, column 5 gives 3 * 4096 + 5 = 12293. Row -1 gives 0 to 4095,
        // so the column headers are the keys below 4096. Columns must stay below 4096, or they
        // would run into the next row's keys; the 64-bit type keeps high row numbers from
        // overflowing.
        const qint64 key = (qint64{row} + 1) * 4096 + column;
        if (const auto found = m_cells.constFind(key); found != m_cells.cend())
            return QAccessible::accessibleInterface(*found);
        auto *cell = new CellAccessible(view(), row, column);
        // Registering hands the new interface to Qt, which owns it from here on; the hash keeps
        // only its id.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // Call it once per answer, before the first cell(), with the number of cells the answer needs.
    // Between two cell() calls of one answer it could delete the cell just made.
    void makeRoomForCells(qsizetype count) const
    {
        // The count is added whole, even if some of those cells are already kept: 4000 kept and 96
        // asked for stay, 97 asked for clears all but the headers.
        if (m_cells.size() + count <= MaxCells)
            return;
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (it.key() >= 4096) { // not a column header
                QAccessible::deleteAccessibleInterface(it.value());
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
    }
    void forgetCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // One row more than the model has, for the column headers, which are the first children.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<int> columns = shownColumns(*view());
        if (index < 0 || columns.isEmpty() || index >= childCount())
            return nullptr;
        makeRoomForCells(1);
        const auto count = static_cast<int>(columns.size());
        // Children run row by row, headers first. With columns 0, 2, 3 shown, index 7 gives row 7
        // / 3 - 1 = 1 and place 7 % 3 = 1, which is model column 2; indexes 0 to 2 give row -1.
        return cell(index / count - 1, columns[index % count]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The role stands for the type here: the cast below needs a CellAccessible, and those have
        // one of these two roles.
        if (!child ||
            (child->role() != QAccessible::Cell && child->role() != QAccessible::ColumnHeader))
            return -1;
        const auto *c = static_cast<const CellAccessible *>(child);
        // Undoes child(): row 1, model column 2 with columns 0, 2, 3 shown gives (1 + 1) * 3 + 1 =
        // 7.
        return (c->row() + 1) * columnCount() + c->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        // The header answers with the model's column, which cell() takes as it is. Hidden sections
        // have no width, so they are not hit.
        const int column = view()->horizontalHeader()->logicalIndexAt(inViewport.x());
        if (column < 0)
            return nullptr;
        makeRoomForCells(1);
        // Tested before the rows, because the header lies outside the viewport whose rows rowAt()
        // counts. Its geometry is in the view's coordinates, hence the second mapping.
        if (view()->horizontalHeader()->geometry().contains(view()->mapFromGlobal(QPoint(x, y))))
            return cell(-1, column);
        const int row = view()->rowAt(inViewport.y());
        return row < 0 ? nullptr : cell(row, column);
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        if (!view()->hasFocus() || !current.isValid())
            return nullptr;
        makeRoomForCells(1);
        // The current index already has the model's column, so nothing is translated as in
        // cellAt().
        return cell(current.row(), current.column());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Readers count shown columns only, so the column is a place in this list: with column 1
        // hidden, place 1 is model column 2.
        const QList<int> columns = shownColumns(*view());
        if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
            return nullptr;
        makeRoomForCells(1);
        return cell(row, columns[column]);
    }
    // From the selection model's ranges, in view or not. A list of millions of row numbers
    // helps no reader: past MaxListedRows the list stops, while the count stays whole.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        // The last row of a span belongs to it. Once the list is full, the inner loop ends at once
        // for the remaining spans.
        for (const LargeTableView::RowSpan &span : view()->selectedRowSpans())
            for (int row = span.first; row <= span.last && rows.size() < MaxListedRows; ++row)
                rows << row;
        return rows;
    }
    int selectedRowCount() const override { return view()->selectedRowCount(); }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        const QList<int> columns = shownColumns(*view());
        QList<int> rows = selectedRows();
        // Cuts the rows so that the answer takes at most half of MaxCells: with 5 columns, 2048 /
        // 5 = 409 rows, or 2045 cells. The inner maximum avoids a division by zero when all
        // columns are hidden, and the outer minimum keeps resize() from adding rows.
        rows.resize(std::min<qsizetype>(rows.size(),
                                        MaxCells / 2 / std::max<qsizetype>(1, columns.size())));
        // Room is made for the whole answer at once, after the cut, so that no cell in the list is
        // deleted while the rest are made.
        makeRoomForCells(rows.size() * columns.size());
        QList<QAccessibleInterface *> cells;
        for (const int row : rows)
            for (const int column : columns)
                cells << cell(row, column);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = shownColumns(*view());
        return view()->model() && column >= 0 && column < columns.size()
                   ? view()->model()->headerData(columns[column], Qt::Horizontal).toString()
                   : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int columnCount() const override { return static_cast<int>(shownColumns(*view()).size()); }
    int rowCount() const override { return view()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return view()->isRowSelected(row); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Goes through the view's current row, the only way offered here to select; the requests
        // to unselect or to select a column are refused with false.
        view()->setCurrentRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Changed data leaves the cells in place, since they read their text from the model at
        // each question.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetCells(); // rows and columns moved: the cells would name other ones
    }

    static constexpr int MaxListedRows = 65536;
    static constexpr qsizetype MaxCells = 4096;

private:
    // Mutable because readers ask through const methods, and those make cells. The ids must be
    // given back through deleteAccessibleInterface(); clearing the hash alone would leave the
    // interfaces registered.
    mutable QHash<qint64, QAccessible::Id> m_cells;
};

// Defined down here because it needs the whole TableAccessible class. A column header has no
// header above it and gets an empty list.
QList<QAccessibleInterface *> CellAccessible::columnHeaderCells() const
{
    if (!isValid() || m_row < 0)
        return {};
    auto *table = static_cast<TableAccessible *>(parent());
    table->makeRoomForCells(1);
    return {table->cell(-1, m_column)};
}

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's class name and then those of its base classes, so a class derived
    // from LargeTableView is matched too. Null passes the question on to the next factory.
    if (className == QLatin1String("LargeTableView") && object && object->isWidgetType())
        return new TableAccessible(static_cast<LargeTableView *>(object));
    return nullptr;
}

} // namespace

void installLargeTableAccessibility()
{
    // The initializer of a local static runs once, so the factory is installed one time however
    // often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tellScreenReadersAboutCurrentCell(LargeTableView &view)
{
    const QModelIndex current = view.currentIndex();
    // Without a screen reader this stops before any interface is made, which keeps moving through
    // the table cheap.
    if (!QAccessible::isActive() || !current.isValid())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
    // cellAt() expects a place among the shown columns, so the model's column is translated first.
    QAccessibleInterface *cell =
        table && table->tableInterface()
            ? table->tableInterface()->cellAt(current.row(), shownPosition(view, current.column()))
            : nullptr;
    if (!cell)
        return;
    // Built from the interface rather than an object, since the cell has none; Qt finds it again
    // by its registered id.
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void tellScreenReadersAboutSelection(LargeTableView &view)
{
    if (!QAccessible::isActive())
        return;
    // Names the view and no cells, so the notice costs the same for one row or a million; a reader
    // that wants the rows asks the table for them.
    QAccessibleEvent event(&view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}
