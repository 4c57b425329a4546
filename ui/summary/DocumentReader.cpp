// SPDX-License-Identifier: MIT
#include "ui/summary/DocumentReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

// A zero-interval timer drives the read: start() rewinds and arms it, each timeout appends one
// slice to m_text, and the last slice stops it and emits finished. m_position carries the place
// from one turn to the next.
DocumentReader::DocumentReader(QTextDocument &document, QObject *parent)
    : QObject(parent), m_document(document), m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &DocumentReader::readSlice);
}

void DocumentReader::start()
{
    m_text.clear();
    m_position = 0;
    m_timer->start();
}

// Drops the partial text; finished is not emitted for a read stopped here.
void DocumentReader::stop()
{
    m_timer->stop();
    m_text = QString();
}

bool DocumentReader::isReading() const
{
    return m_timer->isActive();
}

void DocumentReader::readSlice()
{
    // The last character is the document's closing paragraph separator, not text.
    const int end = std::max(0, m_document.characterCount() - 1);
    // A text of 300000 characters is cut at 131072, 262144 and 300000; an empty one has end 0 and
    // finishes on its first turn.
    const int to = std::min(end, m_position + SliceCharacters);
    QTextCursor cursor(&m_document);
    cursor.setPosition(m_position);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString slice = cursor.selectedText();
    // What toPlainText does: line and paragraph separators become line ends, no-break spaces
    // plain spaces.
    for (QChar &c : slice)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    if (m_text.isEmpty())
        m_text.reserve(end);
    m_text += slice;
    m_position = to;
    if (m_position < end)
        return;
    // Stopped before the signal, so a directly connected slot sees isReading() false and can call
    // start() again.
    m_timer->stop();
    emit finished(std::exchange(m_text, QString()));
}
