// SPDX-License-Identifier: MIT
#include "cli/SummarizeCommand.h"

#include "cli/Arguments.h"
#include "cli/EntryInput.h"
#include "core/summary/Pipeline.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string>

namespace {

// K: 1 or more. No list has more routes than 2^32 - 1, so a larger K is no limit at all: the
// exact merge.
std::uint32_t RouteCount(std::string_view text)
{
    constexpr std::uint64_t Most = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    bool valid = !text.empty();
    for (const char c : text) {
        valid = valid && c >= '0' && c <= '9';
        // Holding the value at the cap after each digit keeps any run of digits from overflowing:
        // the cap times ten plus nine still fits in 64 bits. "99999999999" ends as 4294967295.
        value = std::min(value * 10 + static_cast<std::uint64_t>(c - '0'), Most);
    }
    // Zero is refused in any spelling, such as "0" or "000", as is an empty text.
    if (!valid || value < 1)
        throw UsageError("--max " + quotedArgument(text) + " 不是 1 以上的路由条数");
    return static_cast<std::uint32_t>(value);
}

// Binds std::cin, giving runSummarize the three-parameter form that the command table below uses.
int RunOnStandardInput(CommandArguments arguments, std::ostream &out, std::ostream &err)
{
    return runSummarize(arguments, std::cin, out, err);
}

} // namespace

// Reads all entries first, then lets the pipeline merge and write them. Wrong entries do not stop
// it; they only show in the status.
int runSummarize(CommandArguments arguments, std::istream &in, std::ostream &out, std::ostream &err)
{
    const ParsedArguments parsed = parseArguments(arguments, {"--absorbed"}, {"--max"});
    const auto max = parsed.value("--max");
    // K is checked before the input is read, so a wrong --max fails at once instead of after a
    // long standard input. The 0 stands for "not given" and never reaches the request.
    const std::uint32_t maxRoutes = max ? RouteCount(*max) : 0;
    const bool absorbed = parsed.has("--absorbed");

    EntryInput input = readEntryInput("summarize", parsed.positional, in, err);
    summary::PipelineRequest request;
    if (max)
        request.maxRoutes = maxRoutes;
    request.lines = absorbed ? summary::Lines::Absorbed : summary::Lines::Routes;
    // flushBlock empties `text` when it writes, so the pipeline's buffer starts again from
    // nothing; `last` forces out a remainder smaller than a block.
    request.write = [&out](std::string &text, bool last) { flushBlock(text, out, last); };
    // The source moves the ranges out instead of copying them, so it can deliver them only once.
    // `input` is captured by reference and has to outlive the run.
    summary::runPipeline(summary::EntrySource([&input](const summary::ProgressReport &) {
                             return std::optional(std::move(input.ranges));
                         }),
                         request);
    // The move above took only the ranges; anyWrong still holds what readEntryInput found.
    return input.anyWrong ? exit_status::Problems : exit_status::Ok;
}

Command summarizeCommand()
{
    return {
        "summarize",
        "summarize [--max K] [--absorbed] [ENTRY...]",
        "路由汇总：每行输出一个 CIDR，先 IPv4 后 IPv6，各按地址顺序。默认为精确汇总（恰好覆盖\n"
        "      全部条目的最少网段）；--max K 为每个地址族最多 K 条、吸收地址最少的汇总；\n"
        "      --absorbed 输出汇总吸收的网段而不是路由。\n"
        "      条目可为 10.1.192.0/24、10.1.192.0 255.255.255.0、10.1.192.0 0.0.0.255（反掩码）、\n"
        "      10.0.0.5、10.0.0.5-10.0.0.12、2001:db8::/32、2001:db8::1、2001:db8::5-2001:db8::c\n"
        "      或 permit 行；没有条目参数或参数为 - 时读标准输入（以空白或逗号分隔，# 之后是注释）",
        "summarize 10.1.192.0/24 10.1.193.0/24\n"
        "summarize --max 1 --absorbed < 路由.txt",
        RunOnStandardInput,
    };
}
