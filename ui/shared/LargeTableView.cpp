// SPDX-License-Identifier: MIT
#include "ui/shared/LargeTableView.h"

#include "ui/shared/LargeTableAccessible.h"
#include "ui/shared/LargeTableHeaders.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

namespace {

// Row positions far out of view are clamped: mouse and keyboard selection only need their
// order, and a QRect holds ints.
int clampedPixels(qint64 pixels)
{
    // A quarter of the int range leaves room for QRect to add a height or width without overflow.
    // Row 30,000,000 at 20 pixels per row would lie at 600,000,000 and is placed at 536,870,911
    // instead.
    return static_cast<int>(std::clamp<qint64>(pixels, INT_MIN / 4, INT_MAX / 4));
}

// Qt's delegate gives a line editor outside a QTableView the width of the cell's text only;
// in a table it covers the whole cell.
class CellEditing : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
};

} // namespace

// The header gets m_columnNames as its model once and keeps it; setModel only changes the source
// behind it. The header and the row names are child widgets, so Qt deletes them with the view.
LargeTableView::LargeTableView(QWidget *parent)
    : QAbstractItemView(parent), m_columnNames(new ColumnNames(this))
{
    installLargeTableAccessibility();
    setItemDelegate(new CellEditing(this));

    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar always there, the viewport's width does not change when rows come or go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setStretchLastSection(true);
    m_header->setModel(m_columnNames);
    // A resized column changes the header's total length, and with it the range of the horizontal
    // scroll bar, so a repaint alone would not do.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    m_rowNames = new RowNames(*this);
    m_rowNames->hide();
    // Sets the row height and the glyph tables from the font before anything is painted; later
    // font changes arrive through changeEvent.
    updateRowHeight();
}

void LargeTableView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    // The base class switches first, so that model() and rootIndex() already answer for the new
    // model when the columns and the layout are worked out below.
    QAbstractItemView::setModel(model);
    m_columnNames->setSource(model);
    if (model) {
        // These signals change how many rows or columns there are, or their order, so ranges and
        // sizes must be worked out again. A model reset comes in through reset() and changed
        // values through dataChanged().
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(model, signal, this, &LargeTableView::layoutChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LargeTableView::layoutChanged);
    }
    // Runs for a null model as well: the row count is then 0 and the vertical scroll bar's range
    // shrinks to nothing.
    layoutChanged();
}

// The base class first drops its state for the old rows, current index and selection included;
// then the scroll range is fitted to the new row count.
void LargeTableView::reset()
{
    QAbstractItemView::reset();
    layoutChanged();
}

// Common end of every change to the model's shape. Geometry comes first, because it may move the
// top row that the repaint starts from. The row names are a widget of their own beside the
// viewport and need their own update.
void LargeTableView::layoutChanged()
{
    updateGeometries();
    viewport()->update();
    m_rowNames->update();
}

// No update is needed here: a changed width makes the header emit sectionResized, and the
// constructor's handler lays out and repaints.
void LargeTableView::setColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

int LargeTableView::columnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void LargeTableView::setColumnHidden(int column, bool hide)
{
    m_header->setSectionHidden(column, hide);
    updateGeometries();
    viewport()->update();
}

bool LargeTableView::isColumnHidden(int column) const
{
    return m_header->isSectionHidden(column);
}

// Only columns can be hidden in this view, so the row plays no part.
bool LargeTableView::isIndexHidden(const QModelIndex &index) const
{
    return m_header->isSectionHidden(index.column());
}

void LargeTableView::setHeaderHidden(bool hide)
{
    // Kept shown, zero high: a hidden header would not lay out its sections (the last one
    // stretched to the view's width) until shown.
    m_headerHidden = hide;
    updateGeometries();
}

void LargeTableView::setShowGrid(bool show)
{
    m_showGrid = show;
    viewport()->update();
}

void LargeTableView::setRowNamesShown(bool show)
{
    m_rowNamesShown = show;
    m_rowNames->setVisible(show);
    updateGeometries();
}

