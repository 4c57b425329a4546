// SPDX-License-Identifier: MIT
#include "ui/summary/LargeTextView.h"

#include "ui/summary/LargeTextAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// Shows an IndexedText one row per line, without wrapping, and moves through it by line number.
// The vertical scroll bar's value is the index of the first line in sight, while the horizontal
// one counts pixels. Keys that move, mouse clicks and goToLine() all end in setCurrent(), which
// clears the selection, scrolls, repaints and tells screen readers. Clearing and pasting only emit
// signals: the text shown changes when setText() is called.
LargeTextView::LargeTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    installLargeTextAccessibility();
}

void LargeTextView::setText(QByteArray utf8)
{
    // Without a `stopped` callback, of() has no path that returns nothing, so the result can be
    // dereferenced.
    setText(*IndexedText::of(std::move(utf8)));
}

void LargeTextView::setText(IndexedText text)
{
    m_text = std::move(text);
    m_current = 0;
    m_allSelected = false;
    // Forgets the old text's width; painting measures the new lines as they come into sight.
    m_widest = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    tellScreenReadersAboutCursor(*this);
}

int LargeTextView::lineHeight() const
{
    return fontMetrics().height();
}

int LargeTextView::linesInSight() const
{
    // At least one, so that the page keys still move in a viewport lower than a line.
    return std::max(1, viewport()->height() / lineHeight());
}

void LargeTextView::updateScrollBars()
{
    // The largest value puts the last line at the bottom: 100 lines with 30 in sight scroll from 0
    // to 70.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - linesInSight()));
    verticalScrollBar()->setPageStep(linesInSight());
    horizontalScrollBar()->setRange(0, std::max(0, m_widest - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void LargeTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LargeTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int height = lineHeight();
    const int first = verticalScrollBar()->value();
    // One line more than fits whole, for the row cut off at the bottom: a viewport 100 high with
    // lines of 15 holds 6 whole rows and part of a seventh.
    const int last = std::min(lineCount(), first + linesInSight() + 1);
    const int left = LeftMargin - horizontalScrollBar()->value();
    const QPalette &colours = palette();
    int widest = m_widest;
    for (int line = first; line < last; ++line) {
        const QRect row(0, (line - first) * height, viewport()->width(), height);
        // The current line is highlighted only while the view has the focus, a full selection
        // always.
        const bool selected = m_allSelected || (line == m_current && hasFocus());
        if (selected)
            painter.fillRect(row, colours.highlight());
        painter.setPen(selected ? colours.highlightedText().color() : colours.text().color());
        const QString text = lineText(line);
        painter.drawText(row.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        widest = std::max(widest, fontMetrics().horizontalAdvance(text) + 8);
    }
    // The width only grows here, so the horizontal range widens as longer lines are painted;
    // measuring all lines beforehand would make each of them into text.
    if (widest != m_widest) {
        m_widest = widest;
        updateScrollBars();
    }
}

void LargeTextView::setCurrent(int line)
{
    m_allSelected = false;
    m_current = std::clamp(line, 0, std::max(0, lineCount() - 1));
    QScrollBar *bar = verticalScrollBar();
    if (m_current < bar->value())
        bar->setValue(m_current);
    else if (m_current >= bar->value() + linesInSight())
        bar->setValue(m_current - linesInSight() + 1);
    viewport()->update();
    tellScreenReadersAboutCursor(*this);
}

void LargeTextView::goToLine(int line)
{
    setCurrent(line);
}

void LargeTextView::selectAll()
{
    m_allSelected = true;
    viewport()->update();
    tellScreenReadersAboutSelection(*this);
}

int LargeTextView::lineAt(int y) const
{
    // Not limited to the text: below the last line it gives a number past the end, which
    // setCurrent() clamps for a click.
    return verticalScrollBar()->value() + y / lineHeight();
}

void LargeTextView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        // Copying everything decodes the buffer itself, so a "\r" before a line end is copied too,
        // while lineText() leaves it out.
        QApplication::clipboard()->setText(m_allSelected ? QString::fromUtf8(m_text.utf8())
                                                         : lineText(m_current));
    } else if (event == QKeySequence::Paste) {
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        // As the editor: a paste without text leaves the input as it is.
        if (mime && mime->hasText())
            emit replaced(mime->text());
    } else if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
               m_allSelected) {
        emit cleared();
    } else if (event->key() == Qt::Key_Up) {
        setCurrent(m_current - 1);
    } else if (event->key() == Qt::Key_Down) {
        setCurrent(m_current + 1);
    } else if (event->key() == Qt::Key_PageUp) {
        setCurrent(m_current - linesInSight());
    } else if (event->key() == Qt::Key_PageDown) {
        setCurrent(m_current + linesInSight());
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        setCurrent(0);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        setCurrent(lineCount() - 1);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LargeTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setCurrent(lineAt(event->position().toPoint().y()));
    QAbstractScrollArea::mousePressEvent(event);
}
