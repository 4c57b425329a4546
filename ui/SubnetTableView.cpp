// SPDX-License-Identifier: MIT
#include "ui/SubnetTableView.h"

#include "ui/SubnetTableModel.h"

#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolTip>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// One cell of the table for screen readers (row -1: a column header). It reads the view on
// every question, so it stays right as the view scrolls and the list changes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CellAccessible(SubnetTableView *view, int row, int column)
        : m_view(view), m_row(row), m_column(column)
    {}

    // The upper bounds are read from the view at the time of the call, so a cell beyond the end of
    // a shorter list becomes invalid by itself.
    bool isValid() const override
    {
        return m_view && m_row < m_view->rowCount() && m_column < m_view->columnCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // An invalid cell answers with empty text, which also covers a view that is gone or has no
    // model.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_row < 0 ? m_view->model()->headerData(m_column, Qt::Horizontal).toString()
                             : m_view->model()->cellText(m_row, m_column);
        if (t == QAccessible::Description && m_row >= 0)
            return m_view->model()->greyedToolTip(m_row);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    // In screen coordinates, as accessibility asks for them. A row outside the viewport gives an
    // empty rectangle.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView *header = m_view->header();
            const QRect r(header->sectionViewportPosition(m_column), 0,
                          header->sectionSize(m_column), header->height());
            return QRect(header->mapToGlobal(r.topLeft()), r.size());
        }
        const QRect r = m_view->visualRect(m_row, m_column);
        return r.isEmpty() ? QRect()
                           : QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    // An invalid cell returns early, before anything touches the view. Headers get neither the
    // selectable nor the focusable flag, as they take no part in the selection.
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
            s.selected = m_view->isRowSelected(m_row);
            s.focused = m_view->hasFocus() && m_view->currentRow() == m_row;
        }
        return s;
    }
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
        // accessibleCell() looks in the view's cache first, so the cells of a column share one
        // header interface.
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
    // Guards against a view that dies first; isValid() tests it before it is used.
    QPointer<SubnetTableView> m_view;
    int m_row, m_column;
};

// The view as a table: the column headers, then every cell of every row, in reading order.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(SubnetTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}

    SubnetTableView *view() const { return static_cast<SubnetTableView *>(widget()); }

    // One row more than the list has, for the column headers.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        // The column test also keeps the division below from dividing by zero when the view has no
        // model.
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return view()->accessibleCell(index / columns - 1, index % columns);
    }
    // Must stay the exact inverse of child(), or a reader that goes from a cell to its index and
    // back lands elsewhere.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child ||
            (child->role() != QAccessible::Cell && child->role() != QAccessible::ColumnHeader))
            return -1;
        const auto *cell = static_cast<const CellAccessible *>(child);
        return (cell->row() + 1) * columnCount() + cell->column();
    }
    // A point right of the last column, or below the last row, belongs to no cell and gives null.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const int column = view()->header()->logicalIndexAt(inViewport.x());
        if (column < 0)
            return nullptr;
        if (view()->header()->geometry().contains(view()->mapFromGlobal(QPoint(x, y))))
            return view()->accessibleCell(-1, column);
        const int row = view()->rowAt(inViewport.y());
        return row < 0 ? nullptr : view()->accessibleCell(row, column);
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!view()->hasFocus() || view()->currentRow() < 0)
            return nullptr;
        // tellScreenReaders() names column 1 as well; the two must agree, or the focus event and
        // this answer would point at different cells.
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
        // Starts at the top row and goes one past the whole visible rows, for the row that may be
        // cut off below. The cost depends on the height of the window, not on the size of the
        // selection.
        for (int row = top; row <= top + view()->visibleRowCount() && row < rowCount(); ++row)
            if (view()->isRowSelected(row))
                rows << row;
        return rows;
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    // Built on selectedRows(), so it too is limited to the rows on screen, while
    // selectedCellCount() covers the whole selection.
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
    // The same path as a click without Shift: the row becomes current, the selection shrinks to it
    // and currentRowChanged() goes out if it moved.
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

