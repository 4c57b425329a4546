// SPDX-License-Identifier: MIT
#include "ui/shared/LargeTableView.h"

#include "ui/shared/LargeTableAccessible.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Row positions far out of view are clamped: mouse and keyboard selection only need their
// order, and a QRect holds ints.
int clampedPixels(qint64 pixels)
{
    return static_cast<int>(std::clamp<qint64>(pixels, INT_MIN / 4, INT_MAX / 4));
}

Qt::Alignment alignmentOf(const QVariant &value)
{
    if (!value.isValid())
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (value.metaType() == QMetaType::fromType<Qt::Alignment>())
        return value.value<Qt::Alignment>();
    return Qt::Alignment(value.toInt());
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

// The header's view of the model: its columns and their names, from the model itself, but not
// its rows. A header on the model would be laid out and repainted at every reset of the rows
// (in the subnet list, every change of the main window) although its names stay the same.
class LargeTableView::ColumnNames : public QAbstractTableModel
{
public:
    explicit ColumnNames(QObject *parent) : QAbstractTableModel(parent) {}

    void setSource(QAbstractItemModel *source)
    {
        beginResetModel();
        if (m_source)
            disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        m_names = names();
        if (source) {
            connect(source, &QAbstractItemModel::headerDataChanged, this, &ColumnNames::refresh);
            for (const auto signal :
                 {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
                connect(source, signal, this, &ColumnNames::refresh);
            connect(source, &QAbstractItemModel::columnsMoved, this, &ColumnNames::refresh);
            connect(source, &QAbstractItemModel::modelReset, this, &ColumnNames::refresh);
            connect(source, &QAbstractItemModel::layoutChanged, this, &ColumnNames::refresh);
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &) const override { return 0; }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_names.size());
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return m_source && orientation == Qt::Horizontal
                   ? m_source->headerData(section, orientation, role)
                   : QVariant();
    }

private:
    QStringList names() const
    {
        QStringList list;
        for (int column = 0; m_source && column < m_source->columnCount(); ++column)
            list << m_source->headerData(column, Qt::Horizontal).toString();
        return list;
    }
    // Tells the header only what changed: new columns, or new names.
    void refresh()
    {
        const QStringList now = names();
        if (now.size() != m_names.size()) {
            beginResetModel();
            m_names = now;
            endResetModel();
        } else if (now != m_names) {
            m_names = now;
            emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(now.size()) - 1);
        }
    }

    QPointer<QAbstractItemModel> m_source;
    QStringList m_names;
};

// The model's row names beside the rows in view. Like the rows, it keeps nothing per row: each
// paint asks the model for the names of the rows shown. A press, drag or release on a name is
// passed to the viewport at the row's left end, so that it selects as a press on the row does.
class LargeTableView::RowNames : public QWidget
{
public:
    explicit RowNames(LargeTableView &view) : QWidget(&view), m_view(view) {}

    // As wide as the first or the last row's name (the widest, where names are row numbers);
    // no room without rows.
    int preferredWidth() const
    {
        const int rows = m_view.rowCount();
        if (rows == 0)
            return 0;
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        const QFontMetrics metrics = fontMetrics();
        return std::max(metrics.horizontalAdvance(name(0)),
                        metrics.horizontalAdvance(name(rows - 1))) +
               4 * margin;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int rowHeight = m_view.rowHeight();
        const int top = m_view.topRow();
        const int rows = m_view.rowCount();
        QStyleOptionHeader option;
        option.initFrom(this);
        option.orientation = Qt::Vertical;
        option.textAlignment = Qt::AlignCenter;
        for (int y = 0, row = top; y < height() && row < rows; y += rowHeight, ++row) {
            option.rect = QRect(0, y, width(), rowHeight);
            option.section = row;
            option.text = name(row);
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }

private:
    QString name(int row) const
    {
        const QAbstractItemModel *model = m_view.model();
        return model ? model->headerData(row, Qt::Vertical).toString() : QString();
    }
    void forward(QMouseEvent *event)
    {
        QWidget *viewport = m_view.viewport();
        const QPointF at(0, viewport->mapFromGlobal(event->globalPosition()).y());
        QMouseEvent moved(event->type(), at, viewport->mapToGlobal(at), event->button(),
                          event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(viewport, &moved);
    }

    LargeTableView &m_view;
};

LargeTableView::LargeTableView(QWidget *parent)
    : QAbstractItemView(parent), m_columnNames(new ColumnNames(this))
{
    installLargeTableAccessibility();
    setItemDelegate(new CellEditing(this));

    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setStretchLastSection(true);
    m_header->setModel(m_columnNames);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    m_rowNames = new RowNames(*this);
    m_rowNames->hide();
    updateRowHeight();
}

void LargeTableView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    m_columnNames->setSource(model);
    if (model) {
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(model, signal, this, &LargeTableView::layoutChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LargeTableView::layoutChanged);
    }
    layoutChanged();
}

void LargeTableView::reset()
{
    QAbstractItemView::reset();
    layoutChanged();
}

void LargeTableView::layoutChanged()
{
    updateGeometries();
    viewport()->update();
    m_rowNames->update();
}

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

bool LargeTableView::walksCells() const
{
    return m_cellNavigation || selectionBehavior() != SelectRows;
}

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
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan &a, const RowSpan &b) { return a.first < b.first; });
    QList<RowSpan> merged;
    for (const RowSpan &span : spans) {
        if (!merged.isEmpty() && span.first <= merged.last().last + 1)
            merged.last().last = std::max(merged.last().last, span.last);
        else
            merged.append(span);
    }
    return merged;
}

