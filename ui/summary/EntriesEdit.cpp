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
    // The editor's text is small, but a copy of the paste is not: the paste alone, when it
    // replaces all there is, is handed on as it is.
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const qsizetype from = cursor.selectionStart();
    const qsizetype to = cursor.selectionEnd();
    if (from == 0 && to == text.size())
        emit largePaste(pasted);
    else
        emit largePaste(text.left(from) + pasted + text.mid(to));
}