void LargeTableView::setCellNavigation(bool on)
{
    m_cellNavigation = on;
}

// True whenever selection is not by whole rows, whatever setCellNavigation was given. scrollTo,
// moveCursor and keyPressEvent all ask here and have to agree: if keyPressEvent let Left through
// while moveCursor kept the column, the key would do nothing.
bool LargeTableView::walksCells() const
{
    return m_cellNavigation || selectionBehavior() != SelectRows;
}

// The start column counts too, so a caller moving on passes the neighbour. With columns 0 to 3 and
// column 1 hidden, (1, 1) gives 2 and (1, -1) gives 0; a start outside the columns gives -1. A
// step of 0 on a hidden column would never end.
int LargeTableView::shownColumn(int column, int step) const
{
    for (; column >= 0 && column < columnCount(); column += step)
        if (!m_header->isSectionHidden(column))
            return column;
    return -1;
}

int LargeTableView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int LargeTableView::columnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

int LargeTableView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row outside the model is ignored and the current index stays. The current column is kept, so a
// user walking cells does not jump sideways. The selection is replaced because setCurrentIndex
// asks selectionCommand without an event.
void LargeTableView::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    const QModelIndex index =
        model()->index(row, current.isValid() ? current.column() : 0, rootIndex());
    setCurrentIndex(index);
    scrollTo(index); // also when the row was current already
}

QList<LargeTableView::RowSpan> LargeTableView::selectedRowSpans() const
{
    QList<RowSpan> spans;
    if (!selectionModel())
        return spans;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (range.isValid() && range.parent() == rootIndex())
            spans.append({range.top(), range.bottom()});
    // Ranges come in the order they were selected; sorted by first row, each one needs comparing
    // only with the last merged span.
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan &a, const RowSpan &b) { return a.first < b.first; });
    QList<RowSpan> merged;
    for (const RowSpan &span : spans) {
        // The + 1 joins spans that merely touch: 1–2 and 3–4 become 1–4. max keeps the longer end
        // when one span lies inside another: 4–9 followed by 5–6 stays 4–9.
        if (!merged.isEmpty() && span.first <= merged.last().last + 1)
            merged.last().last = std::max(merged.last().last, span.last);
        else
            merged.append(span);
    }
    return merged;
}

// Correct only because the spans do not overlap; adding up the selection's own ranges would count
// a row once for each range holding a cell of it.
int LargeTableView::selectedRowCount() const
{
    int count = 0;
    for (const RowSpan &span : selectedRowSpans())
        count += span.last - span.first + 1;
    return count;
}

// Builds the spans anew at each call, so code that tests many rows does better to call
// selectedRowSpans once and look in the result.
bool LargeTableView::isRowSelected(int row) const
{
    const QList<RowSpan> spans = selectedRowSpans();
    return std::any_of(spans.cbegin(), spans.cend(), [row](const RowSpan &span) {
        return row >= span.first && row <= span.last;
    });
}

// The scroll bar's unit is a row, not a pixel, so its value is the row number itself.
int LargeTableView::topRow() const
{
    return verticalScrollBar()->value();
}

int LargeTableView::visibleRowCount() const
{
    // At least 1, even in a viewport lower than a row: a page of 0 would make no row count as
    // visible in scrollTo.
    return std::max(1, viewport()->height() / m_rowHeight);
}

// Also -1 below the last row, where the viewport can be empty.
int LargeTableView::rowAt(int y) const
{
    if (y < 0 || y >= viewport()->height())
        return -1;
    const int row = topRow() + y / m_rowHeight;
    return row < rowCount() ? row : -1;
}

int LargeTableView::rowAtClamped(int y) const
{
    // Division of integers rounds toward zero, which would put a point just above the viewport in
    // the top row. This form rounds away from it: at 20 pixels per row, -1 and -20 give -1, and
    // -21 gives -2.
    const qint64 offset = y >= 0 ? y / m_rowHeight : -((m_rowHeight - 1 - qint64{y}) / m_rowHeight);
    // Needs at least one row, since the upper bound would otherwise be below the lower one;
    // setSelection checks that before calling.
    return static_cast<int>(std::clamp<qint64>(topRow() + offset, 0, rowCount() - 1));
}

