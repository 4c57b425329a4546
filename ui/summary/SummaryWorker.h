// SPDX-License-Identifier: MIT
#pragma once

// moc of Qt 6.4 cannot parse the concepts that <compare> brings in; it needs none of this.
#ifndef Q_MOC_RUN
#include "core/summary/EntryReader.h"
#include "core/summary/Summarize.h"
#endif

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// What the summary window shows, computed from one input text and one K.
struct SummaryResults {
    // What depends on the text alone; shared between the results of different K.
    struct OfText {
        summary::Entries entries;
        summary::PrefixList merged; // IPv4 first
        summary::PerFamily<summary::AddressCount> inputAddresses;
        summary::PerFamily<summary::Summary> single;
    };
    std::shared_ptr<const OfText> text;
    summary::PerFamily<summary::Summary> best;
    std::uint32_t maxRoutes = 1;
};

// Computes the summary window's results on a thread of its own, so that a million pasted
// lines leave the window responsive. It works on the latest request only: a new request
// stops the one running (the core's progress callback returns false) and takes its place.
// A request with the same text as the last finished one reuses what depends on the text
// alone, so a change of K costs only the best-within-K summary.
//
// Signals reach the window's thread queued; each carries the request number it belongs to.
// Nothing is reported for a superseded or cancelled request.
class SummaryWorker : public QObject
{
    Q_OBJECT

public:
    explicit SummaryWorker(QObject *parent = nullptr);
    ~SummaryWorker() override;

    // `textVersion` names the text: equal versions promise equal texts. Returns the
    // request's number.
    std::uint64_t submit(QString text, std::uint64_t textVersion, std::uint32_t maxRoutes);
    // The same for a text already in UTF-8 (a large input), shared rather than copied.
    std::uint64_t submit(QByteArray utf8, std::uint64_t textVersion, std::uint32_t maxRoutes);
    // Stops the running request, if any, without starting another.
    void cancel();

signals:
    // Per mille of the whole request.
    void progress(quint64 request, int perMille);
    void finished(quint64 request, std::shared_ptr<const SummaryResults> results);

private:
    struct Request {
        std::uint64_t number = 0;
        QString text;
        QByteArray utf8; // instead of text, when not null
        std::uint64_t textVersion = 0;
        std::uint32_t maxRoutes = 1;
    };

    std::uint64_t enqueue(Request request);
    void run();
    std::optional<SummaryResults> compute(const Request &request);
    // A progress report for the stage from `from` to `to` per mille of the request.
    summary::ProgressReport stage(std::uint64_t request, int from, int to);
    bool stopped(std::uint64_t request) const;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    bool m_quit = false;
    std::uint64_t m_nextNumber = 1;
    // The newest request number: a running request whose number is older stops.
    std::atomic<std::uint64_t> m_latest{0};
    // Touched by the worker thread only.
    std::uint64_t m_cachedVersion = 0;
    std::shared_ptr<const SummaryResults::OfText> m_cached;
    std::thread m_thread;
};
