// SPDX-License-Identifier: MIT
// Prints the program's speed and memory figures:
//   core      one refresh against the plain integer model computing the same texts
//   window    one key into an octet input, and one prefix step, until repainted
//   start-up  launch to first frame and peak memory, against the bare-window baseline
//   idle      wake-ups while nobody touches the window
//   list      the subnet list: opening and following the window at 2^24 rows against 4
//             rows, scrolling, peak memory, and the CSV export against a plain write

#include "PeakMemory.h"
#include "Samples.h"
#include "core/calc/SubnetCalculator.h"
#include "core/list/SubnetTable.h"
#include "core/table/TableWriter.h"
#include "reference/SubnetReference.h"
#include "ui/WindowFeatures.h"
#include "ui/app/TApplication.h"
#include "ui/list/SubnetListWindow.h"
#include "ui/main/TScrollBar.h"
#include "ui/main/TSpinEdit.h"
#include "ui/main/Unit1.h"
#include "ui/shared/CsvExport.h"
#include "ui/shared/LargeTableView.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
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
    addWindowFeatures(form);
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

Child spawn(const QString &program, bool exitAfterFirstFrame,
            const std::vector<std::string> &arguments = {})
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
    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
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

// The two lists compared: the largest there is, class A at /32, and a small one.
struct ListCase {
    const char *name;
    std::uint32_t address;
    int prefix;
};
// Both step the first octet (10 <-> 11, 192 <-> 193): another network of the same class, so
// a new list of as many rows, and the same work in the main window.
constexpr ListCase LargestList{"2^24 rows", 0x0A141E28, 32}; // 10.20.30.40/32
constexpr ListCase SmallList{"4 rows", 0xC0A80182, 26};      // 192.168.1.130/26

void setWindow(TForm1 &form, const ListCase &list)
{
    form.setAddress(list.address);
    form.findChild<TScrollBar *>(QStringLiteral("ScrollBar1"))->setValue(list.prefix);
    QCoreApplication::processEvents();
}

// Runs the event loop until `widget` has been painted once more.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    void waitForPaint(int before)
    {
        for (int i = 0; i < 1000 && count == before; ++i)
            QCoreApplication::processEvents();
    }
};

// Opening the list until its rows are painted, and one octet step in the main window
// (another network with as many rows: a new list, current row, scroll) until both windows
// are repainted, for the largest list and a small one.
void listWindowFigures()
{
    TForm1 form;
    addWindowFeatures(form);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::puts("list      window not exposed");
    auto *input = form.findChild<TSpinEdit *>(QStringLiteral("SpinEdit1"));
    // The two lists take turns, in rounds, so that a busy moment of the machine falls on both.
    std::vector<double> openSamples[2], stepSamples[2];
    for (int round = -1; round < 10; ++round) { // round -1 warms up
        for (int which = 0; which < 2; ++which) {
            setWindow(form, which == 0 ? LargestList : SmallList);
            for (int i = 0; i < 20; ++i) {
                delete form.findChild<SubnetListWindow *>();
                QCoreApplication::processEvents();
                const auto start = Clock::now();
                SubnetListWindow *window = SubnetListWindow::showFor(form);
                PaintCounter painted(window->view()->viewport());
                painted.waitForPaint(0);
                if (round >= 0)
                    openSamples[which].push_back(microseconds(Clock::now() - start));
            }
            input->setFocus();
            const auto steps = timeActions(
                100, [input](int i) { QTest::keyClick(input, i % 2 ? Qt::Key_Down : Qt::Key_Up); });
            if (round >= 0)
                stepSamples[which].insert(stepSamples[which].end(), steps.begin(), steps.end());
        }
    }
    double open[2], update[2];
    for (int which = 0; which < 2; ++which) {
        const char *name = which == 0 ? LargestList.name : SmallList.name;
        open[which] = percentile(openSamples[which], 0.5);
        update[which] = percentile(stepSamples[which], 0.5);
        std::printf("list      open %-9s until painted: median %.0f us, p99 %.0f us\n", name,
                    open[which], percentile(openSamples[which], 0.99));
        std::printf("list      octet step, %-9s until repainted: median %.0f us, p99 %.0f us\n",
                    name, update[which], percentile(stepSamples[which], 0.99));
    }

    // The same step with the list closed: what the main window costs by itself.
    form.findChild<SubnetListWindow *>()->close();
    input->setFocus();
    const auto alone = timeActions(
        1000, [input](int i) { QTest::keyClick(input, i % 2 ? Qt::Key_Down : Qt::Key_Up); });
    std::printf("list      octet step, list closed       : median %.0f us, p99 %.0f us\n",
                percentile(alone, 0.5), percentile(alone, 0.99));
    std::printf("list      2^24 rows against 4 rows: open ratio %.2f, update ratio %.2f "
                "(target 1.5, both under 16.7 ms)\n",
                open[0] / open[1], update[0] / update[1]);

    // Dragging the thumb of the largest list from top to bottom, one repaint per position.
    setWindow(form, LargestList);
    SubnetListWindow *window = SubnetListWindow::showFor(form);
    QScrollBar *bar = window->view()->verticalScrollBar();
    const auto scroll = timeActions(2000, [bar](int i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * (i + 200) / 2200));
    });
    std::printf("list      scroll 2^24 rows, top to bottom in 2200 steps: median %.0f us, p99 %.0f "
                "us per repaint\n",
                percentile(scroll, 0.5), percentile(scroll, 0.99));
}

