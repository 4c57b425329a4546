// SPDX-License-Identifier: MIT
#include "ui/SubnetTableAccessible.h"

#include "ui/SubnetTableModel.h"
#include "ui/SubnetTableView.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>

namespace {

// One cell of the table for screen readers (row -1: a column header). It reads the view on
// every question, so it stays right as the view scrolls and the list changes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CellAccessible(SubnetTableView *view, int row, int column)
        : m_view(view), m_row(row), m_column(column)
    {}

    // A view without a model reports 0 rows and 0 columns, so this is false then, and the text
    // code below can use model() without a check of its own. Row -1 passes the row test even for
    // an empty list, which keeps the column headers valid.
    bool isValid() const override
    {
        return m_view && m_row < m_view->rowCount() && m_column < m_view->columnCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        // The parent is the table interface that Qt holds for the view; table() returns the same
        // one.
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_row < 0 ? m_view->model()->headerData(m_column, Qt::Horizontal).toString()
                             : m_view->model()->cellText(m_row, m_column);
        // The description is the tool tip text of the row, so a reader gets the same explanation
        // as the mouse; headers have none.
        if (t == QAccessible::Description && m_row >= 0)
            return m_view->model()->greyedToolTip(m_row);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // A header is measured in the header widget's own coordinates, a cell in the viewport's.
        // Each must be mapped to the screen through the widget it was measured in.
        if (m_row < 0) {
            const QHeaderView *header = m_view->header();
            const QRect r(header->sectionViewportPosition(m_column), 0,
                          header->sectionSize(m_column), header->height());
            return QRect(header->mapToGlobal(r.topLeft()), r.size());
        }
        // visualRect() is empty for a row that is scrolled out of view; state() relies on that to
        // report the cell as offscreen.
        const QRect r = m_view->visualRect(m_row, m_column);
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
        if (m_row >= 0) {
            s.selectable = s.focusable = true;
            // Selection and focus belong to whole rows here, so the cells of one row report the
            // same state whatever their column.
            s.selected = m_view->isRowSelected(m_row);
            s.focused = m_view->hasFocus() && m_view->currentRow() == m_row;
        }
        return s;
    }
    // Readers find the cell's row and column through this cast; without it they would see a plain
    // item with a name.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override { return isValid() && m_view->isRowSelected(m_row); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        if (!isValid() || m_row < 0)
            return {};
        // Asks the view instead of making a new object, so the reader gets the header interface
        // that is already registered.
        return {m_view->accessibleCell(-1, m_column)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    // Clears itself when the view is destroyed, so a cell that a reader still holds turns invalid
    // instead of dangling.
    QPointer<SubnetTableView> m_view;
    // The position is fixed for the life of the object: after a scroll or a new list it names the
    // same row number, whatever that row shows now.
    int m_row, m_column;
};

// The view as a table: the column headers, then every cell of every row, in reading order.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(SubnetTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}

    SubnetTableView *view() const { return static_cast<SubnetTableView *>(widget()); }

    int childCount() const override { return columnCount() * (rowCount() + 1); }
    // Children are numbered row by row with the headers first. With four columns, index 2 gives 2
    // / 4 - 1 = -1, the header of column 2, and index 6 gives row 0, column 2.
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return view()->accessibleCell(index / columns - 1, index % columns);
    }
    // The inverse of child(): with four columns, row 0 and column 2 give (0 + 1) * 4 + 2 = 6. The
    // role test comes first because the cast below is unchecked.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child ||
            (child->role() != QAccessible::Cell && child->role() != QAccessible::ColumnHeader))
            return -1;
        const auto *cell = static_cast<const CellAccessible *>(child);
        return (cell->row() + 1) * columnCount() + cell->column();
    }
    // Takes screen coordinates. The column comes from the header, which knows the horizontal
    // scroll offset; the header strip is then tested before the rows because it lies outside the
    // viewport, where rowAt() finds nothing.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const int column = view()->header()->logicalIndexAt(inViewport.x());
        if (column < 0)
            return nullptr;
        // The header's geometry is relative to the view, not to the viewport, hence the second
        // mapping.
        if (view()->header()->geometry().contains(view()->mapFromGlobal(QPoint(x, y))))
            return view()->accessibleCell(-1, column);
        const int row = view()->rowAt(inViewport.y());
        return row < 0 ? nullptr : view()->accessibleCell(row, column);
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!view()->hasFocus() || view()->currentRow() < 0)
            return nullptr;
        // Focus is per row, but a reader needs one cell, so column 1 stands for the row.
        return view()->accessibleCell(view()->currentRow(), 1);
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
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return view()->accessibleCell(row, column);
    }
    // A selection can hold millions of rows; a reader is told about the ones on screen.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        const int top = view()->topRow();
        // The bound is inclusive so that a row cut off at the bottom edge counts too: with 10
        // whole rows from row 100, rows 100 to 110 are looked at.
        for (int row = top; row <= top + view()->visibleRowCount() && row < rowCount(); ++row)
            if (view()->isRowSelected(row))
                rows << row;
        return rows;
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const int row : selectedRows())
            for (int column = 0; column < columnCount(); ++column)
                cells << view()->accessibleCell(row, column);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString()
                               : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return view()->selectedRowCount(); }
    int columnCount() const override { return view()->columnCount(); }
    int rowCount() const override { return view()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return view()->isRowSelected(row); }
    // Makes the row the current one, which replaces the selection and scrolls to it. The range is
    // tested here because setCurrentRow() would clamp a bad row to the nearest one and the reader
    // would be told it worked.
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        view()->setCurrentRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}
};

// Qt offers objects of other classes here too; null leaves them to the other factories. The widget
// test comes before the unchecked cast.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SubnetTableView") && object && object->isWidgetType())
        return new TableAccessible(static_cast<SubnetTableView *>(object));
    return nullptr;
}

} // namespace

void installSubnetTableAccessibility()
{
    // A local static is initialised once, on the first call, even if several threads arrive
    // together; that is what makes later calls do nothing.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
}

QAccessibleInterface *newSubnetCellAccessible(SubnetTableView *view, int row, int column)
{
    // The object is not yet known to QAccessible; the caller has to register it and see to its
    // deletion.
    return new CellAccessible(view, row, column);
}
