// SPDX-License-Identifier: MIT
#include "ui/summary/SummaryWorker.h"

#include "core/summary/Pipeline.h"

#include <QByteArray>

// Hands summary requests from the submitting thread to one worker thread through a single slot,
// m_pending, so a newer request overwrites a waiting one. m_latest is the stop signal: run() takes
// a request and compute() polls the number through the reports made by stage(), giving up once it
// differs. The thread starts in this initializer and uses the other members at once, so m_thread
// must stay the last one declared.
SummaryWorker::SummaryWorker(QObject *parent) : QObject(parent), m_thread([this] { run(); }) {}

SummaryWorker::~SummaryWorker()
{
    {
        // Setting m_quit under the lock keeps the worker from missing the wake-up between testing
        // its condition and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_pending.reset();
        // No running request carries this number, so the computation under way stops at its next
        // report and join() need not wait for its end.
        m_latest = ~std::uint64_t{0};
    }
    m_wake.notify_one();
    m_thread.join();
}

std::uint64_t SummaryWorker::submit(QString text, std::uint64_t textVersion,
                                    std::uint32_t maxRoutes)
{
    return enqueue(Request{0, std::move(text), {}, textVersion, maxRoutes});
}

std::uint64_t SummaryWorker::submit(QByteArray utf8, std::uint64_t textVersion,
                                    std::uint32_t maxRoutes)
{
    return enqueue(Request{0, {}, std::move(utf8), textVersion, maxRoutes});
}

std::uint64_t SummaryWorker::enqueue(Request request)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Number, slot and m_latest change under one lock, so the waiting request is the one
        // m_latest names.
        number = m_nextNumber++;
        request.number = number;
        m_pending = std::move(request);
        m_latest = number;
    }
    m_wake.notify_one();
    return number;
}

void SummaryWorker::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_pending.reset();
    // Uses up a number that no request gets: with request 1 running, m_latest becomes 2 and the
    // next submit returns 3.
    m_latest = m_nextNumber++;
}

bool SummaryWorker::stopped(std::uint64_t request) const
{
    return request != m_latest.load();
}

void SummaryWorker::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pending; });
            if (m_quit)
                return;
            // Moved out so that compute() runs without the lock and submit() or cancel() need not
            // wait for it.
            request = std::move(*m_pending);
            m_pending.reset();
        }
        std::optional<SummaryResults> results = compute(request);
        request.text.clear();
        request.utf8.clear();
        // A newer request may have arrived after the last progress report, so the number is tested
        // once more.
        if (results && !stopped(request.number))
            emit finished(request.number,
                          std::make_shared<const SummaryResults>(std::move(*results)));
    }
}

summary::ProgressReport SummaryWorker::stage(std::uint64_t request, int from, int to)
{
    // With from 0 and to 800, 250 done of 1000 gives 200; a total of zero counts as finished.
    // Starting last at -1 lets the first report through.
    return [this, request, from, to, last = -1](std::uint64_t done, std::uint64_t total) mutable {
        if (stopped(request))
            return false;
        const int perMille =
            total == 0
                ? to
                : from + static_cast<int>(std::min(done, total) * unsigned(to - from) / total);
        // A queued signal per change of the bar, not per report.
        if (perMille != last) {
            last = perMille;
            emit progress(request, perMille);
        }
        return true;
    };
}

std::optional<SummaryResults> SummaryWorker::compute(const Request &request)
{
    SummaryResults results;
    results.maxRoutes = request.maxRoutes;
    // The pointer is tested too, since m_cachedVersion starts at 0 before anything is cached.
    const bool cached = m_cached && request.textVersion == m_cachedVersion;
    if (cached) {
        results.text = m_cached;
    } else {
        // What depends on the text alone is kept before the best summary starts, so that a
        // change of K while it runs starts from here.
        auto text = std::make_shared<SummaryResults::OfText>();
        const summary::EntrySource read =
            [&](const summary::ProgressReport &progress) -> std::optional<summary::RangeList> {
            // Converted here rather than in the window: at a million lines it takes a while.
            const QByteArray utf8 = request.utf8.isNull() ? request.text.toUtf8() : request.utf8;
            std::optional<summary::Entries> entries = summary::readEntries(
                std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                progress);
            if (!entries)
                return std::nullopt;
            text->entries = std::move(*entries);
            return summary::rangesOf(text->entries.entries);
        };
        summary::PipelineRequest merge;
        merge.single = true;
        std::optional<summary::PipelineResult> merged =
            summary::runPipeline(read, merge, stage(request.number, 0, 800));
        if (!merged || stopped(request.number))
            return std::nullopt;
        text->merged = std::move(merged->merged);
        text->inputAddresses = merged->inputAddresses;
        text->single = std::move(merged->single);
        results.text = text;
        // Set only once the merge is complete, so a stopped request leaves the earlier cache
        // whole.
        m_cached = text;
        m_cachedVersion = request.textVersion;
    }
    summary::PipelineRequest best;
    best.maxRoutes = request.maxRoutes;
    std::optional<summary::PipelineResult> run = summary::runPipeline(
        results.text->merged.view(), best, stage(request.number, cached ? 0 : 800, 1000));
    if (!run)
        return std::nullopt;
    results.best = std::move(run->best);
    return results;
}
