// SPDX-License-Identifier: MIT
#include "ui/summary/LargeTextAccessible.h"

#include "ui/summary/LargeTextView.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {

// Answers a screen reader's text queries from the view's IndexedText instead of keeping a second
// copy of the text. An incoming offset is turned into a line by lineAt(), that line's string is
// made, and characterStart() turns positions in it back into offsets of the whole text. Requests
// to move the cursor or select go to the view's goToLine() and selectAll(), which then call the
// event functions below. The factory must be installed before Qt is asked for the view's
// interface, so LargeTextView's constructor sees to it.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextAccessible(LargeTextView *view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to come before the pointer becomes a void one: with two base classes, plain
        // `this` need not point at the text interface's part.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // The selection: all of the text, or none.
    int selectionCount() const override { return view()->isAllSelected() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        // An index other than 0, or no selection, gives the empty range 0 to 0.
        const bool all = selectionIndex == 0 && view()->isAllSelected();
        *startOffset = 0;
        *endOffset = all ? characterCount() : 0;
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    // Going to the line that is current already is what clears the selection, because setCurrent()
    // resets the flag; it also scrolls that line into sight.
    void removeSelection(int) override { view()->goToLine(view()->currentLine()); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // The view can select everything or nothing, so a partial range is ignored: of 10
        // characters, 0 to 10 selects all, while 0 to 9 changes nothing.
        if (startOffset <= 0 && endOffset >= characterCount())
            view()->selectAll();
    }

    int cursorPosition() const override
    {
        return offset(indexed().characterStart(view()->currentLine()));
    }
    // The column is dropped: cursorPosition() afterwards gives the start of the line that holds
    // `position`.
    void setCursorPosition(int position) override { view()->goToLine(indexed().lineAt(position)); }

    QString text(int startOffset, int endOffset) const override
    {
        startOffset = std::max(0, startOffset);
        endOffset = std::min(characterCount(), endOffset);
        if (startOffset >= endOffset)
            return {};
        const int first = indexed().lineAt(startOffset);
        // The end is exclusive, so the last line needed is the one holding the character before
        // it. With the lines "ab" and "cd", starting at 0 and 3, offsets 1 to 4 need both lines,
        // and mid(1, 3) of "ab\ncd" gives "b\nc"; offsets 1 to 3 need only the first.
        const int last = indexed().lineAt(endOffset - 1);
        QString lines;
        for (int line = first; line <= last; ++line) {
            lines += indexed().lineText(line);
            // No "\n" follows the last line, in step with how characterCount() is reckoned.
            if (line + 1 < indexed().lineCount())
                lines += u'\n';
        }
        const qsizetype from = startOffset - indexed().characterStart(first);
        return lines.mid(from, endOffset - startOffset);
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return offset(indexed().characterCount()); }

    QString textAtOffset(int at, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        *startOffset = *endOffset = -1;
        const int count = characterCount();
        // Answered before `at` is checked, since the whole text is the answer whatever the offset.
        if (type == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = count;
            return text(0, count);
        }
        if (at < 0 || at >= count)
            return {};
        const int line = indexed().lineAt(at);
        const int lineStart = offset(indexed().characterStart(line));
        const QString shown = indexed().lineText(line);
        // The offset just after the line's last shown character: that of its "\n", or the end of
        // the text on the last line.
        const int lineEnd = lineStart + static_cast<int>(shown.size());
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            *startOffset = lineStart;
            *endOffset = std::min(count, lineEnd + 1); // with its "\n"
        } else if (at >= lineEnd) {
            *startOffset = at; // the line's "\n"
            *endOffset = at + 1;
        } else {
            // The finder sees one line only, so its positions count from the line's start and a
            // word or sentence ends with the line at the latest. For "ab cd" starting at 10,
            // offset 14 is position 4; the word boundaries around it are 3 and 5, which gives 13
            // to 15.
            QTextBoundaryFinder finder(finderType(type), shown);
            finder.setPosition(at - lineStart);
            // On a boundary the character already begins its unit; stepping back from there would
            // give the unit before.
            if (!finder.isAtBoundary())
                finder.toPreviousBoundary();
            // Read before toNextBoundary(), which moves the finder.
            const qsizetype from = finder.position();
            const qsizetype to = finder.toNextBoundary();
            *startOffset = lineStart + static_cast<int>(from);
            *endOffset = to < 0 ? lineEnd : lineStart + static_cast<int>(to);
        }
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int at, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        int start = 0, end = 0;
        // An offset at the end of the text, where no character is, counts as the last character.
        // In an empty text this becomes -1, and `start` comes back as -1 too.
        textAtOffset(std::min(at, characterCount() - 1), type, &start, &end);
        if (start <= 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The character before this unit's start belongs to the unit before. In "ab\ncd", the line
        // at offset 4 starts at 3, so offset 2 finds "ab\n".
        return textAtOffset(start - 1, type, startOffset, endOffset);
    }
    QString textAfterOffset(int at, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        int start = 0, end = 0;
        textAtOffset(at, type, &start, &end);
        // An end of -1 means that `at` was outside the text; an end at the character count means
        // that nothing follows.
        if (end < 0 || end >= characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return textAtOffset(end, type, startOffset, endOffset);
    }

    QRect characterRect(int at) const override
    {
        const int line = indexed().lineAt(at);
        // Counted from the first line in sight, so a line scrolled off above has a negative row
        // and a rectangle outside the viewport.
        const int row = line - view()->verticalScrollBar()->value();
        const int height = view()->fontMetrics().height();
        const QString shown = indexed().lineText(line);
        // The "\n" of a line gets the column after its last character, and below the width of a
        // space, so that its rectangle is not empty.
        const qsizetype column =
            std::clamp<qsizetype>(at - indexed().characterStart(line), 0, shown.size());
        const QFontMetrics metrics = view()->fontMetrics();
        const int x = LargeTextView::LeftMargin - view()->horizontalScrollBar()->value() +
                      metrics.horizontalAdvance(shown.left(column));
        const QString character =
            column < shown.size() ? shown.mid(column, 1) : QStringLiteral(" ");
        const QRect local(x, row * height, metrics.horizontalAdvance(character), height);
        return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        // Below the last line this is a line past the end: its text is empty and its start is the
        // text's length, so the result is characterCount().
        const int line = view()->lineAt(local.y());
        const QString shown = indexed().lineText(line);
        const int x =
            local.x() - LargeTextView::LeftMargin + view()->horizontalScrollBar()->value();
        const QFontMetrics metrics = view()->fontMetrics();
        qsizetype column = 0;
        // Whole prefixes are measured, not single characters, to match how the line is drawn. With
        // characters 7 wide and x at 15, prefixes of 7 and 14 fit and 21 does not, so the column
        // is 2.
        while (column < shown.size() && metrics.horizontalAdvance(shown.left(column + 1)) <= x)
            ++column;
        return offset(indexed().characterStart(line) + column);
    }
    void scrollToSubstring(int startIndex, int) override
    {
        // Scrolls by making the line current, which also moves the cursor and clears a selection.
        view()->goToLine(indexed().lineAt(startIndex));
    }
    QString attributes(int at, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(at);
        return {};
    }

private:
    LargeTextView *view() const { return static_cast<LargeTextView *>(widget()); }
    const IndexedText &indexed() const { return view()->indexedText(); }
    // The interface counts in int: a text beyond two thousand million characters is read as
    // far as that reaches.
    static int offset(qsizetype characters)
    {
        return static_cast<int>(std::min<qsizetype>(characters, INT_MAX));
    }
    static QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
    {
        switch (type) {
        case QAccessible::WordBoundary:
            return QTextBoundaryFinder::Word;
        case QAccessible::SentenceBoundary:
            return QTextBoundaryFinder::Sentence;
        // Line, paragraph and no boundary are dealt with before this is called; what is left goes
        // by grapheme, so a surrogate pair is not split.
        default:
            return QTextBoundaryFinder::Grapheme;
        }
    }
};

// Null tells Qt that this factory does not serve the object, and it goes on to ask others.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("LargeTextView") && object && object->isWidgetType())
        return new TextAccessible(static_cast<LargeTextView *>(object));
    return nullptr;
}

} // namespace

void installLargeTextAccessibility()
{
    // The initialiser of a local static runs once, so the factory is registered once however many
    // views are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tellScreenReadersAboutCursor(LargeTextView &view)
{
    // Spares looking up the position and sending an event when no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    const qsizetype at = view.indexedText().characterStart(view.currentLine());
    QAccessibleTextCursorEvent event(&view, static_cast<int>(std::min<qsizetype>(at, INT_MAX)));
    QAccessible::updateAccessibility(&event);
}

void tellScreenReadersAboutSelection(LargeTextView &view)
{
    if (!QAccessible::isActive())
        return;
    const qsizetype count = view.indexedText().characterCount();
    QAccessibleTextSelectionEvent event(&view, 0,
                                        static_cast<int>(std::min<qsizetype>(count, INT_MAX)));
    QAccessible::updateAccessibility(&event);
}