int LargeTableView::selectedRowCount() const
{
    int count = 0;
    for (const RowSpan &span : selectedRowSpans())
        count += span.last - span.first + 1;
    return count;
}

bool LargeTableView::isRowSelected(int row) const
{
    const QList<RowSpan> spans = selectedRowSpans();
    return std::any_of(spans.cbegin(), spans.cend(), [row](const RowSpan &span) {
        return row >= span.first && row <= span.last;
    });
}

int LargeTableView::topRow() const
{
    return verticalScrollBar()->value();
}

int LargeTableView::visibleRowCount() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

int LargeTableView::rowAt(int y) const
{
    if (y < 0 || y >= viewport()->height())
        return -1;
    const int row = topRow() + y / m_rowHeight;
    return row < rowCount() ? row : -1;
}

int LargeTableView::rowAtClamped(int y) const
{
    const qint64 offset = y >= 0 ? y / m_rowHeight : -((m_rowHeight - 1 - qint64{y}) / m_rowHeight);
    return static_cast<int>(std::clamp<qint64>(topRow() + offset, 0, rowCount() - 1));
}

int LargeTableView::columnAtClamped(int x) const
{
    const int column = m_header->logicalIndexAt(x);
    if (column >= 0)
        return column;
    return x < m_header->sectionViewportPosition(0) ? 0 : columnCount() - 1;
}

QRect LargeTableView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        isIndexHidden(index))
        return {};
    const qint64 y = (qint64{index.row()} - topRow()) * m_rowHeight;
    return {m_header->sectionViewportPosition(index.column()), clampedPixels(y),
            m_header->sectionSize(index.column()), m_rowHeight};
}

QModelIndex LargeTableView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    const int column = m_header->logicalIndexAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

void LargeTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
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
    case PositionAtBottom:
        bar->setValue(row - page + 1);
        return;
    case PositionAtCenter:
        bar->setValue(row - page / 2);
        return;
    case EnsureVisible:
        break;
    }
    if (row >= top && row < top + page)
        return;
    if (row < top && row >= top - page)
        bar->setValue(row);
    else if (row >= top + page && row < top + 2 * page)
        bar->setValue(row - page + 1);
    else
        bar->setValue(row - page / 2);
}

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

int LargeTableView::verticalOffset() const
{
    return clampedPixels(qint64{topRow()} * m_rowHeight);
}

