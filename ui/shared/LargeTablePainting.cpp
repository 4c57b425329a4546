// SPDX-License-Identifier: MIT
// How LargeTableView draws its rows: plain fills, and digits as prepared glyphs.
#include "ui/shared/LargeTableView.h"

#include <QGlyphRun>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Turns the model's cells into pixels for the rows in view. paintEvent picks those rows from the
// scroll bar's row number and the viewport's height, then lays down each row's fills, cell text,
// grid line and focus frame in that order, because the later ones must lie on top. Text goes
// through drawCell, which draws from the glyph and advance tables when they cover the whole text
// and hands it to Qt's text drawing otherwise. prepareGlyphs fills those tables from the widget's
// font and has to run again after a font change, or cells would keep the old glyphs.
Qt::Alignment alignmentOf(const QVariant &value)
{
    if (!value.isValid())
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (value.metaType() == QMetaType::fromType<Qt::Alignment>())
        return value.value<Qt::Alignment>();
    return Qt::Alignment(value.toInt());
}

} // namespace

// All or nothing: either all twelve characters get a glyph and an advance, or m_glyph ends as
// zeros and drawCell sends every text to drawText. Clearing first matters for the early return on
// an invalid font, which would otherwise leave glyph indexes of the previous font.
void LargeTableView::prepareGlyphs()
{
    m_glyph.fill(0);
    m_rawFont = QRawFont::fromFont(font());
    if (!m_rawFont.isValid())
        return;
    for (const char c : std::string_view("0123456789./")) {
        const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(QString(QChar(c)));
        // Index 0 is a font's missing glyph, and a table of one index per character has no place
        // for several. Clearing what was stored so far keeps one table from mixing numbers drawn
        // in two ways.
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
    // setRawData keeps pointers to the two arrays instead of copying them, so they must stay alive
    // and unchanged until drawGlyphRun has run.
    run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
    // x is now the text's width. right() is the last pixel inside the rectangle, hence the + 1: in
    // a cell from 10 to 109, a text 30 wide starts at 80 when right-aligned and at 45 when
    // centred.
    const qreal left = (alignment & Qt::AlignRight)     ? rect.right() + 1 - x
                       : (alignment & Qt::AlignHCenter) ? rect.left() + (rect.width() - x) / 2
                                                        : rect.left();
    // A glyph run is placed by its baseline, not its top: with a height of 20, ascent 11 and
    // descent 4, the baseline lies 13.5 below the top and is rounded to a whole pixel.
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
    // Rounded up so that a row cut off at the bottom is painted too: 205 pixels at 20 per row give
    // 11 rows, not 10.
    const int shown = std::min(rows - top, (height + m_rowHeight - 1) / m_rowHeight);
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPalette &colours = palette();
    const QColor grid(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
    const int padding = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 3;
    // Stripes and grid lines run on to the viewport's right edge where the columns end before it.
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
        // The model's row number decides, not the place on screen, so a row keeps its stripe while
        // scrolling.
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
            // The highlight takes precedence over the model's colours, which are not asked for in
            // a selected cell.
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
