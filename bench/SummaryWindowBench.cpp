// SPDX-License-Identifier: MIT
// Prints how the route summary window copes with a million pasted lines (random networks,
// /16 to /32): the paste itself, the time until the results show, and the longest time the
// event loop was blocked meanwhile (the longest gap between two ticks of a 1 ms timer), for
// the first computation, a change of K, select all and delete, a paste during the work, and a
// cancel; and the time and memory the paste takes against `summarize` on the same lines.

#include "ui/WindowFeatures.h"
#include "ui/app/TApplication.h"
#include "ui/main/Unit1.h"
#include "ui/summary/ResultPane.h"
#include "ui/summary/SummaryWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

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

long peakMiB(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024;
}

// What the process holds now, not its peak.
long residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) / 1024 : 0;
}

// `summarize` on the text: its time in milliseconds (0 when it failed) and its peak memory.
std::pair<double, long> commandOn(const QString &text)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(text.toUtf8());
    file.close();
    QProcess command;
    command.setStandardInputFile(file.fileName());
    command.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Clock::now();
    command.start(QStringLiteral(TOLVANE_PROGRAM), {QStringLiteral("summarize")});
    if (!command.waitForFinished(120000) || command.exitCode() != 0)
        return {};
    return {milliseconds(Clock::now() - start), peakMiB(RUSAGE_CHILDREN)};
}

// Sends the key to the window's focus child and lets the event loop take what it queued.
double keyMs(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    const auto start = Clock::now();
    QTest::keyClick(window.focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
    return milliseconds(Clock::now() - start);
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
    const auto [commandMs, commandMiB] = commandOn(text);
    std::printf("summary   the command on the same lines: %.0f ms, peak memory %ld MiB\n",
                commandMs, commandMiB);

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
    const long residentBefore = residentMiB();
    auto start = Clock::now();
    const auto pasted = start;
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
    const double toResults = milliseconds(Clock::now() - pasted);
    std::printf("summary   then to the results (%d merged blocks): %.0f ms; %s\n",
                exact->rowCount(), milliseconds(Clock::now() - start),
                qPrintable(heartbeat.blocked()));
    std::printf("summary   paste until results: %.0f ms, %.1f x the command; memory added %ld "
                "MiB (peak %ld MiB less %ld MiB before the paste), %.1f x the command's peak\n",
                toResults, commandMs > 0 ? toResults / commandMs : 0.0, peakMiB() - residentBefore,
                peakMiB(), residentBefore,
                commandMiB > 0 ? double(peakMiB() - residentBefore) / double(commandMiB) : 0.0);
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

    k->setValue(2);
    if (!waitIdle(*window))
        return 1;
    // Select all, then delete, in the input that has the text.
    heartbeat.reset();
    const double selectAll = keyMs(*window, Qt::Key_A, Qt::ControlModifier);
    const double erase = keyMs(*window, Qt::Key_Delete);
    std::printf("summary   select all: %.0f ms, delete: %.0f ms; %s\n", selectAll, erase,
                qPrintable(heartbeat.blocked()));
    if (!waitIdle(*window))
        return 1;
    // The whole text pasted again: the newest input wins over the work under way.
    keyMs(*window, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(300);
    heartbeat.reset();
    start = Clock::now();
    keyMs(*window, Qt::Key_A, Qt::ControlModifier);
    keyMs(*window, Qt::Key_V, Qt::ControlModifier);
    const double again = milliseconds(Clock::now() - start);
    if (!waitIdle(*window))
        return 1;
    std::printf("summary   select all and paste during the work: %.0f ms to handle; results "
                "again after %.0f ms; %s\n",
                again, milliseconds(Clock::now() - start), qPrintable(heartbeat.blocked()));
    keyMs(*window, Qt::Key_A, Qt::ControlModifier);
    keyMs(*window, Qt::Key_V, Qt::ControlModifier);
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