// One range from corner to corner, however many rows it spans: the selection model holds it
// as that, and with SelectRows widens it to whole rows.
void LargeTableView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || rowCount() == 0 || columnCount() == 0)
        return;
    // QRect(topLeft, bottomRight) from a drag upward has its corners swapped.
    const int top = rowAtClamped(std::min(rect.top(), rect.bottom()));
    const int bottom = rowAtClamped(std::max(rect.top(), rect.bottom()));
    const int left = columnAtClamped(rect.left());
    const int right = columnAtClamped(rect.right());
    const QItemSelection selection(model()->index(top, std::min(left, right), rootIndex()),
                                   model()->index(bottom, std::max(left, right), rootIndex()));
    selectionModel()->select(selection, command);
}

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

QItemSelectionModel::SelectionFlags LargeTableView::selectionCommand(const QModelIndex &index,
                                                                     const QEvent *event) const
{
    if (!index.isValid() ||
        (selectionMode() != ExtendedSelection && selectionMode() != ContiguousSelection))
        return QAbstractItemView::selectionCommand(index, event);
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

void LargeTableView::updateRowHeight()
{
    m_rowHeight = fontMetrics().height() + 6;
    prepareGlyphs();
}

void LargeTableView::updateGeometries()
{
    const int headerHeight = m_headerHidden ? 0 : m_header->sizeHint().height();
    const int namesWidth = m_rowNamesShown ? m_rowNames->preferredWidth() : 0;
    setViewportMargins(namesWidth, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    m_rowNames->setGeometry(area.left() - namesWidth, area.top(), namesWidth, area.height());

    QScrollBar *rows = verticalScrollBar();
    const int page = visibleRowCount();
    rows->setRange(0, std::max(0, rowCount() - page));
    rows->setPageStep(page);
    rows->setSingleStep(1);

    QScrollBar *columns = horizontalScrollBar();
    columns->setRange(0, std::max(0, m_header->length() - area.width()));
    columns->setPageStep(area.width());
    columns->setSingleStep(20);
    m_header->setOffset(columns->value());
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
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.row() == bottomRight.row() ||
        topLeft.parent() != rootIndex() || bottomRight.parent() != rootIndex()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const int first = std::max(topLeft.row(), topRow());
    const int last = std::min(bottomRight.row(), topRow() + visibleRowCount());
    if (first <= last)
        QAbstractItemView::dataChanged(model()->index(first, topLeft.column(), rootIndex()),
                                       model()->index(last, bottomRight.column(), rootIndex()),
                                       roles);
}

void LargeTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus() && current.isValid())
        tellScreenReadersAboutCurrentCell(*this);
}

void LargeTableView::selectionChanged(const QItemSelection &selected,
                                      const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    tellScreenReadersAboutSelection(*this);
}

void LargeTableView::prepareGlyphs()
{
    m_glyph.fill(0);
    m_rawFont = QRawFont::fromFont(font());
    if (!m_rawFont.isValid())
        return;
    for (const char c : std::string_view("0123456789./")) {
        const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(QString(QChar(c)));
        if (glyphs.size() != 1 || glyphs.first() == 0) {
            m_glyph.fill(0);
            return;
        }
        m_glyph[static_cast<std::size_t>(c)] = glyphs.first();
        m_advance[static_cast<std::size_t>(c)] =
            m_rawFont.advancesForGlyphIndexes(glyphs).value(0).x();
    }
}

