// SPDX-License-Identifier: MIT
// Prints how the route summary window copes with a million pasted lines (random networks,
// /16 to /32): the paste itself, the time until the results show, and the longest time the
// event loop was blocked meanwhile (the longest gap between two ticks of a 1 ms timer), for
// the first computation, a change of K, a key typed during the work, and a cancel.

#include "ui/WindowFeatures.h"
#include "ui/app/TApplication.h"
#include "ui/main/Unit1.h"
#include "ui/summary/ResultPane.h"
#include "ui/summary/SummaryWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest gap between two turns of the event loop since the last reset: on the clock,
// and in processor time of the window's thread, which other load on the machine does not
// stretch.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            const double cpu = threadCpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
        m_timer.start();
    }
    void reset()
    {
        m_last = Clock::now();
        m_lastCpu = threadCpuMs();
        m_longest = {};
        m_longestCpu = 0;
    }
    QString blocked() const
    {
        return QStringLiteral("event loop blocked at most %1 ms (%2 ms of its thread's processor "
                              "time)")
            .arg(milliseconds(m_longest), 0, 'f', 1)
            .arg(m_longestCpu, 0, 'f', 1);
    }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{};
    double m_lastCpu = threadCpuMs();
    double m_longestCpu = 0;
};

QString randomNetworks(int count)
{
    std::mt19937 random(12345);
    QString text;
    text.reserve(count * 17);
    for (int i = 0; i < count; ++i) {
        const auto prefix = static_cast<int>(16 + random() % 17);
        const std::uint32_t mask = ~0U << (32 - prefix);
        const std::uint32_t network = static_cast<std::uint32_t>(random()) & mask;
        text += QStringLiteral("%1.%2.%3.%4/%5\n")
                    .arg(network >> 24)
                    .arg(network >> 16 & 255)
                    .arg(network >> 8 & 255)
                    .arg(network & 255)
                    .arg(prefix);
    }
    return text;
}

bool waitIdle(const SummaryWindow &window)
{
    return QTest::qWaitFor([&window] { return !window.isComputing(); }, 120000);
}

long peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    constexpr int Lines = 1000000;
    const QString text = randomNetworks(Lines);

    TForm1 form;
    addWindowFeatures(form);
    form.show();
    SummaryWindow *window = SummaryWindow::showFor(form);
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    Heartbeat heartbeat;
    QPlainTextEdit *input = window->input();
    const auto *exact = window->findChild<ResultPane *>(QStringLiteral("exactPane"));

    QGuiApplication::clipboard()->setText(text);
    input->setFocus();
    auto start = Clock::now();
    const double cpuBefore = threadCpuMs();
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    std::printf("summary   paste of %d lines into the input: %.0f ms, %.0f ms of processor time "
                "(the editor's own insertion, before any work)\n",
                Lines, milliseconds(Clock::now() - start), threadCpuMs() - cpuBefore);

    // The editor's own work after the paste comes in the next turn of the event loop.
    start = Clock::now();
    QCoreApplication::processEvents();
    std::printf("summary   the editor's first turn after the paste: %.0f ms\n",
                milliseconds(Clock::now() - start));
    heartbeat.reset();
    start = Clock::now();
    if (!waitIdle(*window))
        return 1;
    std::printf("summary   then to the results (%d merged blocks): %.0f ms; %s\n",
                exact->rowCount(), milliseconds(Clock::now() - start),
                qPrintable(heartbeat.blocked()));

    auto *k = window->findChild<QSpinBox *>(QStringLiteral("maxRoutes"));
    for (const int routes : {16, 64}) {
        heartbeat.reset();
        start = Clock::now();
        k->setValue(routes);
        if (!waitIdle(*window))
            return 1;
        std::printf("summary   K = %d on the same input: %.0f ms to results; %s\n", routes,
                    milliseconds(Clock::now() - start), qPrintable(heartbeat.blocked()));
    }

    // A key typed while the work runs: the editor takes it, the running work stops, and the
    // work starts again for the new text.
    input->moveCursor(QTextCursor::End);
    k->setValue(2);
    QTest::qWait(300);
    heartbeat.reset();
    start = Clock::now();
    QTest::keyClick(input, Qt::Key_1);
    const double key = milliseconds(Clock::now() - start);
    if (!waitIdle(*window))
        return 1;
    std::printf("summary   a key typed during the work: %.1f ms to handle; results again after "
                "%.0f ms; %s\n",
                key, milliseconds(Clock::now() - start), qPrintable(heartbeat.blocked()));

    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::qWait(300);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    heartbeat.reset();
    start = Clock::now();
    QTest::mouseClick(cancel, Qt::LeftButton);
    const double cancelled = milliseconds(Clock::now() - start);
    QTest::qWait(1000);
    std::printf("summary   cancel during the work: %.1f ms to handle; in the second after, %s\n",
                cancelled, qPrintable(heartbeat.blocked()));
    std::printf("summary   peak memory %ld MiB\n", peakMiB());
    return 0;
}