// The header finds no column beside its sections. A point left of column 0 then counts as column 0
// and any other as the last column, so a drag past the edge still selects.
int LargeTableView::columnAtClamped(int x) const
{
    const int column = m_header->logicalIndexAt(x);
    if (column >= 0)
        return column;
    return x < m_header->sectionViewportPosition(0) ? 0 : columnCount() - 1;
}

QRect LargeTableView::visualRect(const QModelIndex &index) const
{
    // An index of another model or another parent, or one in a hidden column, has no place and
    // gets an empty rectangle.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        isIndexHidden(index))
        return {};
    // Computed in 64 bits, as the product can exceed an int. Rows above the view get negative
    // places: with top row 100 and 20 pixels per row, row 98 lies at -40.
    const qint64 y = (qint64{index.row()} - topRow()) * m_rowHeight;
    return {m_header->sectionViewportPosition(index.column()), clampedPixels(y),
            m_header->sectionSize(index.column()), m_rowHeight};
}

QModelIndex LargeTableView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    const int column = m_header->logicalIndexAt(point.x());
    // This also covers a view without a model: its row count is 0, so rowAt gives -1 and model()
    // is not used below.
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

void LargeTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    // With rows selected whole, moving up or down leaves the horizontal position as the user set
    // it.
    if (walksCells())
        scrollToColumn(index.column());
    QScrollBar *bar = verticalScrollBar();
    const int row = index.row();
    const int top = bar->value();
    const int page = visibleRowCount();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(row);
        return;
    // A value below 0 or past the range is all right here and below: the scroll bar limits it
    // itself.
    case PositionAtBottom:
        bar->setValue(row - page + 1);
        return;
    case PositionAtCenter:
        bar->setValue(row - page / 2);
        return;
    case EnsureVisible:
        break;
    }
    // With top 10 and a page of 10, rows 10 to 19 need no scrolling. Row 5 is less than a page
    // away and becomes the top row; row 22 becomes the last one, with top 13; row 95 is further
    // off and is centred, with top 90.
    if (row >= top && row < top + page)
        return;
    if (row < top && row >= top - page)
        bar->setValue(row);
    else if (row >= top + page && row < top + 2 * page)
        bar->setValue(row - page + 1);
    else
        bar->setValue(row - page / 2);
}

// Positions are counted from the start of the first column, as the scroll bar's value is, so the
// two compare directly.
void LargeTableView::scrollToColumn(int column)
{
    if (m_header->isSectionHidden(column))
        return;
    QScrollBar *bar = horizontalScrollBar();
    const int left = m_header->sectionPosition(column);
    const int right = left + m_header->sectionSize(column);
    const int width = viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + width)
        bar->setValue(std::min(left, right - width));
}

// Works out the target cell only; the base class makes it current and selects. The modifiers are
// left to selectionCommand. Without rows, or with every column hidden, there is no target and the
// result is invalid.
QModelIndex LargeTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    const int first = shownColumn(0, 1);
    if (rows == 0 || first < 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(cursorAction == MoveEnd ? rows - 1 : 0, first, rootIndex());
    int row = current.row();
    int column = current.column();
    // One row less than fits, so a row of the old page stays in sight, but at least 1, or the page
    // keys would not move in a low viewport.
    const int page = std::max(1, visibleRowCount() - 1);
    const int last = shownColumn(columnCount() - 1, -1);
    switch (cursorAction) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    // Cell by cell along the row, then on to the next row, as Tab moves through a table.
    case MovePrevious:
        // The -1 sends the case without cell walking into the branch below, which then changes the
        // row and keeps the column.
        column = walksCells() ? shownColumn(column - 1, -1) : -1;
        if (column < 0) {
            column = walksCells() ? last : current.column();
            --row;
        }
        break;
    case MoveNext:
        column = walksCells() ? shownColumn(column + 1, 1) : -1;
        if (column < 0) {
            column = walksCells() ? first : current.column();
            ++row;
        }
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    // Rows selected whole and no cells walked: the columns are scrolled instead (keyPressEvent).
    case MoveLeft:
    case MoveRight:
        if (walksCells()) {
            const int step = cursorAction == MoveLeft ? -1 : 1;
            const int next = shownColumn(column + step, step);
            column = next >= 0 ? next : column;
        }
        break;
    }
    if (row < 0 || row >= rows) {
        // Clamping the row would be wrong here: the column has already wrapped, so Next on the
        // last cell would jump back to the first cell of the last row.
        if (cursorAction == MovePrevious || cursorAction == MoveNext)
            return current; // past the first or last cell
        row = std::clamp(row, 0, rows - 1);
    }
    return model()->index(row, column, rootIndex());
}

