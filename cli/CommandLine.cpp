// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/AclCommand.h"
#include "cli/Command.h"
#include "cli/PlanCommand.h"
#include "cli/SplitCommand.h"
#include "cli/SummarizeCommand.h"

#include <algorithm>
#include <array>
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
        << Program << " 命令 --help 显示该命令的说明。\n";
}

#if defined(__GLIBC__)
// A plan of 65,536 rows touches some 15 MB. On 4 KiB pages that is about 4,000 page faults,
// which cost more than the plan itself, and twice as many when its arrays each get a fresh
// mapping for every size they grow through. So large blocks stay on the heap, and the heap
// asks for huge pages where the system gives them (it ignores the advice otherwise).
void prepareHeap()
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    constexpr std::size_t Reserve = 32 << 20, Huge = 2 << 20;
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
    if (isHelp(arguments[0])) {
        if (arguments.size() > 1) {
            if (const Command *command = findCommand(arguments[1])) {
                printCommandHelp(out, *command);
                return exit_status::Ok;
            }
        }
        printHelp(out);
        return exit_status::Ok;
    }
    const Command *command = findCommand(arguments[0]);
    if (!command)
        return std::nullopt;
    const auto rest = arguments.subspan(1);
    if (std::any_of(rest.begin(), rest.end(),
                    [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        printCommandHelp(out, *command);
        return exit_status::Ok;
    }
    int status = exit_status::Ok;
    try {
        status = command->run(rest, out, err);
    } catch (const UsageError &error) {
        out.flush();
        err << Program << ' ' << command->name << ": " << error.what() << '\n'
            << "用法：" << Program << ' ' << command->synopsis << '\n';
        return exit_status::UsageError;
    }
    // A full disk or a closed pipe is not success.
    if (!out.flush()) {
        err << Program << ' ' << command->name << ": 写标准输出失败\n";
        return exit_status::UsageError;
    }
    return status;
}

std::optional<int> runCommandLine(int argc, char **argv)
{
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    if (arguments.empty() || (!isHelp(arguments[0]) && !findCommand(arguments[0])))
        return std::nullopt;
    // Nothing of the window runs: the streams need not keep step with C's stdio.
    std::ios::sync_with_stdio(false);
#if defined(__GLIBC__)
    prepareHeap();
#endif
    return runCommandLine(arguments, std::cout, std::cerr);
}
