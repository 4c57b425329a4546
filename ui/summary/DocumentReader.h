// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QTextDocument;
class QTimer;

// Reads a document's plain text a slice per turn of the event loop. QTextDocument belongs to
// the window's thread, and reading a million lines at once (toPlainText) holds the window
// for half a second; in slices the window goes on painting and taking keys meanwhile.
class DocumentReader : public QObject
{
    Q_OBJECT

public:
    // Characters read per turn: about a millisecond's work.
    static constexpr int SliceCharacters = 1 << 17;

    explicit DocumentReader(QTextDocument &document, QObject *parent = nullptr);

    // Starts reading from the beginning, dropping a read under way.
    void start();
    void stop();
    bool isReading() const;

signals:
    // The whole text, as QTextDocument::toPlainText gives it.
    void finished(QString text);

private:
    void readSlice();

    QTextDocument &m_document;
    QTimer *m_timer;
    QString m_text;
    int m_position = 0;
};
