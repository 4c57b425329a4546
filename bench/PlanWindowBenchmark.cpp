// SPDX-License-Identifier: MIT
// Prints the planner window's figures with 65,536 rows (requests of 200 hosts in 10.0.0.0/8,
// which fill it exactly):
//   edit    one cell edited, the plan recomputed and both tables repainted (target: one
//           frame, 16.7 ms, median)
//   memory  peak memory of the program with that plan open and edited, against an empty plan
//           (target: at most 32 MiB more), each in a process of its own

#include "PeakMemory.h"
#include "core/plan/Vlsm.h"
#include "ui/WindowFeatures.h"
#include "ui/app/TApplication.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanInputModel.h"
#include "ui/plan/PlanWindow.h"
#include "ui/shared/LargeTableView.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rows = 65536;

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The rows as a spreadsheet gives them, pasted as a user pastes them.
QString spreadsheet(int rows)
{
    QString text;
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("部门%1\t200\n").arg(i);
    return text;
}

// Counts the paints of a widget, to wait for the repaint an edit causes.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }
    void waitForPaint(int before) const
    {
        for (int i = 0; i < 1000 && m_count == before; ++i)
            QCoreApplication::processEvents();
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

struct Planner {
    TForm1 form;
    PlanWindow *window = nullptr;

    explicit Planner(int rows)
    {
        addWindowFeatures(form);
        form.show();
        window = PlanWindow::showFor(form);
        if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(window))
            std::puts("window not exposed");
        window->input()->setSettings({"10.0.0.0/8", {}}, QStringLiteral("父网络"));
        window->rowsView()->setCurrentIndex({});
        window->pasteRows(spreadsheet(rows));
        QCoreApplication::processEvents();
    }
};

// One edit: a row's hosts between 200 and 100, as the cell editor commits it.
void edit(Planner &planner, int i)
{
    const int row = (i * 7919) % std::max(planner.window->input()->rowCount(), 1);
    planner.window->input()->setCell(row, PlanInputModel::Value, i % 2 ? "100" : "200");
}

int memoryChild(int argc, char **argv, int rows)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Planner planner(rows);
    const PaintCounter paints(planner.window->resultsView()->viewport());
    for (int i = 0; i < 20; ++i) {
        const int before = paints.count();
        if (rows > 0)
            edit(planner, i);
        else
            planner.window->input()->setSettings({i % 2 ? "10.0.0.0/9" : "10.0.0.0/8", {}},
                                                 QStringLiteral("父网络"));
        paints.waitForPaint(before);
    }
    std::printf("%d %ld\n", planner.window->input()->rowCount(), peakKiB());
    return 0;
}

double childPeakMiB(const char *self, int rows)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        const std::string count = std::to_string(rows);
        execl(self, self, "--memory", count.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[64] = {};
    const auto length = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    waitpid(pid, nullptr, 0);
    int shown = 0;
    long kib = 0;
    if (length <= 0 || std::sscanf(buffer, "%d %ld", &shown, &kib) != 2 || shown != rows)
        std::puts("memory  child failed");
    return double(kib) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--memory")
        return memoryChild(argc, argv, std::atoi(argv[2]));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // First, while this process is small: a forked child counts its parent's pages.
    constexpr int Runs = 5;
    std::vector<double> full, empty;
    for (int i = 0; i < Runs; ++i) {
        full.push_back(childPeakMiB(argv[0], Rows));
        empty.push_back(childPeakMiB(argv[0], 0));
    }
    const double f = median(full), e = median(empty);
    std::printf("memory  peak with %d rows %.1f MiB, empty plan %.1f MiB: difference %.1f MiB "
                "(target at most 32 MiB; medians of %d)\n",
                Rows, f, e, f - e, Runs);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const auto start = Clock::now();
    Planner planner(Rows);
    std::printf("paste   %d rows pasted and planned in %.0f ms\n", Rows,
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    const PaintCounter paints(planner.window->resultsView()->viewport());
    std::vector<double> samples;
    for (int i = -20; i < 300; ++i) { // the first 20 warm up
        const int before = paints.count();
        const auto begin = Clock::now();
        edit(planner, i);
        paints.waitForPaint(before);
        if (i >= 0)
            samples.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::vector<double> core;
    for (int i = 0; i < 50; ++i) {
        const auto begin = Clock::now();
        const PlanResult result = allocatePlan(planner.window->input()->plan());
        core.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count() +
                       double(result.rows.size() % 2));
    }
    std::sort(samples.begin(), samples.end());
    std::printf("edit    of which the core's allocation alone: median %.2f ms\n", median(core));
    std::printf("edit    one cell of %d rows, recomputed and repainted: median %.2f ms, p90 %.2f "
                "ms (target 16.7 ms median; %zu edits)\n",
                Rows, median(samples), samples[samples.size() * 9 / 10], samples.size());
    return 0;
}
