// SPDX-License-Identifier: MIT
#include "ui/summary/EntriesEdit.h"

#include <QMimeData>

EntriesEdit::EntriesEdit(QWidget *parent) : QPlainTextEdit(parent) {}

bool EntriesEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void EntriesEdit::insertFromMimeData(const QMimeData *source)
{
    if (canInsertFromMimeData(source))
        QPlainTextEdit::insertFromMimeData(source);
}