int LargeTableView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

// In pixels, unlike the scroll bar: top row 50 at 20 pixels per row gives 1000.
int LargeTableView::verticalOffset() const
{
    return clampedPixels(qint64{topRow()} * m_rowHeight);
}

// One range from corner to corner, however many rows it spans: the selection model holds it
// as that, and with SelectRows widens it to whole rows.
void LargeTableView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // The clamped lookups below rely on at least one row and one column.
    if (!selectionModel() || rowCount() == 0 || columnCount() == 0)
        return;
    // QRect(topLeft, bottomRight) from a drag upward has its corners swapped.
    const int top = rowAtClamped(std::min(rect.top(), rect.bottom()));
    const int bottom = rowAtClamped(std::max(rect.top(), rect.bottom()));
    const int left = columnAtClamped(rect.left());
    const int right = columnAtClamped(rect.right());
    // A drag to the left gives the columns in reverse, and a range needs its top left corner
    // first.
    const QItemSelection selection(model()->index(top, std::min(left, right), rootIndex()),
                                   model()->index(bottom, std::max(left, right), rootIndex()));
    selectionModel()->select(selection, command);
}

// Covers the viewport's full width whichever columns are selected; it may repaint too much but
// misses no cell. Cutting to the rows in view first keeps the pixel numbers small: with top row
// 100, a range of rows 95 to 103 at 20 pixels gives a strip from 0, 80 high.
QRegion LargeTableView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int top = topRow();
    const int bottom = top + visibleRowCount(); // the partly shown row too
    for (const QItemSelectionRange &range : selection) {
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += QRect(0, (first - top) * m_rowHeight, viewport()->width(),
                            (last - first + 1) * m_rowHeight);
    }
    return region;
}

// Decides how an index joins the selection. The two cases below differ from Qt's own answer and
// apply only where several rows can be selected together; everything else is passed to the base
// class.
QItemSelectionModel::SelectionFlags LargeTableView::selectionCommand(const QModelIndex &index,
                                                                     const QEvent *event) const
{
    if (!index.isValid() ||
        (selectionMode() != ExtendedSelection && selectionMode() != ContiguousSelection))
        return QAbstractItemView::selectionCommand(index, event);
    // Flags returned from here must name the whole row or column themselves, or only the one cell
    // would be selected.
    const QItemSelectionModel::SelectionFlags whole =
        selectionBehavior() == SelectRows      ? QItemSelectionModel::Rows
        : selectionBehavior() == SelectColumns ? QItemSelectionModel::Columns
                                               : QItemSelectionModel::NoUpdate;
    // Without an event the program chose the index (setCurrentIndex): the keys the user
    // happens to hold down do not extend the selection then.
    if (!event)
        return QItemSelectionModel::ClearAndSelect | whole;
    // Ctrl+Shift+End extends the selection as Shift+End does; Qt would only move.
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent *>(event)->modifiers().testFlags(Qt::ShiftModifier |
                                                                     Qt::ControlModifier))
        return QItemSelectionModel::SelectCurrent | whole;
    return QAbstractItemView::selectionCommand(index, event);
}

// Row height and glyphs both come from the font and must change together. Nothing is laid out
// here, though the number of rows that fit depends on the height, so a later change has to be
// followed by updateGeometries.
void LargeTableView::updateRowHeight()
{
    m_rowHeight = fontMetrics().height() + 6;
    prepareGlyphs();
}

