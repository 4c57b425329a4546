// SPDX-License-Identifier: MIT
// Prints the planner's and the commands' speed and memory figures:
//   plan core  allocating 65,536 requests (what the planner window recomputes on every edit),
//              a mixed plan around fixed rows, the check of a plan, the CSV of the result, in
//              processor time
//   plan cli   `plan` of 65,536 requests of 200 hosts in 10.0.0.0/8 against `split 10.0.0.0/8
//              24`, which prints as many rows, both --csv into /dev/null, in turns
//   split      `split 10.0.0.0/8 32 --csv` (2^24 rows) into a file against the list window's
//              export of the same rows, and its peak memory against a split of 256 rows

#include "core/list/SubnetTable.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Vlsm.h"
#include "core/table/TableWriter.h"
#include "ui/app/TApplication.h"
#include "ui/shared/CsvExport.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// This thread's processor time in milliseconds: other load on the shared machine stretches the
// clock many times over, and the core's work runs on this thread alone.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The median processor time of `runs` runs of `work`.
template <typename Work> double medianCpuMs(int runs, Work work)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMs();
        work();
        samples.push_back(threadCpuMs() - start);
    }
    return median(samples);
}

Plan uniformPlan()
{
    Plan plan{"10.0.0.0/8", {}, {}};
    plan.rows.assign(65536, PlanRow{"", "200", ""});
    return plan;
}

// The /24 number `i` of 10.0.0.0/8.
std::string subnet24(std::uint32_t i)
{
    return formatBlock(IpPrefix(IpAddress::v4(0x0A000000 + (i << 8)), 24));
}

// Requests of 1 to 200 hosts with a fixed /24 among every 64 rows, and an answer on each.
Plan mixedPlan()
{
    std::mt19937 random(65536);
    Plan plan{"10.0.0.0/8", {true, false, 10}, {}};
    for (std::uint32_t i = 0; i < 65536; ++i) {
        if (i % 64 == 0)
            plan.rows.push_back({"", subnet24(i), ""});
        else
            plan.rows.push_back({"部门", std::to_string(1 + random() % 200), subnet24(i)});
    }
    return plan;
}

void coreFigures()
{
    const Plan uniform = uniformPlan(), mixed = mixedPlan();
    std::size_t sink = 0;
    const double plain = medianCpuMs(21, [&] { sink += allocatePlan(uniform).free.size(); });
    const double around = medianCpuMs(21, [&] { sink += allocatePlan(mixed).free.size(); });
    const double check = medianCpuMs(11, [&] { sink += checkPlan(mixed).right; });
    const PlanResult result = allocatePlan(uniform);
    const double csv = medianCpuMs(11, [&] {
        PlanResultTable lines(uniform, result);
        std::ostringstream out;
        table::writeTable(out, lines, table::Style::Csv);
        sink += out.str().size();
    });
    std::printf(
        "plan core 65,536 requests of 200 hosts, processor time: allocation %.2f ms; mixed with "
        "1,024 fixed rows %.2f ms; check %.1f ms; CSV of the result %.1f ms (frame 16.7 ms) "
        "(%zu)\n",
        plain, around, check, csv, sink % 2);
}

struct Run {
    double wallMs = 0, cpuMs = 0, peakMiB = 0;
    int status = -1;
};

Run runCommand(const std::string &program, const std::vector<std::string> &arguments,
               const char *output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.wallMs = milliseconds(Clock::now() - start);
    const auto ms = [](timeval t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMiB = double(usage.ru_maxrss) / 1024;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void cliFigures(const std::string &program)
{
    std::vector<std::string> planArguments{"plan", "10.0.0.0/8"};
    planArguments.insert(planArguments.end(), 65536, "200");
    planArguments.push_back("--csv");
    const std::vector<std::string> splitArguments{"split", "10.0.0.0/8", "24", "--csv"};
    std::vector<double> wall[2], cpu[2], peak[2];
    for (int round = -1; round < 15; ++round) { // round -1 warms the file cache
        for (int which = 0; which < 2; ++which) {
            const Run run =
                runCommand(program, which == 0 ? planArguments : splitArguments, "/dev/null");
            if (run.status != 0)
                std::printf("plan cli  %s exited with %d\n", which == 0 ? "plan" : "split",
                            run.status);
            if (round >= 0) {
                wall[which].push_back(run.wallMs);
                cpu[which].push_back(run.cpuMs);
                peak[which].push_back(run.peakMiB);
            }
        }
    }
    std::printf(
        "plan cli  65,536 rows --csv > /dev/null: plan %.0f ms (CPU %.0f ms, peak %.1f MiB), "
        "split /24 %.0f ms (CPU %.0f ms, peak %.1f MiB): ratio %.2f, CPU ratio %.2f "
        "(target 2; medians of 15)\n",
        median(wall[0]), median(cpu[0]), median(peak[0]), median(wall[1]), median(cpu[1]),
        median(peak[1]), median(wall[0]) / median(wall[1]), median(cpu[0]) / median(cpu[1]));
}

// Peak memory of split at 2^24 rows against 256 rows, measured while this process is small.
void splitMemoryFigures(const std::string &program)
{
    std::vector<double> peak[2];
    for (int round = 0; round < 3; ++round) {
        for (int which = 0; which < 2; ++which) {
            const char *prefix = which == 0 ? "32" : "16";
            const Run run =
                runCommand(program, {"split", "10.0.0.0/8", prefix, "--csv"}, "/dev/null");
            peak[which].push_back(run.peakMiB);
        }
    }
    std::printf("split     peak memory: 2^24 rows %.1f MiB, 256 rows %.1f MiB (medians of 3)\n",
                median(peak[0]), median(peak[1]));
}

void splitFigures(const std::string &program)
{
    QTemporaryDir folder;
    const std::string split =
        QDir(folder.path()).filePath(QStringLiteral("split.csv")).toStdString();
    const QString exported = QDir(folder.path()).filePath(QStringLiteral("export.csv"));
    const SubnetList list(0x0A000000, 32, 8);
    std::vector<double> splitMs, exportMs;
    for (int round = 0; round < 5; ++round) {
        splitMs.push_back(
            runCommand(program, {"split", "10.0.0.0/8", "32", "--csv"}, split.c_str()).wallMs);
        QFile::remove(exported);
        CsvExport job(std::make_unique<SubnetTable>(list), exported);
        QEventLoop loop;
        QObject::connect(&job, &CsvExport::finished, &loop, &QEventLoop::quit);
        const auto start = Clock::now();
        job.start();
        loop.exec();
        exportMs.push_back(milliseconds(Clock::now() - start));
    }
    const QFileInfo file(QString::fromStdString(split));
    std::printf("split     2^24 rows (%.0f MB) into a file %.0f ms; the list window's export %.0f "
                "ms: ratio %.2f (target 1.5) (medians of 5)\n",
                double(file.size()) / 1e6, median(splitMs), median(exportMs),
                median(splitMs) / median(exportMs));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string program =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget())
            .absoluteDir()
            .filePath(QStringLiteral("tolvane-subnet"))
            .toStdString();
    // "tolvane-plan-bench core" prints the core's figures only. The commands go first, while
    // this process is small: a child's peak memory counts the memory of its parent.
    const bool coreOnly = argc == 2 && std::string(argv[1]) == "core";
    if (!coreOnly) {
        cliFigures(program);
        splitMemoryFigures(program);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        TApplication app(argc, argv);
        splitFigures(program);
    }
    coreFigures();
    return 0;
}