// The header's own model: the column names and no rows, so that a new list (a reset of the
// table's model) leaves the header alone.
class ColumnNames : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &) const override { return 0; }
    int columnCount(const QModelIndex &parent) const override
    {
        // A valid parent would ask for the children of a cell, and a flat table has none.
        return parent.isValid() ? 0 : subnet_columns::Count;
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The names come from the static function of the table's model, so the header needs no
        // instance of it and can show them before setModel() is called.
        return orientation == Qt::Horizontal ? SubnetTableModel::columnHeader(section, role)
                                             : QVariant();
    }
};

// Called by Qt for an object whose interface is asked for first. Null means that this factory does
// not handle the class.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SubnetTableView") && object && object->isWidgetType())
        return new TableAccessible(static_cast<SubnetTableView *>(object));
    return nullptr;
}

// Key of a cell in m_accessibleCells. Headers (row -1) get keys 0 to 63 and the cells start at 64:
// row 2, column 3 gives 3 * 64 + 3 = 195. Keys are unique as long as there are at most 64 columns.
// The row is widened first so that a large one cannot overflow.
qint64 cellKey(int row, int column)
{
    return (qint64{row} + 1) * 64 + column;
}

} // namespace

// Sets up the header above the viewport and measures the font. No model is set yet; the view works
// without one and is simply empty.
SubnetTableView::SubnetTableView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Runs for the first view only; the factory serves later ones too.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Shown even for a short list, so the width left for the columns does not jump when the list
    // changes its length.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Move events then come only while a button is held, which is all that dragging a selection
    // needs.
    viewport()->setMouseTracking(false);

    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setStretchLastSection(true);
    // The header owns this model through its parent and keeps it when the table's model is
    // replaced.
    m_header->setModel(new ColumnNames(m_header));
    // A new column width changes the horizontal scroll range as well as where the cells are
    // painted.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    // Sets m_rowHeight, by which visibleRowCount() and rowAt() divide, so it has to be done before
    // the first layout.
    updateRowHeight();
}

// QAccessible owns the registered cells and knows nothing of this view's lifetime, so they have to
// be handed back here.
SubnetTableView::~SubnetTableView()
{
    forgetAccessibleCells();
}

// The old model is disconnected but not deleted. Null is allowed and leaves an empty view. Changed
// data needs just a repaint, while a reset also drops the selection and the cached cells.
void SubnetTableView::setModel(SubnetTableModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &SubnetTableView::modelReset);
        connect(model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    }
    modelReset();
}

int SubnetTableView::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

int SubnetTableView::columnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

// Row numbers mean nothing after a reset, so the current row and the selection go back to -1, for
// none. The scroll position is kept as far as the new range allows. Readers are told last, when
// the cached cells are gone and their questions get answers from the new list.
void SubnetTableView::modelReset()
{
    m_current = m_anchor = m_first = m_last = -1;
    forgetAccessibleCells();
    updateGeometries();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
}

// The 6 extra pixels are shared above and below the text: a font 16 high gives rows of 22. The
// glyphs belong to the font, so they are looked up again along with it.
void SubnetTableView::updateRowHeight()
{
    m_rowHeight = fontMetrics().height() + 6;
    prepareGlyphs();
}

// Looks up the glyph and the width of each character an address is made of, so that drawCell() can
// place them without shaping the text. It is all or nothing: if one character has no single glyph
// in the font, the table is cleared and drawCell() takes the slower way for that text.
void SubnetTableView::prepareGlyphs()
{
    m_glyph.fill(0);
    m_rawFont = QRawFont::fromFont(font());
    if (!m_rawFont.isValid())
        return;
    for (const char c : std::string_view("0123456789./")) {
        // Glyph 0 is the font's sign for a missing character; drawCell() uses the same 0 for "not
        // prepared".
        const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(QString(QChar(c)));
        if (glyphs.size() != 1 || glyphs.first() == 0) {
            m_glyph.fill(0);
            return;
        }
        m_glyph[static_cast<std::size_t>(c)] = glyphs.first();
        // Not cleared with m_glyph, because a width is read only where the glyph is not 0.
        m_advance[static_cast<std::size_t>(c)] =
            m_rawFont.advancesForGlyphIndexes(glyphs).value(0).x();
    }
}

