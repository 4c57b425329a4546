// SPDX-License-Identifier: MIT
#include "cli/SummarizeCommand.h"

#include "cli/CommandArguments.h"
#include "cli/EntryInput.h"
#include "core/summary/Merge.h"
#include "core/summary/Summarize.h"

#include <limits>
#include <optional>
#include <ostream>

const char *const SummarizeUsage =
    "用法: tolvane-subnet summarize [--max K] [--absorbed] [条目...]\n"
    "  条目: 10.1.192.0/24、10.1.192.0 255.255.255.0、10.0.0.5、10.0.0.5-10.0.0.12;\n"
    "        没有条目参数时从标准输入读取, 每行一个, 或以空格、逗号分隔\n"
    "  (无选项)     精确汇总: 恰好覆盖全部条目的最少 CIDR, 按地址顺序每行一条\n"
    "  --max K      最多 K 条路由, 吸收的地址最少\n"
    "  --absorbed   输出汇总吸收的网段 (而不是路由)\n"
    "例: tolvane-subnet summarize 10.1.192.0/24 10.1.193.0/24\n"
    "    tolvane-subnet summarize --max 1 --absorbed < routes.txt\n";

namespace {

// 1..2^32-1; anything else is no route count.
std::optional<std::uint32_t> RouteCount(const std::string &text)
{
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value < 1 || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

int runSummarize(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                 std::ostream &err)
{
    const std::string command = "summarize";
    const CommandArguments split = splitArguments(arguments, {"--max"});
    std::optional<std::uint32_t> maxRoutes;
    bool absorbed = false;
    for (const std::string &option : split.options) {
        if (option == "--help" || option == "-h") {
            out << SummarizeUsage;
            return 0;
        }
        if (option == "--absorbed") {
            absorbed = true;
        } else if (option.starts_with("--max=")) {
            maxRoutes = RouteCount(option.substr(6));
            if (!maxRoutes)
                return usageError(command, "“" + option + "”：路由条数 K 应为 1 以上的整数",
                                  SummarizeUsage, err);
        } else if (option == "--max") {
            return usageError(command, "“--max” 后缺少路由条数 K", SummarizeUsage, err);
        } else {
            return usageError(command, "未知选项 “" + option + "”", SummarizeUsage, err);
        }
    }

    const EntryInput input = readEntryInput(command, split.entries, in, err);
    const std::vector<summary::Block> merged =
        summary::exactMerge(*summary::unionOf(input.entries));
    std::vector<summary::Block> shown;
    if (maxRoutes) {
        summary::Summary best = *summary::bestSummary(merged, *maxRoutes);
        shown = absorbed ? std::move(best.absorbed) : std::move(best.routes);
    } else if (!absorbed) {
        shown = merged; // the exact merge absorbs nothing
    }

    std::string text;
    for (const summary::Block &block : shown) {
        summary::appendBlock(text, block);
        text += '\n';
        flushBlock(text, out);
    }
    flushBlock(text, out, true);
    out.flush();
    return input.anyWrong ? 2 : 0;
}
