// SPDX-License-Identifier: MIT
#pragma once

#include "ui/summary/IndexedText.h"

#include <QObject>

class QFile;

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Makes the IndexedText of a large input on a thread of its own: converting a million pasted
// lines to UTF-8 and indexing them holds a thread for a tenth of a second or more, which the
// window's thread must not spend. The newest request wins: an older one still under way stops
// and is never reported.
class LineIndexer : public QObject
{
    Q_OBJECT

public:
    explicit LineIndexer(QObject *parent = nullptr);
    ~LineIndexer() override;

    void start(QString text);
    void start(QByteArray utf8);
    // A text file, read on the thread too (failed() tells why it could not be read).
    struct File {
        QString path;
    };
    void start(File file);
    // The rest of an open file, less a UTF-8 byte-order mark; `why` says why not, if not.
    static QByteArray readText(QFile &file, QString &why);
    // Drops the request under way, if any.
    void stop();
    bool isIndexing() const { return m_waiting != 0; }

signals:
    void finished(std::shared_ptr<IndexedText> text);
    void failed(const QString &path, const QString &why);

private:
    // `utf8` gives the text, or sets its argument to why it cannot.
    void launch(std::function<QByteArray(QString &why)> utf8, const QString &path = {});

    // The newest request's number, read by the threads to know when to stop.
    std::atomic<std::uint64_t> m_latest{0};
    // The request whose index is awaited; 0 for none.
    std::uint64_t m_waiting = 0;
};