// Places the prepared glyphs side by side and draws them in one go. If a character was not
// prepared, the whole text goes through drawText() instead; nothing has been drawn by then, so no
// cell is drawn half one way and half the other.
void SubnetTableView::drawCell(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                               const std::string &text)
{
    QVarLengthArray<quint32, 24> glyphs;
    QVarLengthArray<QPointF, 24> positions;
    qreal x = 0;
    for (const char c : text) {
        const auto k = static_cast<unsigned char>(c);
        if (k >= m_glyph.size() || m_glyph[k] == 0) { // not prepared: shape it as text
            painter.drawText(rect, int(alignment) | Qt::TextSingleLine,
                             QString::fromStdString(text));
            return;
        }
        glyphs.append(m_glyph[k]);
        positions.append(QPointF(x, 0));
        x += m_advance[k];
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    // setRawData() keeps the pointers and does not copy, so both arrays must live until the run is
    // drawn.
    run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
    // QRect::right() is the last pixel inside, hence the + 1: a cell from 100 with width 80 ends
    // at 180, and text 50 wide starts at 130. Alignments other than right start at the left edge.
    const qreal left = (alignment & Qt::AlignRight) ? rect.right() + 1 - x : rect.left();
    // Glyph runs are placed by their baseline. In a row 22 high with ascent 12 and descent 4 it
    // lies (22 - 16) / 2 + 12 = 15 below the top; it is rounded to a whole pixel when drawn.
    const qreal baseline = rect.top() +
                           (rect.height() - (m_rawFont.ascent() + m_rawFont.descent())) / 2 +
                           m_rawFont.ascent();
    painter.drawGlyphRun(QPointF(left, std::round(baseline)), run);
}

// Counts whole rows: a viewport 230 high with rows of 22 gives 10, though part of an eleventh
// shows. At least 1, so that paging and scrolling still move in a very low window.
int SubnetTableView::visibleRowCount() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

// The vertical scroll bar counts rows, not pixels, so the top row starts exactly at the upper edge
// of the viewport.
int SubnetTableView::topRow() const
{
    return verticalScrollBar()->value();
}

// Has to run after a change of the size, the font, the column widths or the number of rows, since
// the scroll ranges depend on all of them.
void SubnetTableView::updateGeometries()
{
    const int headerHeight = m_header->sizeHint().height();
    // The margin makes room for the header and has to be set before the viewport's geometry is
    // read; the header is then placed in the strip just above it.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);

    QScrollBar *rows = verticalScrollBar();
    const int page = visibleRowCount();
    // The last scroll position shows the last row at the bottom: 64 rows with a page of 10 give a
    // range of 0 to 54. A list that fits gets the range 0 to 0.
    rows->setRange(0, std::max(0, rowCount() - page));
    rows->setPageStep(page);
    rows->setSingleStep(1);

    QScrollBar *columns = horizontalScrollBar();
    // Unlike the vertical bar, this one counts pixels.
    columns->setRange(0, std::max(0, m_header->length() - area.width()));
    columns->setPageStep(area.width());
    columns->setSingleStep(20);
    m_header->setOffset(columns->value());
}

void SubnetTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometries();
}

void SubnetTableView::changeEvent(QEvent *event)
{
    // The row height comes first, because the page size in updateGeometries() is worked out from
    // it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateRowHeight();
        updateGeometries();
    }
    QAbstractScrollArea::changeEvent(event);
}

