// SPDX-License-Identifier: MIT
#include "ui/summary/EntriesEdit.h"

#include "ui/summary/LargeTextView.h"

#include <QMimeData>
#include <QTextCursor>

EntriesEdit::EntriesEdit(QWidget *parent) : QPlainTextEdit(parent) {}

bool EntriesEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void EntriesEdit::insertFromMimeData(const QMimeData *source)
{
    if (!canInsertFromMimeData(source))
        return;
    const QString pasted = source->text();
    if (!LargeTextView::isLarge(pasted)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The editor's text is small: putting it together costs nothing beside the paste.
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    emit largePaste(text.left(cursor.selectionStart()) + pasted + text.mid(cursor.selectionEnd()));
}
