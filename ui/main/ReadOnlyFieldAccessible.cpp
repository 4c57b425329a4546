// SPDX-License-Identifier: MIT
#include "ui/main/ReadOnlyFieldAccessible.h"

#include <QLineEdit>

namespace {

// Presents chosen QLineEdits to assistive technology as read-only text that can still be selected.
// installFor() registers a factory with Qt and stores the predicate that picks the fields; when Qt
// needs an interface, create() asks that predicate and returns one of these objects, or null to
// leave the object to Qt. renew() discards an interface made too early, and the other methods
// mostly forward to the widget.
bool (*g_isResultField)(const QObject *) = nullptr;

QAccessibleInterface *create(const QString &className, QObject *object)
{
    // Qt tries the names of an object's base classes too, so subclasses of QLineEdit also arrive
    // here under this name. The test is what makes the cast below valid.
    if (className != QLatin1String("QLineEdit") || !g_isResultField || !g_isResultField(object))
        return nullptr;
    return new ReadOnlyFieldAccessible(static_cast<QLineEdit *>(object));
}

} // namespace

ReadOnlyFieldAccessible::ReadOnlyFieldAccessible(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{}

void ReadOnlyFieldAccessible::installFor(bool (*isResultField)(const QObject *))
{
    // A stored predicate doubles as the sign that the factory is registered, so this test must
    // precede the assignment. A later call then swaps the predicate without registering create()
    // twice.
    if (!g_isResultField)
        QAccessible::installFactory(create);
    g_isResultField = isResultField;
}

void ReadOnlyFieldAccessible::renew(QLineEdit *field)
{
    // Setting up a form (its accessible names) may have made Qt's own interface already.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(field);
    // Qt caches one interface per object and would go on returning the old one; once it is
    // deleted, the next query runs the factories again. The query above may itself have built the
    // right kind, which is kept.
    if (existing && !dynamic_cast<ReadOnlyFieldAccessible *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

QLineEdit *ReadOnlyFieldAccessible::field() const
{
    return static_cast<QLineEdit *>(widget());
}

QAccessible::State ReadOnlyFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

QString ReadOnlyFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void *ReadOnlyFieldAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Clients find the text methods through this cast; the base class does not offer them.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ReadOnlyFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The offsets stay 0 and 0 here, since QLineEdit reports a start of -1 when nothing is
    // selected.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int ReadOnlyFieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void ReadOnlyFieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ReadOnlyFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void ReadOnlyFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: offsets 2 to 5 become start 2, length 3.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int ReadOnlyFieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void ReadOnlyFieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString ReadOnlyFieldAccessible::text(int startOffset, int endOffset) const
{
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int ReadOnlyFieldAccessible::characterCount() const
{
    return static_cast<int>(field()->text().size());
}

QRect ReadOnlyFieldAccessible::characterRect(int offset) const
{
    // Measured from the caret, where QLineEdit has laid out its text.
    const QLineEdit *edit = field();
    const QString text = edit->text();
    if (offset < 0 || offset >= text.size())
        return {};
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = edit->fontMetrics();
    // The caret's x already includes any horizontal scrolling, so only the distance between two
    // text widths is added. With the caret at x 50, 24 pixels of text before it and 8 before the
    // offset, the character starts at 50 + 8 - 24 = 34.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(edit->cursorPosition()));
    const QRect r(x, caret.top(), metrics.horizontalAdvance(text[offset]), caret.height());
    return QRect(edit->mapToGlobal(r.topLeft()), r.size());
}

int ReadOnlyFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void ReadOnlyFieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is visited first so that the start, visited last, is sure to be in view when the
    // range is wider than the field. The caret stays at the start, and a selection is lost.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

// One run of text without attributes of its own.
QString ReadOnlyFieldAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
