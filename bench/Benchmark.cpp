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

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void CoreFigures()
{
    constexpr int Rounds = 200000;
    SubnetCalculator calc;
    calc.InitialFill({192, 168, 1, 130}, 24);
    auto start = Clock::now();
    for (int i = 0; i < Rounds; ++i)
        calc.refresh(1 + i % 32);
    const double refresh = Microseconds(Clock::now() - start) * 1000 / Rounds;

    std::size_t sink = 0;
    start = Clock::now();
    for (int i = 0; i < Rounds; ++i)
        sink += reference::Compute(0xC0A80182, 1 + i % 32).last.size();
    const double plain = Microseconds(Clock::now() - start) * 1000 / Rounds;

    std::printf("core      refresh %.0f ns, integer model %.0f ns: ratio %.2f (%zu)\n", refresh,
                plain, refresh / plain, sink % 2);
}

// Times `action` followed by the repaint it causes; returns microseconds per sample.
template <typename Action> std::vector<double> TimeActions(int count, Action action)
{
    std::vector<double> samples;
    for (int i = -200; i < count; ++i) { // the first 200 warm up
        const auto start = Clock::now();
        action(i);
        QCoreApplication::processEvents(); // delivers the update request: paints and flushes
        if (i >= 0)
            samples.push_back(Microseconds(Clock::now() - start));
    }
    return samples;
}

void PrintLatency(const char *what, const std::vector<double> &samples)
{
    std::printf("window    %-26s median %.0f us, p99 %.0f us (%zu actions)\n", what,
                Percentile(samples, 0.5), Percentile(samples, 0.99), samples.size());
}

void WindowFigures()
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::puts("window    not exposed");
    auto *input = form.findChild<TSpinEdit *>(QStringLiteral("SpinEdit4"));
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Backspace);
    PrintLatency("key into an octet input", TimeActions(2000, [input](int i) {
                     if (i % 2)
                         QTest::keyClick(input, Qt::Key_Backspace);
                     else
                         QTest::keyClick(input, static_cast<Qt::Key>(Qt::Key_1 + (i / 2) % 9));
                 }));

    auto *bar = form.findChild<TScrollBar *>(QStringLiteral("ScrollBar1"));
    bar->setFocus();
    PrintLatency("prefix step", TimeActions(2000, [bar](int i) {
                     QTest::keyClick(bar, i % 2 ? Qt::Key_Left : Qt::Key_Right);
                 }));
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child Spawn(const QString &program, bool exitAfterFirstFrame)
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

Launch TimeLaunch(const QString &program)
{
    const auto start = Clock::now();
    const Child child = Spawn(program, true);
    char buffer[64];
    const bool framed = read(child.output, buffer, sizeof buffer) > 0;
    const double elapsed = Microseconds(Clock::now() - start) / 1000;
    close(child.output);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("start-up  %s did not show a frame\n", qPrintable(program));
    const auto ms = [](timeval t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return {elapsed, ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss) / 1024};
}

void StartupFigures(const QString &program, const QString &baseline)
{
    constexpr int Runs = 31;
    std::vector<double> time[2], cpu[2], memory[2];
    TimeLaunch(program); // warm the file cache for both
    TimeLaunch(baseline);
    for (int i = 0; i < Runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Launch launch = TimeLaunch(which == 0 ? program : baseline);
            time[which].push_back(launch.milliseconds);
            cpu[which].push_back(launch.cpuMilliseconds);
            memory[which].push_back(launch.peakMiB);
        }
    }
    const double t0 = Percentile(time[0], 0.5), t1 = Percentile(time[1], 0.5);
    const double c0 = Percentile(cpu[0], 0.5), c1 = Percentile(cpu[1], 0.5);
    const double m0 = Percentile(memory[0], 0.5), m1 = Percentile(memory[1], 0.5);
    const double f0 = Percentile(time[0], 0), f1 = Percentile(time[1], 0);
    std::printf("start-up  first frame %.1f ms, baseline %.1f ms: ratio %.2f (medians of %d, "
                "interleaved); fastest %.1f and %.1f ms: ratio %.2f\n",
                t0, t1, t0 / t1, Runs, f0, f1, f0 / f1);
    std::printf("start-up  CPU time %.1f ms, baseline %.1f ms: ratio %.2f\n", c0, c1, c0 / c1);
    std::printf("memory    peak %.2f MiB, baseline %.2f MiB: ratio %.3f\n", m0, m1, m0 / m1);
}

long ContextSwitches(pid_t pid)
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(tasks.filePath(task + "/status").toStdString());
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

void IdleFigures(const QString &program)
{
    const Child child = Spawn(program, false);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // started and settled
    constexpr int Seconds = 10;
    const long before = ContextSwitches(child.pid);
    std::this_thread::sleep_for(std::chrono::seconds(Seconds));
    const long after = ContextSwitches(child.pid);
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
    close(child.output);
    // The focused input's cursor is drawn and hidden once each per flash period.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    const double blinks = flash > 0 ? 2000.0 / flash : 0;
    std::printf("idle      %.1f wake-ups/s over %d s; the cursor blink alone is %.1f/s\n",
                double(after - before) / Seconds, Seconds, blinks);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QDir bin(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    // First, while this process is small: a child's peak memory counts the memory of the
    // process it was spawned from.
    StartupFigures(bin.filePath("tolvane-subnet"), bin.filePath("tolvane-baseline"));
    CoreFigures();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    WindowFigures();
    IdleFigures(bin.filePath("tolvane-subnet"));
    return 0;
}
