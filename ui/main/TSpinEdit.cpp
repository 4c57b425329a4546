// SPDX-License-Identifier: MIT
#include "ui/main/TSpinEdit.h"

#include "core/calc/CompatibleFunc2.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int ButtonWidth = 15;
constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 100;

// Typing takes digits, signs and the decimal separator; control characters (Backspace,
// Ctrl+V, ...) pass through to the edit, except Enter. Range is not checked here.
bool IsTypeable(const QString &text)
{
    const QChar separator = QLocale().decimalPoint().front();
    return std::all_of(text.begin(), text.end(), [separator](QChar c) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        return (control && c != u'\r' && c != u'\n') || (c >= u'0' && c <= u'9') || c == u'+' ||
               c == u'-' || c == separator;
    });
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QLineEdit(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    // An input method would commit text around the key filter; this field takes only digits.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setTextMargins(0, 0, ButtonWidth, 0);
    for (auto [button, arrow, steps] :
         {std::tuple{m_up, Qt::UpArrow, 1}, std::tuple{m_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(FirstRepeatMs);
        button->setAutoRepeatInterval(RepeatMs);
        // pressed() comes at the press and again at every repeat; clicked() would add a step
        // on release.
        connect(button, &QToolButton::pressed, this, [this, steps = steps] {
            setFocus(Qt::OtherFocusReason);
            stepBy(steps);
        });
    }
}

int TSpinEdit::value() const
{
    return tryStrToInt(text().toStdString()).value_or(0);
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert is the X11 key for the selection.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        if (clipboardTaken(selection ? QClipboard::Selection : QClipboard::Clipboard))
            return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        return;
    case Qt::Key_Down:
        stepBy(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        return;
    default:
        break;
    }
    // Ctrl+letter is a control key (cut, copy, paste, select all) whatever text it carries.
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (!control && !IsTypeable(event->text())) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Whatever brings the focus here (first show, the window coming back, Tab, an arrow
    // button) the next digits replace the value, as QLineEdit does only for Tab. A click in
    // the text places the caret there, and closing a menu keeps what the user had selected.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // As QLineEdit opens its menu, but its paste, which goes straight to the non-virtual
    // QLineEdit::paste(), is offered to the handler first. The entry is told by its
    // connection to paste(), not by its text, which is translated; Qt 6.4 connects it by
    // name, so that form is tried before the pointer-to-member one.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this, [this] {
                if (!clipboardTaken(QClipboard::Clipboard))
                    QLineEdit::paste();
            });
        }
    }
    menu->popup(event->globalPos());
}

void TSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Where the system has a selection, QLineEdit pastes it when the middle button is released.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        clipboardTaken(QClipboard::Selection))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

void TSpinEdit::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasText() && pasteTaken(event->mimeData()->text())) {
        // Copied, never moved: the text stays where it was dragged from.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave); // takes away the drop caret
        return;
    }
    QLineEdit::dropEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving for a menu or another application is not leaving the input.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Empty text reads as 0 and stays empty; text that reads as no number at all is
    // replaced by the value it has been computed with, so the input shows what the window
    // shows.
    if (text().isEmpty())
        return;
    const auto read = tryStrToInt(text().toStdString());
    if (!read || *read != clamped(*read))
        writeValue(clamped(read.value_or(0)));
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int half = (height() - 2) / 2;
    m_up->setGeometry(width() - ButtonWidth - 1, 1, ButtonWidth, half);
    m_down->setGeometry(width() - ButtonWidth - 1, 1 + half, ButtonWidth, height() - 2 - half);
}

void TSpinEdit::stepBy(int steps)
{
    writeValue(clamped(value() + steps * m_singleStep));
    // As after gaining the focus: a stepped value is replaced by the next digits typed.
    selectAll();
}

void TSpinEdit::writeValue(int value)
{
    const QString text = QString::number(value);
    if (text != this->text())
        setText(text);
}

int TSpinEdit::clamped(int value) const
{
    return std::clamp(value, m_minimum, m_maximum);
}

bool TSpinEdit::clipboardTaken(QClipboard::Mode mode) const
{
    return pasteTaken(QGuiApplication::clipboard()->text(mode));
}
