// SPDX-License-Identifier: MIT
#include "ui/summary/LineIndexer.h"

#include <QThread>

LineIndexer::LineIndexer(QObject *parent) : QObject(parent) {}

LineIndexer::~LineIndexer()
{
    stop();
    // The threads report to this object: none may outlive it.
    for (QThread *thread : findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void LineIndexer::start(QString text)
{
    launch([text = std::move(text)] { return text.toUtf8(); });
}

void LineIndexer::start(QByteArray utf8)
{
    launch([utf8 = std::move(utf8)] { return utf8; });
}

void LineIndexer::stop()
{
    ++m_latest;
    m_waiting = 0;
}

void LineIndexer::launch(std::function<QByteArray()> utf8)
{
    const std::uint64_t number = ++m_latest;
    m_waiting = number;
    QThread *thread = QThread::create([this, number, utf8 = std::move(utf8)] {
        const auto stopped = [this, number] { return m_latest.load() != number; };
        if (stopped())
            return;
        std::optional<IndexedText> text = IndexedText::of(utf8(), stopped);
        if (!text)
            return;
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
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