// The distances are ignored: the vertical one is in rows, so shifting the viewport's pixels by it
// would be wrong. The header follows the horizontal bar and everything visible is painted again.
void SubnetTableView::scrollContentsBy(int, int)
{
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

// Wide enough for the columns and the scroll bar, high enough for the header and 20 rows.
QSize SubnetTableView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {m_header->length() + verticalScrollBar()->sizeHint().width() + frame,
            m_header->sizeHint().height() + 20 * m_rowHeight + frame};
}

// Rectangle of a whole row in viewport coordinates, empty if no part of it is in view. With row
// 100 on top and rows of 22, row 103 lies at y = 66. It is at least as wide as the viewport, so
// the fill of a selected row has no gap at the right.
QRect SubnetTableView::visualRowRect(int row) const
{
    const int top = topRow();
    if (row < top || row >= rowCount())
        return {};
    const int y = (row - top) * m_rowHeight;
    if (y >= viewport()->height())
        return {};
    return {-horizontalScrollBar()->value(), y, std::max(m_header->length(), viewport()->width()),
            m_rowHeight};
}

// The column position already includes the header's offset, which is why that offset must follow
// the horizontal scroll bar.
QRect SubnetTableView::visualRect(int row, int column) const
{
    const QRect r = visualRowRect(row);
    if (r.isEmpty() || column < 0 || column >= columnCount())
        return {};
    return {m_header->sectionViewportPosition(column), r.top(), m_header->sectionSize(column),
            m_rowHeight};
}

// The reverse of visualRowRect(): y = 66 with rows of 22 is the third row below the top one. Gives
// -1 outside the viewport and in the blank space under a short list.
int SubnetTableView::rowAt(int y) const
{
    if (y < 0 || y >= viewport()->height())
        return -1;
    const int row = topRow() + y / m_rowHeight;
    return row < rowCount() ? row : -1;
}

// Scrolls as little as needed for a near row and centres a far one. With row 100 on top and a page
// of 10, row 95 becomes the top row, row 112 the bottom one (top 103), and row 500 lands in the
// middle (top 495). The scroll bar keeps the value within its range.
void SubnetTableView::scrollToRow(int row)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value();
    const int page = visibleRowCount();
    if (row >= top && row < top + page)
        return;
    if (row < top && row >= top - page)
        bar->setValue(row);
    else if (row >= top + page && row < top + 2 * page)
        bar->setValue(row - page + 1);
    else
        bar->setValue(row - page / 2);
}

// Moves the current row and sets the selection, the block between the anchor and that row.
// Out-of-range rows are clamped, so callers may pass -1 or one past the end; an empty list is left
// alone.
void SubnetTableView::setCurrentRow(int row, bool extend)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    row = std::clamp(row, 0, rows - 1);
    const bool moved = row != m_current;
    m_current = row;
    // Without extend the anchor moves along and the selection is one row. With it the anchor
    // stays: from anchor 5, going to 2 selects 2 to 5, and then going to 8 selects 5 to 8.
    if (!extend || m_anchor < 0)
        m_anchor = row;
    m_first = std::min(m_anchor, row);
    m_last = std::max(m_anchor, row);
    scrollToRow(row);
    viewport()->update();
    tellScreenReaders(QAccessible::Focus);
    tellScreenReaders(QAccessible::Selection);
    // Sent last, when the selection and the scroll position already fit the new row, and only if
    // the row is another one.
    if (moved)
        emit currentRowChanged(row);
}

// Neither moves the current row nor scrolls, so currentRowChanged() is not sent. The anchor goes
// to row 0, from where a later Shift selection starts.
void SubnetTableView::selectAll()
{
    if (rowCount() == 0)
        return;
    m_anchor = m_first = 0;
    m_last = rowCount() - 1;
    viewport()->update();
    tellScreenReaders(QAccessible::SelectionWithin);
}

