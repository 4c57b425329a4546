// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/AclCommand.h"
#include "cli/Command.h"
#include "cli/PlanCommand.h"
#include "cli/SplitCommand.h"
#include "cli/SummarizeCommand.h"
#include "cli/WindowArguments.h"
#include "core/text/ShownText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#if defined(__GLIBC__)
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#endif
#include <string>
#include <vector>

namespace {

// Every command of the program: adding one is adding its row.
const std::array Commands{
    planCommand(),
    splitCommand(),
    summarizeCommand(),
    aclCommand(),
};

constexpr std::string_view Program = "tolvane-subnet";

const Command *findCommand(std::string_view name)
{
    const auto found = std::find_if(Commands.begin(), Commands.end(),
                                    [name](const Command &c) { return c.name == name; });
    return found == Commands.end() ? nullptr : &*found;
}

bool isHelp(std::string_view argument)
{
    return argument == "--help" || argument == "-h" || argument == "help";
}

// The edits that turn one name into the other (adjacent letters swapped count as one), letters
// compared without regard to case.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// "未知的命令 “splt”，是不是 split？", or the commands there are when none is near.
std::string unknownWord(std::string_view word, bool first)
{
    std::string text = (first ? "未知的命令 " : "未知的参数 ") + ("“" + shownText(word) + "”");
    const Command *nearest = nullptr;
    std::size_t distance = 3; // at most two edits away
    for (const Command &command : Commands) {
        const std::size_t d = editDistance(word, command.name);
        if (d < distance) {
            distance = d;
            nearest = &command;
        }
    }
    if (nearest)
        return text + "，是不是 " + std::string(nearest->name) + "？";
    text += first ? "；命令有" : "（不是 Qt 的选项，也不是计划文件）；命令有";
    for (const Command &command : Commands)
        text += (&command == Commands.data() ? " " : "、") + std::string(command.name);
    return text;
}

// A full disk or a closed pipe is not success: the system's reason, and status 1.
int checkWritten(std::ostream &out, std::ostream &err, std::string_view who, int status)
{
    if (out.flush())
        return status;
    const int error = errno;
    err << who << ": 写标准输出失败";
    if (error != 0)
        err << "（" << std::strerror(error) << "）";
    err << '\n';
    return exit_status::UsageError;
}

void printExamples(std::ostream &out, std::string_view examples)
{
    while (!examples.empty()) {
        const auto end = examples.find('\n');
        out << "    " << Program << ' ' << examples.substr(0, end) << '\n';
        examples.remove_prefix(end == std::string_view::npos ? examples.size() : end + 1);
    }
}

void printCommandHelp(std::ostream &out, const Command &command)
{
    out << "用法：" << Program << ' ' << command.synopsis << "\n\n"
        << command.description << "\n\n例：\n";
    printExamples(out, command.examples);
}

void printHelp(std::ostream &out)
{
    out << "用法：" << Program << " [命令 参数...]\n"
        << "      " << Program << " [Qt 选项] [计划文件.json]\n\n"
        << "不带命令时打开窗口（可带一个计划文件）。命令不打开窗口，也不需要显示器：\n\n";
    for (const Command &command : Commands)
        out << "  " << command.synopsis << "\n      " << command.description << "\n";
    out << "\n例：\n";
    for (const Command &command : Commands)
        printExamples(out, command.examples);
    out << "\n退出状态：0 成功；2 有放不下或有错误的行（结果照常输出）；1 用法错误。\n"
        << Program << " 命令 --help 显示该命令的说明；" << Program << " --version 显示版本。\n";
}

#if defined(__GLIBC__)
// A plan of 65,536 rows touches some 15 MB, a summary of a million IPv6 entries some 60 MB
// (32 bytes a range, its sort keys, the union). On 4 KiB pages that is thousands of page
// faults, which cost more than the work itself, and twice as many when arrays each get a fresh
// mapping for every size they grow through. So large blocks stay on the heap (the threshold
// above the reserve, or the reserve itself would be a mapping of its own, gone when freed), and
// the heap asks for huge pages where the system gives them (it ignores the advice otherwise).
// Only the pages touched become memory.
void prepareHeap()
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    constexpr std::size_t Reserve = 128 << 20, Huge = 2 << 20;
    void *block = std::malloc(Reserve);
    if (!block)
        return;
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + Huge - 1) & ~(Huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + Reserve) & ~(Huge - 1);
    madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    std::free(block); // back to the heap's free top, which is not trimmed below 128 MB
}
#endif

} // namespace

std::optional<int> runCommandLine(std::span<const std::string_view> arguments, std::ostream &out,
                                  std::ostream &err)
{
    if (arguments.empty())
        return std::nullopt;
    errno = 0; // what a failed write leaves there is its reason
    if (isHelp(arguments[0])) {
        const Command *command = arguments.size() > 1 ? findCommand(arguments[1]) : nullptr;
        if (command)
            printCommandHelp(out, *command);
        else
            printHelp(out);
        return checkWritten(out, err, Program, exit_status::Ok);
    }
    if (arguments[0] == "--version") {
        out << Program << ' ' << TOLVANE_VERSION << '\n';
        return checkWritten(out, err, Program, exit_status::Ok);
    }
    const Command *command = findCommand(arguments[0]);
    if (!command) {
        const auto word = firstNonWindowArgument(arguments);
        if (!word)
            return std::nullopt;
        err << Program << ": " << unknownWord(*word, word->data() == arguments[0].data()) << '\n'
            << "用法：" << Program << " [命令 参数...]；" << Program << " --help 列出命令\n";
        return exit_status::UsageError;
    }
    const std::string who = std::string(Program) + ' ' + std::string(command->name);
    const auto rest = arguments.subspan(1);
    if (std::any_of(rest.begin(), rest.end(),
                    [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        printCommandHelp(out, *command);
        return checkWritten(out, err, who, exit_status::Ok);
    }
    int status = exit_status::Ok;
    try {
        status = command->run(rest, out, err);
    } catch (const UsageError &error) {
        out.flush();
        err << who << ": " << error.what() << '\n'
            << "用法：" << Program << ' ' << command->synopsis << '\n';
        return exit_status::UsageError;
    }
    return checkWritten(out, err, who, status);
}

std::optional<int> runCommandLine(int argc, char **argv)
{
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    // Qt's options, a plan file and --open-window are the window's: nothing to do here.
    if (arguments.empty() || (!isHelp(arguments[0]) && arguments[0] != "--version" &&
                              !findCommand(arguments[0]) && !firstNonWindowArgument(arguments)))
        return std::nullopt;
    // Nothing of the window runs: the streams need not keep step with C's stdio.
    std::ios::sync_with_stdio(false);
#if defined(__GLIBC__)
    prepareHeap();
#endif
    return runCommandLine(arguments, std::cout, std::cerr);
}