void LargeTableView::updateGeometries()
{
    const int headerHeight = m_headerHidden ? 0 : m_header->sizeHint().height();
    const int namesWidth = m_rowNamesShown ? m_rowNames->preferredWidth() : 0;
    // The margins come first because they set the viewport's place and size, which everything
    // below reads.
    setViewportMargins(namesWidth, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    m_rowNames->setGeometry(area.left() - namesWidth, area.top(), namesWidth, area.height());

    QScrollBar *rows = verticalScrollBar();
    const int page = visibleRowCount();
    // The last value puts the last row at the bottom: 1000 rows with 30 fitting give 0 to 970. If
    // rows were removed, setRange also pulls the value back, so the top row stays within the
    // model.
    rows->setRange(0, std::max(0, rowCount() - page));
    rows->setPageStep(page);
    rows->setSingleStep(1);

    QScrollBar *columns = horizontalScrollBar();
    // Read after the header got its new width, since its stretched last section changes the
    // length.
    columns->setRange(0, std::max(0, m_header->length() - area.width()));
    columns->setPageStep(area.width());
    columns->setSingleStep(20);
    m_header->setOffset(columns->value());
    // Comes last, because open editors are placed by visualRect, which depends on the scroll bars
    // and header set above.
    QAbstractItemView::updateGeometries();
}

void LargeTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateRowHeight();
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

// The distances are not used: the vertical one counts rows, so shifting the painted picture by it
// as pixels would be wrong. The visible rows are painted afresh, and header, row names and open
// editors follow separately.
void LargeTableView::scrollContentsBy(int, int)
{
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
    m_rowNames->update();
    updateEditorGeometries();
}

QSize LargeTableView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    // Wide enough for all columns at their present widths and the vertical scroll bar; high enough
    // for the hinted rows, so 20 rows of 20 pixels add 400 to header and frame.
    return {(m_rowNamesShown ? m_rowNames->preferredWidth() : 0) + m_header->length() +
                verticalScrollBar()->sizeHint().width() + frame,
            (m_headerHidden ? 0 : m_header->sizeHint().height()) + m_hintedRows * m_rowHeight +
                frame};
}

void LargeTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) &&
        isSignalConnected(QMetaMethod::fromSignal(&LargeTableView::copyRequested))) {
        emit copyRequested();
        event->accept();
        return;
    }
    // Must be caught before the base class, which would ask moveCursor, and that keeps the column
    // when cells are not walked.
    if (!walksCells() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

// Qt repaints the union of the changed cells' places, asked for cell by cell: a change of
// every row would cost a visualRect per cell. Of a change of several rows, only those in view
// are passed on.
void LargeTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                 const QList<int> &roles)
{
    // A change within one row is cheap enough to pass on as it is, and one under another parent
    // cannot be compared with the rows in view.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.row() == bottomRight.row() ||
        topLeft.parent() != rootIndex() || bottomRight.parent() != rootIndex()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const int first = std::max(topLeft.row(), topRow());
    // The row just past the whole ones is included, as it may be partly shown. With top row 100
    // and 10 rows fitting, a change of rows 0 to 999 is passed on as 100 to 110; a change wholly
    // out of view is not passed on, as painting reads the model afresh.
    const int last = std::min(bottomRight.row(), topRow() + visibleRowCount());
    if (first <= last)
        QAbstractItemView::dataChanged(model()->index(first, topLeft.column(), rootIndex()),
                                       model()->index(last, bottomRight.column(), rootIndex()),
                                       roles);
}

void LargeTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // Without the focus, as when the program sets the current row from elsewhere, the cell is not
    // announced.
    if (hasFocus() && current.isValid())
        tellScreenReadersAboutCurrentCell(*this);
}

// Unlike currentChanged, this reports whether or not the view has the focus.
void LargeTableView::selectionChanged(const QItemSelection &selected,
                                      const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    tellScreenReadersAboutSelection(*this);
}