// Plain fills and one drawText per cell: the style's item-view drawing lays out every cell's
// text anew and cost more than the rest of an update together.
void SubnetTableView::paintEvent(QPaintEvent *)
{
    if (!m_model)
        return;
    QPainter painter(viewport());
    const int rows = rowCount();
    const int columns = columnCount();
    const int height = viewport()->height();
    const bool focused = hasFocus();
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPalette &colours = palette();
    // The style returns the colour as a plain int, so it has to be cast back to QRgb.
    const QColor grid(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
    const int padding = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 3;

    // Visits the rows in view and no others, so a repaint costs the same for a short list and for
    // one with millions of rows.
    for (int row = topRow(), y = 0; row < rows && y < height; ++row, y += m_rowHeight) {
        const QRect line = visualRowRect(row);
        const bool selected = isRowSelected(row);
        if (selected)
            painter.fillRect(line, colours.brush(group, QPalette::Highlight));
        else if (row % 2)
            painter.fillRect(line, colours.brush(group, QPalette::AlternateBase));

        // Selection wins over greying, since greyed text would be hard to read on the highlight.
        painter.setPen(selected                 ? colours.color(group, QPalette::HighlightedText)
                       : m_model->isGreyed(row) ? colours.color(QPalette::Disabled, QPalette::Text)
                                                : colours.color(group, QPalette::Text));
        const SubnetList &list = m_model->list();
        // Worked out once per row and shared by its cells.
        const SubnetRow subnet = list.row(static_cast<std::uint32_t>(row));
        for (int column = 0; column < columns; ++column) {
            // The same string is reused from cell to cell, so its memory is not allocated anew
            // each time.
            m_cellText.clear();
            appendCell(m_cellText, subnet, list.prefix(), column);
            drawCell(painter, visualRect(row, column).adjusted(padding, 0, -padding, 0),
                     SubnetTableModel::alignment(column), m_cellText);
        }
        // Grid lines as one-pixel fills: the raster engine's fast path, unlike drawLine.
        painter.fillRect(QRect(line.left(), line.bottom(), line.width(), 1), grid);

        if (focused && row == m_current) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // One pixel less at the right and the bottom keeps the focus frame clear of the grid
            // line just drawn.
            focus.rect = line.adjusted(0, 0, -1, -1);
            focus.backgroundColor =
                colours.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    // The vertical lines end with the last row instead of running through blank space: 3 rows of
    // 22 stop at 66. They come after the rows, whose fills would cover them. An empty list gives 0
    // and draws none.
    const int bottom = std::min(height, (rows - topRow()) * m_rowHeight);
    for (int column = 0; column < columns && bottom > 0; ++column) {
        const int right =
            m_header->sectionViewportPosition(column) + m_header->sectionSize(column) - 1;
        painter.fillRect(QRect(right, 0, 1, bottom), grid);
    }
}

// Tool tips arrive as viewport events. The row's rectangle is passed along so that the tip goes
// away when the mouse leaves the row, and an empty text hides a tip still showing from another
// row.
bool SubnetTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_model) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos().y());
        const QString tip = row < 0 ? QString() : m_model->greyedToolTip(row);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRowRect(row));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Works out a target row and leaves clamping and selecting to setCurrentRow(), so stepping past
// either end stays on the first or last row. Shift extends the selection. Copying is left to
// whoever is connected to copyRequested().
void SubnetTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const int rows = rowCount();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // One row less than a page, so that a row of the old page stays in sight: 10 visible rows move
    // by 9.
    const int step = std::max(1, visibleRowCount() - 1);
    int target = m_current < 0 ? 0 : m_current;
    switch (event->key()) {
    case Qt::Key_Up:
        --target;
        break;
    case Qt::Key_Down:
        ++target;
        break;
    case Qt::Key_PageUp:
        target -= step;
        break;
    case Qt::Key_PageDown:
        target += step;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
        return;
    // Keeps the target: Space reduces the selection to the current row, or picks row 0 if there is
    // none.
    case Qt::Key_Space:
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a current row there is nothing to activate, but the key is still used up here.
        if (m_current >= 0)
            emit activated(m_current);
        return;
    default:
        event->ignore(); // Esc, Tab and the rest go to the window
        return;
    }
    if (rows > 0)
        setCurrentRow(target, extend);
}