void LargeTableView::drawCell(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                              const QString &text)
{
    QVarLengthArray<quint32, 24> glyphs;
    QVarLengthArray<QPointF, 24> positions;
    qreal x = 0;
    for (const QChar c : text) {
        const char16_t k = c.unicode();
        if (k >= m_glyph.size() || m_glyph[k] == 0) { // not prepared: shape it as text
            painter.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
            return;
        }
        glyphs.append(m_glyph[k]);
        positions.append(QPointF(x, 0));
        x += m_advance[k];
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
    const qreal left = (alignment & Qt::AlignRight)     ? rect.right() + 1 - x
                       : (alignment & Qt::AlignHCenter) ? rect.left() + (rect.width() - x) / 2
                                                        : rect.left();
    const qreal baseline = rect.top() +
                           (rect.height() - (m_rawFont.ascent() + m_rawFont.descent())) / 2 +
                           m_rawFont.ascent();
    painter.drawGlyphRun(QPointF(std::round(left), std::round(baseline)), run);
}

// Plain fills and a glyph run or one drawText per cell: the style's item-view drawing (the
// delegate) lays out every cell's text anew and cost more than the rest of an update together.
void LargeTableView::paintEvent(QPaintEvent *)
{
    QAbstractItemModel *const items = model();
    const int rows = rowCount();
    const int columns = columnCount();
    if (!items || columns == 0)
        return;
    QPainter painter(viewport());
    const int top = topRow();
    const int height = viewport()->height();
    const int shown = std::min(rows - top, (height + m_rowHeight - 1) / m_rowHeight);
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPalette &colours = palette();
    const QColor grid(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
    const int padding = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 3;
    const int width = std::max(m_header->length(), viewport()->width());
    const QModelIndex current = currentIndex();
    const bool rowsWhole = selectionBehavior() == SelectRows;

    // The selection's ranges that reach the rows shown: a few, however many rows they hold.
    QList<QItemSelectionRange> selected;
    if (selectionModel())
        for (const QItemSelectionRange &range : selectionModel()->selection())
            if (range.parent() == rootIndex() && range.bottom() >= top && range.top() < top + shown)
                selected.append(range);
    const auto isSelected = [&selected](int row, int column) {
        return std::any_of(selected.cbegin(), selected.cend(), [=](const QItemSelectionRange &r) {
            return row >= r.top() && row <= r.bottom() && column >= r.left() && column <= r.right();
        });
    };

    for (int i = 0; i < shown; ++i) {
        const int row = top + i;
        const QRect line(-horizontalOffset(), i * m_rowHeight, width, m_rowHeight);
        if (alternatingRowColors() && row % 2)
            painter.fillRect(line, colours.brush(group, QPalette::AlternateBase));
        for (int column = 0; column < columns; ++column) {
            if (m_header->isSectionHidden(column))
                continue;
            const QModelIndex index = items->index(row, column, rootIndex());
            const QRect cell(m_header->sectionViewportPosition(column), line.top(),
                             m_header->sectionSize(column), m_rowHeight);
            const bool cellSelected = isSelected(row, column);
            QColor text = colours.color(group, QPalette::Text);
            if (cellSelected) {
                painter.fillRect(cell, colours.brush(group, QPalette::Highlight));
                text = colours.color(group, QPalette::HighlightedText);
            } else {
                const QVariant background = index.data(Qt::BackgroundRole);
                if (background.isValid())
                    painter.fillRect(cell, qvariant_cast<QBrush>(background));
                const QVariant foreground = index.data(Qt::ForegroundRole);
                if (foreground.isValid())
                    text = qvariant_cast<QBrush>(foreground).color();
            }
            painter.setPen(text);
            drawCell(painter, cell.adjusted(padding, 0, -padding, 0),
                     alignmentOf(index.data(Qt::TextAlignmentRole)),
                     index.data(Qt::DisplayRole).toString());
        }
        // Grid lines as one-pixel fills: the raster engine's fast path, unlike drawLine.
        if (m_showGrid)
            painter.fillRect(QRect(line.left(), line.bottom(), line.width(), 1), grid);

        if (hasFocus() && current.isValid() && row == current.row()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rowsWhole ? line.adjusted(0, 0, -1, -1)
                                   : visualRect(current).adjusted(0, 0, -1, -1);
            focus.backgroundColor = colours.color(
                group, isSelected(row, current.column()) ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    const int bottom = std::min(height, shown * m_rowHeight);
    for (int column = 0; column < columns && bottom > 0 && m_showGrid; ++column) {
        if (m_header->isSectionHidden(column))
            continue;
        const int right =
            m_header->sectionViewportPosition(column) + m_header->sectionSize(column) - 1;
        painter.fillRect(QRect(right, 0, 1, bottom), grid);
    }
}