// A child process of its own: opens the list of `bits` (24 or 2), scrolls it to the end,
// drags it back to the top and down again, and prints its peak memory in KiB.
int listMemoryChild(int argc, char **argv, int bits)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    TForm1 form;
    addWindowFeatures(form);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    setWindow(form, bits == 24 ? LargestList : SmallList);
    SubnetListWindow *window = SubnetListWindow::showFor(form);
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    LargeTableView *view = window->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QCoreApplication::processEvents();
    QScrollBar *bar = view->verticalScrollBar();
    for (int i = 0; i <= 200; ++i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * (200 - i) / 200));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(view, Qt::Key_End);
    QCoreApplication::processEvents();
    std::printf("%d %ld\n", view->rowCount(), peakKiB());
    return 0;
}

void listMemoryFigures(const QString &self)
{
    constexpr int Runs = 7;
    std::vector<double> peak[2];
    for (int i = 0; i < Runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Child child = spawn(self, false, {"--list-memory", which == 0 ? "24" : "2"});
            char buffer[64] = {};
            const auto length = read(child.output, buffer, sizeof buffer - 1);
            close(child.output);
            waitpid(child.pid, nullptr, 0);
            int rows = 0;
            long kib = 0;
            if (length <= 0 || std::sscanf(buffer, "%d %ld", &rows, &kib) != 2)
                std::puts("list      memory child failed");
            peak[which].push_back(double(kib) / 1024);
        }
    }
    const double large = percentile(peak[0], 0.5), small = percentile(peak[1], 0.5);
    std::printf("list      peak memory, list opened and scrolled to the end: 2^24 rows %.2f MiB, "
                "4 rows %.2f MiB: difference %.2f MiB (target 2 MiB)\n",
                large, small, large - small);
}

// Exporting 2^20 rows against writing the same bytes with a plain buffered write.
void exportFigures()
{
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("export.csv"));
    const std::string plain = folder.filePath(QStringLiteral("plain.csv")).toStdString();
    const SubnetList list(0x0A000000, 28, 8); // 10.0.0.0/8 at /28: 2^20 rows
    constexpr int Runs = 7;
    std::vector<double> exportMs, plainMs, syncedMs;
    QByteArray bytes;
    for (int i = 0; i < Runs; ++i) {
        QFile::remove(exported);
        CsvExport job(std::make_unique<SubnetTable>(list), exported);
        QEventLoop loop;
        QObject::connect(&job, &CsvExport::finished, &loop, &QEventLoop::quit);
        auto start = Clock::now();
        job.start();
        loop.exec();
        exportMs.push_back(microseconds(Clock::now() - start) / 1000);
        if (bytes.isEmpty()) {
            QFile file(exported);
            file.open(QIODevice::ReadOnly);
            bytes = file.readAll();
        }

        for (const bool sync : {false, true}) {
            std::remove(plain.c_str());
            start = Clock::now();
            std::FILE *file = std::fopen(plain.c_str(), "wb");
            static char buffer[1 << 16];
            std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
            std::fflush(file);
            if (sync)
                fsync(fileno(file));
            std::fclose(file);
            (sync ? syncedMs : plainMs).push_back(microseconds(Clock::now() - start) / 1000);
        }
    }
    const double e = percentile(exportMs, 0.5), p = percentile(plainMs, 0.5),
                 s = percentile(syncedMs, 0.5);
    std::printf("export    2^20 rows (%.1f MB) %.0f ms; plain buffered write %.0f ms: ratio %.2f "
                "(target 2); plain write with fsync %.0f ms: ratio %.2f (medians of %d)\n",
                double(bytes.size()) / 1e6, e, p, e / p, s, e / s, Runs);

    // The parts: formatting the records into memory (the core alone, through the writer the
    // export asks row by row), and QSaveFile's fdatasync at commit, which the plain write with
    // fsync also pays.
    std::vector<double> formatMs;
    for (int i = 0; i < Runs; ++i) {
        const auto start = Clock::now();
        std::size_t sink = 0;
        SubnetTable rows(list);
        table::TableWriter writer(rows, table::Style::Csv);
        table::TextChunk chunk;
        chunk.append(table::Utf8Bom);
        writer.appendHeader(chunk);
        for (std::uint32_t row = 0; row < list.rowCount(); row += CsvExport::ChunkRows) {
            writer.appendRows(chunk, row,
                              std::min(row + CsvExport::ChunkRows, list.rowCount()) - 1);
            sink += chunk.size();
            chunk.clear();
        }
        sink += chunk.size();
        formatMs.push_back(microseconds(Clock::now() - start) / 1000);
        if (sink != static_cast<std::size_t>(bytes.size()))
            std::puts("export    formatting gave other bytes");
    }
    std::printf(
        "export    of which formatting the 2^20 records in memory %.0f ms, fsync about %.0f "
        "ms\n",
        percentile(formatMs, 0.5), s - p);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--list-memory")
        return listMemoryChild(argc, argv, std::atoi(argv[2]));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QByteArray runtimeFolder = makeRuntimeFolder();
    const QDir bin(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    // "tolvane-bench list" prints the subnet list's figures only.
    const bool listOnly = argc == 2 && std::string(argv[1]) == "list";
    // First, while this process is small: a child's peak memory counts the memory of the
    // process it was spawned from.
    if (!listOnly)
        startupFigures(bin.filePath("tolvane-subnet"), bin.filePath("tolvane-baseline"));
    listMemoryFigures(bin.filePath("tolvane-bench"));
    if (!listOnly)
        coreFigures();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    if (!listOnly)
        windowFigures();
    listWindowFigures();
    exportFigures();
    if (!listOnly)
        idleFigures(bin.filePath("tolvane-subnet"));
    rmdir(runtimeFolder.constData());
    return 0;
}
