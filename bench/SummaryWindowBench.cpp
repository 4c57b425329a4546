// SPDX-License-Identifier: MIT
// Prints how the route summary window copes with a million pasted lines (random networks,
// /16 to /32): the time until the results show, and the longest time the event loop was
// blocked meanwhile (the longest gap between two ticks of a 1 ms timer), for the paste, a
// change of K, select all and delete, 打开… of a 15 MB file, a paste during the work and a
// cancel; and, measured in the same run on the same lines, the figures a million routes are
// judged by, each against `summarize` (the exact merge, and the best within 1,000 and 10,000
// routes), with its goal.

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
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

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
    Clock::duration longest() const { return m_longest; }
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

// The processor time of the children that ended so far, in milliseconds.
double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A run of `summarize`: its time on the clock and its processor time, in milliseconds.
struct CommandTime {
    double wall = 0;
    double cpu = 0;
};

// `summarize` with `options` on the file: the medians of `runs` (nothing when it failed).
// Other load on the machine stretches the clock time more than the processor time.
CommandTime commandOn(const QString &path, const QStringList &options, int runs)
{
    std::vector<double> walls, cpus;
    for (int run = 0; run < runs; ++run) {
        QProcess command;
        command.setStandardInputFile(path);
        command.setStandardOutputFile(QProcess::nullDevice());
        const double cpuBefore = childrenCpuMs();
        const auto start = Clock::now();
        command.start(QStringLiteral(TOLVANE_PROGRAM), QStringList{"summarize"} + options);
        if (!command.waitForFinished(600000) || command.exitCode() != 0)
            return {};
        walls.push_back(milliseconds(Clock::now() - start));
        cpus.push_back(childrenCpuMs() - cpuBefore);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

// One line of the figures against the command: what was measured, as a ratio where it is
// one, and the goal.
void judge(const char *what, const QString &measured, const QString &goal, bool met)
{
    std::printf("  %-44s %-58s goal %-26s %s\n", what, qPrintable(measured), qPrintable(goal),
                met ? "met" : "NOT MET");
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
    QTemporaryFile lines;
    if (!lines.open())
        return 1;
    lines.write(text.toUtf8());
    lines.close();
    // The command first, alone on the machine: the exact merge, its peak memory, and the best
    // within K on the same lines.
    commandOn(lines.fileName(), {}, 1); // the page cache
    const CommandTime command = commandOn(lines.fileName(), {}, 5);
    const double commandMs = command.wall;
    const long commandMiB = peakMiB(RUSAGE_CHILDREN);
    const CommandTime max1000 = commandOn(lines.fileName(), {"--max", "1000"}, 3);
    const CommandTime max10000 = commandOn(lines.fileName(), {"--max", "10000"}, 3);
    if (commandMs <= 0 || max1000.wall <= 0 || max10000.wall <= 0)
        return 1;
    std::printf("summary   the command on the same lines: %.0f ms (%.0f ms of processor time; "
                "medians of 5), peak memory %ld MiB; --max 1000 %.0f ms (%.0f), --max 10000 "
                "%.0f ms (%.0f) (medians of 3)\n",
                commandMs, command.cpu, commandMiB, max1000.wall, max1000.cpu, max10000.wall,
                max10000.cpu);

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
    QCoreApplication::processEvents();
    const long residentBefore = residentMiB();
    heartbeat.reset();
    auto start = Clock::now();
    const double cpuBefore = threadCpuMs();
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    std::printf("summary   paste of %d lines into the input: %.0f ms, %.0f ms of processor time "
                "(the paste's own handling, before any work)\n",
                Lines, milliseconds(Clock::now() - start), threadCpuMs() - cpuBefore);
    if (!QTest::qWaitFor([window] { return window->isInputLarge(); }, 120000))
        return 1;
    std::printf("summary   paste until the lines show in the large view: %.0f ms (indexed on "
                "another thread)\n",
                milliseconds(Clock::now() - start));
    if (!waitIdle(*window))
        return 1;
    const double toResults = milliseconds(Clock::now() - start);
    const auto pasteLongest = heartbeat.longest();
    const long added = peakMiB() - residentBefore;
    std::printf("summary   paste until the results (%d merged blocks): %.0f ms; %s\n",
                exact->rowCount(), toResults, qPrintable(heartbeat.blocked()));
    std::printf("summary   memory added by the paste: %ld MiB (peak %ld MiB less %ld MiB before "
                "the paste)\n",
                added, peakMiB(), residentBefore);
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

    // 打开… of a 15 MB file of the same lines, as the chooser hands its path on.
    QTemporaryFile file;
    if (!file.open())
        return 1;
    const QByteArray utf8 = text.toUtf8();
    const qsizetype cut = utf8.indexOf('\n', 15000000) + 1;
    file.write(utf8.left(cut));
    file.close();
    window->setPathChooser([&file](QWidget *) { return file.fileName(); });
    heartbeat.reset();
    start = Clock::now();
    window->chooseFile();
    std::printf("summary   打开…: %.0f ms of its own handling (reading the file, before any "
                "work)\n",
                milliseconds(Clock::now() - start));
    if (!waitIdle(*window))
        return 1;
    const auto openLongest = heartbeat.longest();
    std::printf("summary   打开… of a %.1f MB file (%lld lines) until the results: %.0f ms; %s\n",
                double(cut) / 1e6, static_cast<long long>(utf8.left(cut).count('\n')),
                milliseconds(Clock::now() - start), qPrintable(heartbeat.blocked()));

    // The whole text pasted again: the newest input wins over the work under way.
    keyMs(*window, Qt::Key_A, Qt::ControlModifier);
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

    std::printf("summary   a million routes in the window as in the command (same lines, same "
                "run):\n");
    const double pasteGoal = std::max(5 * commandMs, 1500.0);
    judge("pasted lines until the results show",
          QStringLiteral("%1 ms = %2 x the command")
              .arg(toResults, 0, 'f', 0)
              .arg(toResults / commandMs, 0, 'f', 1),
          QStringLiteral("<= %1 ms (5 x or 1.5 s)").arg(pasteGoal, 0, 'f', 0),
          toResults <= pasteGoal);
    const std::pair<const char *, Clock::duration> pauses[] = {
        {"longest pause of the event loop, paste", pasteLongest},
        {"longest pause of the event loop, 打开… 15 MB", openLongest}};
    for (const auto &[what, longest] : pauses) {
        const double pauseMs = milliseconds(longest);
        judge(what,
              QStringLiteral("%1 ms = %2 x the command")
                  .arg(pauseMs, 0, 'f', 1)
                  .arg(pauseMs / commandMs, 0, 'f', 2),
              QStringLiteral("<= 200 ms"), pauseMs <= 200);
    }
    judge("select all / delete in the input",
          QStringLiteral("%1 / %2 ms = %3 / %4 x the command")
              .arg(selectAll, 0, 'f', 0)
              .arg(erase, 0, 'f', 0)
              .arg(selectAll / commandMs, 0, 'f', 2)
              .arg(erase / commandMs, 0, 'f', 2),
          QStringLiteral("<= 200 ms each"), selectAll <= 200 && erase <= 200);
    judge("memory added by the paste",
          QStringLiteral("%1 MiB = %2 x the command's peak")
              .arg(added)
              .arg(double(added) / double(commandMiB), 0, 'f', 1),
          QStringLiteral("<= 200 MiB"), added <= 200);
    const std::tuple<const char *, CommandTime, double> bounded[] = {
        {"summarize --max 1000", max1000, 4}, {"summarize --max 10000", max10000, 25}};
    for (const auto &[what, time, goal] : bounded)
        judge(what,
              QStringLiteral("%1 ms = %2 x the exact merge (%3 x in processor time)")
                  .arg(time.wall, 0, 'f', 0)
                  .arg(time.wall / command.wall, 0, 'f', 1)
                  .arg(time.cpu / command.cpu, 0, 'f', 1),
              QStringLiteral("<= %1 x").arg(goal), time.wall <= goal * command.wall);
    return 0;
}
