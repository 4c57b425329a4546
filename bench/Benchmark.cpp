// SPDX-License-Identifier: MIT
// Prints the program's speed and memory figures:
//   core      one refresh against the plain integer model computing the same texts
//   window    one key into an octet input, and one prefix step, until repainted
//   start-up  launch to first frame and peak memory, against the bare-window baseline
//   idle      wake-ups while nobody touches the window

#include "core/SubnetCalculator.h"
#include "reference/SubnetReference.h"
#include "ui/TApplication.h"
#include "ui/TScrollBar.h"
#include "ui/TSpinEdit.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void coreFigures()
{
    constexpr int rounds = 200000;
    SubnetCalculator calc;
    calc.InitialFill({192, 168, 1, 130}, 24);
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        calc.refresh(1 + i % 32);
    const double refresh = microseconds(Clock::now() - start) * 1000 / rounds;

    std::size_t sink = 0;
    start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        sink += reference::compute(0xC0A80182, 1 + i % 32).last.size();
    const double plain = microseconds(Clock::now() - start) * 1000 / rounds;

    std::printf("core      refresh %.0f ns, integer model %.0f ns: ratio %.2f (%zu)\n", refresh,
                plain, refresh / plain, sink % 2);
}

// Times `action` followed by the repaint it causes; returns microseconds per sample.
template <typename Action> std::vector<double> timeActions(int count, Action action)
{
    std::vector<double> samples;
    for (int i = -200; i < count; ++i) { // the first 200 warm up
        const auto start = Clock::now();
        action(i);
        QCoreApplication::processEvents(); // delivers the update request: paints and flushes
        if (i >= 0)
            samples.push_back(microseconds(Clock::now() - start));
    }
    return samples;
}

void printLatency(const char *what, const std::vector<double> &samples)
{
    std::printf("window    %-26s median %.0f us, p99 %.0f us (%zu actions)\n", what,
                percentile(samples, 0.5), percentile(samples, 0.99), samples.size());
}

void windowFigures()
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::puts("window    not exposed");
    auto *input = form.findChild<TSpinEdit *>(QStringLiteral("SpinEdit4"));
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Backspace);
    printLatency("key into an octet input", timeActions(2000, [input](int i) {
                     if (i % 2)
                         QTest::keyClick(input, Qt::Key_Backspace);
                     else
                         QTest::keyClick(input, static_cast<Qt::Key>(Qt::Key_1 + (i / 2) % 9));
                 }));

    auto *bar = form.findChild<TScrollBar *>(QStringLiteral("ScrollBar1"));
    bar->setFocus();
    printLatency("prefix step", timeActions(2000, [bar](int i) {
                     QTest::keyClick(bar, i % 2 ? Qt::Key_Left : Qt::Key_Right);
                 }));
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child spawn(const QString &program, bool exitAfterFirstFrame)
{
    std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
    if (exitAfterFirstFrame)
        variables.emplace_back("TOLVANE_EXIT_AFTER_FIRST_FRAME=1");
    for (char **v = environ; *v; ++v)
        if (std::string(*v).rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            std::string(*v).rfind("TOLVANE_EXIT_AFTER_FIRST_FRAME=", 0) != 0)
            variables.emplace_back(*v);
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string path = program.toStdString();
    char *argv[] = {path.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

struct Launch {
    double milliseconds = 0;    // wall time to the first frame
    double cpuMilliseconds = 0; // user and system time of the whole run
    double peakMiB = 0;
};

Launch timeLaunch(const QString &program)
{
    const auto start = Clock::now();
    const Child child = spawn(program, true);
    char buffer[64];
    const bool framed = read(child.output, buffer, sizeof buffer) > 0;
    const double elapsed = microseconds(Clock::now() - start) / 1000;
    close(child.output);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("start-up  %s did not show a frame\n", qPrintable(program));
    const auto ms = [](timeval t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return {elapsed, ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss) / 1024};
}

void startupFigures(const QString &program, const QString &baseline)
{
    constexpr int runs = 31;
    std::vector<double> time[2], cpu[2], memory[2];
    timeLaunch(program); // warm the file cache for both
    timeLaunch(baseline);
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Launch launch = timeLaunch(which == 0 ? program : baseline);
            time[which].push_back(launch.milliseconds);
            cpu[which].push_back(launch.cpuMilliseconds);
            memory[which].push_back(launch.peakMiB);
        }
    }
    const double t0 = percentile(time[0], 0.5), t1 = percentile(time[1], 0.5);
    const double c0 = percentile(cpu[0], 0.5), c1 = percentile(cpu[1], 0.5);
    const double m0 = percentile(memory[0], 0.5), m1 = percentile(memory[1], 0.5);
    const double f0 = percentile(time[0], 0), f1 = percentile(time[1], 0);
    std::printf("start-up  first frame %.1f ms, baseline %.1f ms: ratio %.2f (medians of %d, "
                "interleaved); fastest %.1f and %.1f ms: ratio %.2f\n",
                t0, t1, t0 / t1, runs, f0, f1, f0 / f1);
    std::printf("start-up  CPU time %.1f ms, baseline %.1f ms: ratio %.2f\n", c0, c1, c0 / c1);
    std::printf("memory    peak %.2f MiB, baseline %.2f MiB: ratio %.3f\n", m0, m1, m0 / m1);
}

// Context switches of every thread of `pid` whose status line starts with `kind`. A voluntary
// switch is a thread going to sleep, so each one is a wake-up; an involuntary one is the
// scheduler preempting a thread that wanted to run, which other load on the machine causes.
long contextSwitches(pid_t pid, const std::string &kind)
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(tasks.filePath(task + "/status").toStdString());
        for (std::string line; std::getline(status, line);)
            if (line.rfind(kind + ":", 0) == 0)
                total += std::stol(line.substr(kind.size() + 1));
    }
    return total;
}

void idleFigures(const QString &program)
{
    const Child child = spawn(program, false);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // started and settled
    constexpr int seconds = 10;
    const long before = contextSwitches(child.pid, "voluntary_ctxt_switches");
    const long preemptedBefore = contextSwitches(child.pid, "nonvoluntary_ctxt_switches");
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long after = contextSwitches(child.pid, "voluntary_ctxt_switches");
    const long preempted =
        contextSwitches(child.pid, "nonvoluntary_ctxt_switches") - preemptedBefore;
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
    close(child.output);
    // The focused input's cursor is drawn and hidden once each per flash period.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    const double blinks = flash > 0 ? 2000.0 / flash : 0;
    std::printf("idle      %.1f wake-ups/s over %d s; the cursor blink alone is %.1f/s "
                "(%ld preemptions by other load, not counted)\n",
                double(after - before) / seconds, seconds, blinks, preempted);
}

// Qt wants a private runtime folder; without one each process started here would warn.
QByteArray makeRuntimeFolder()
{
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/tolvane-bench-XXXXXX";
    if (!mkdtemp(folder.data())) // mode 0700
        std::abort();
    qputenv("XDG_RUNTIME_DIR", folder);
    return folder;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QByteArray runtimeFolder = makeRuntimeFolder();
    const QDir bin(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    // First, while this process is small: a child's peak memory counts the memory of the
    // process it was spawned from.
    startupFigures(bin.filePath("tolvane-subnet"), bin.filePath("tolvane-baseline"));
    coreFigures();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    windowFigures();
    idleFigures(bin.filePath("tolvane-subnet"));
    rmdir(runtimeFolder.constData());
    return 0;
}
