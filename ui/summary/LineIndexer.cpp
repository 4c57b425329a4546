// SPDX-License-Identifier: MIT
#include "ui/summary/LineIndexer.h"

#include <QFile>
#include <QThread>

// Gives each request a thread that fetches the bytes, indexes them and posts the outcome back to
// this object's thread. Requests are numbered: the threads compare their number with the atomic
// m_latest to give up early. m_waiting is not atomic, so it is touched only on this object's
// thread, where a posted outcome is checked against it once more; one that was queued before a
// newer start() or a stop() is dropped there.
LineIndexer::LineIndexer(QObject *parent) : QObject(parent) {}

LineIndexer::~LineIndexer()
{
    // Makes the running threads out of date first, so that the waits below are shorter; a file
    // read under way still runs to its end.
    stop();
    // The threads report to this object: none may outlive it.
    for (QThread *thread : findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void LineIndexer::start(QString text)
{
    launch([text = std::move(text)](QString &) { return text.toUtf8(); });
}

void LineIndexer::start(QByteArray utf8)
{
    launch([utf8 = std::move(utf8)](QString &) { return utf8; });
}

void LineIndexer::start(File file)
{
    launch(
        [path = file.path](QString &why) {
            QFile opened(path);
            if (!opened.open(QIODevice::ReadOnly)) {
                // A non-empty `why` is what marks failure; the empty bytes alone would pass for an
                // empty file.
                why = opened.errorString();
                return QByteArray();
            }
            return readText(opened, why);
        },
        file.path);
}

QByteArray LineIndexer::readText(QFile &file, QString &why)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        why = file.errorString();
    // The mark is no part of the text and would otherwise count as the first line's first
    // character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

void LineIndexer::stop()
{
    // Request numbers start at 1, so with m_waiting at 0 no outcome still queued can match.
    ++m_latest;
    m_waiting = 0;
}

void LineIndexer::launch(std::function<QByteArray(QString &why)> utf8, const QString &path)
{
    const std::uint64_t number = ++m_latest;
    m_waiting = number;
    QThread *thread = QThread::create([this, number, utf8 = std::move(utf8), path] {
        const auto stopped = [this, number] { return m_latest.load() != number; };
        if (stopped())
            return;
        QString why;
        QByteArray bytes = utf8(why);
        if (!why.isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [this, number, path, why] {
                    if (number != m_waiting)
                        return;
                    m_waiting = 0;
                    emit failed(path, why);
                },
                Qt::QueuedConnection);
            return;
        }
        std::optional<IndexedText> text = IndexedText::of(std::move(bytes), stopped);
        if (!text)
            return;
        // Shared, so that passing the index through the queued call and the signal copies a
        // pointer and not the text.
        auto shared = std::make_shared<IndexedText>(std::move(*text));
        QMetaObject::invokeMethod(
            this,
            [this, number, shared] {
                if (number != m_waiting)
                    return;
                m_waiting = 0;
                emit finished(shared);
            },
            Qt::QueuedConnection);
    });
    // As a child the thread can be found by the destructor, which waits for it; once finished, it
    // deletes itself.
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