// A press below the last row leaves the selection as it is.
void SubnetTableView::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        setCurrentRow(row, event->modifiers() & Qt::ShiftModifier);
        // The right button selects only a row outside the selection, so that a context menu opened
        // on a selected block applies to the whole block.
        m_dragging = true;
    } else if (event->button() == Qt::RightButton && !isRowSelected(row)) {
        setCurrentRow(row);
    }
}

void SubnetTableView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only after a left press on a row; a drag that began in the blank space selects
    // nothing.
    if (!m_dragging || rowCount() == 0)
        return;
    const int y = event->position().toPoint().y();
    // Above or below the rows: scroll one row per move, as item views do.
    int row;
    // On the first page this gives -1, which setCurrentRow() turns into row 0.
    if (y < 0)
        row = topRow() - 1;
    else if (y >= visibleRowCount() * m_rowHeight)
        row = topRow() + visibleRowCount();
    else
        row = rowAt(y) < 0 ? rowCount() - 1 : rowAt(y);
    setCurrentRow(row, true);
}

void SubnetTableView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Qt sends this in place of the second press. The row is made current first, so that a receiver of
// activated() finds the view already on it.
void SubnetTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && row >= 0) {
        setCurrentRow(row);
        emit activated(row);
    }
}

void SubnetTableView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame is painted only while the view has the focus, so both focus handlers have to
    // repaint.
    viewport()->update();
    tellScreenReaders(QAccessible::Focus);
}

void SubnetTableView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The release may go to another window once the focus is lost; without this the drag would
    // carry on at the next move.
    m_dragging = false;
    viewport()->update();
}

void SubnetTableView::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(event->globalPos());
    // Accepted so that the event does not travel on to the parent widget.
    event->accept();
}

// Returns the interface of a cell, made on the first request and kept by its id, so asking again
// gives the same object. Registering hands it to QAccessible, so it must be freed with
// deleteAccessibleInterface() and not with delete.
QAccessibleInterface *SubnetTableView::accessibleCell(int row, int column) const
{
    const qint64 key = cellKey(row, column);
    if (const auto found = m_accessibleCells.constFind(key); found != m_accessibleCells.cend())
        return QAccessible::accessibleInterface(*found);
    // A reader walking a long list would otherwise leave one interface per cell behind. The
    // column headers stay: cells hand them out.
    if (m_accessibleCells.size() >= 4096) {
        for (auto it = m_accessibleCells.begin(); it != m_accessibleCells.end();) {
            // Keys below cellKey(0, 0), which is 64, are column headers.
            if (it.key() >= cellKey(0, 0)) {
                QAccessible::deleteAccessibleInterface(it.value());
                // erase() returns the next entry, so the iterator moves on in the else branch
                // alone.
                it = m_accessibleCells.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto *cell = new CellAccessible(const_cast<SubnetTableView *>(this), row, column);
    m_accessibleCells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// The ids are of no use once the interfaces are deleted, so the table is emptied right after.
void SubnetTableView::forgetAccessibleCells()
{
    for (const QAccessible::Id id : std::as_const(m_accessibleCells))
        QAccessible::deleteAccessibleInterface(id);
    m_accessibleCells.clear();
}

// Reports an event on the current row, in column 1 as focusChild() does. Without an active reader
// it returns before accessibleCell(), so no interfaces are made for nobody.
void SubnetTableView::tellScreenReaders(QAccessible::Event type)
{
    if (!QAccessible::isActive() || m_current < 0)
        return;
    // The current row can change while another widget has the focus; a focus event then would pull
    // the reader away from that widget.
    if (type == QAccessible::Focus && !hasFocus())
        return;
    QAccessibleEvent event(accessibleCell(m_current, 1), type);
    QAccessible::updateAccessibility(&event);
}
