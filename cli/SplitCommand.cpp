// SPDX-License-Identifier: MIT
#include "cli/SplitCommand.h"

#include "cli/Arguments.h"
#include "cli/SplitArguments.h"
#include "core/list/SplitTable.h"
#include "core/list/SubnetTable.h"
#include "core/plan/Plan.h"
#include "core/table/TableWriter.h"

#include <ostream>

namespace {

// Runs `split`: checks the argument count, picks the address family from the text of NETWORK and
// streams the matching table to `out`. Both families share the PREFIX reader and the table writer
// and differ in how the network is read and which table produces the rows. All arguments are
// checked before writing starts, so a UsageError comes with no partial output.
int runSplit(CommandArguments arguments, std::ostream &out, std::ostream &)
{
    const ParsedArguments parsed = parseArguments(arguments, {"--csv"}, {});
    if (parsed.positional.empty())
        throw UsageError("缺少 NETWORK（要分割的网络，如 10.0.0.0/8）");
    if (parsed.positional.size() < 2)
        throw UsageError("缺少 PREFIX（子网的掩码位数，如 24）");
    if (parsed.positional.size() > 2)
        throw UsageError("多余的参数 " + quotedArgument(parsed.positional[2]));
    const std::string_view networkText = parsed.positional[0];
    const auto style = parsed.has("--csv") ? table::Style::Csv : table::Style::Terminal;
    // A colon marks IPv6, also the full-width one an input method types; all other text is read as
    // an IPv4 block.
    if (networkText.find(':') != std::string_view::npos ||
        networkText.find("\uFF1A") != std::string_view::npos) {
        const IpPrefix network = readIpv6Network(networkText);
        const int length = readSplitLength(parsed.positional[1], network);
        SplitTable split(network, length, true);
        table::writeTable(out, split, style);
        return exit_status::Ok;
    }
    // The same reader as for the parent of `plan`; its error holds only the reason, so the
    // argument's name is put in front.
    const auto network = readParent(networkText);
    if (const auto *error = std::get_if<BlockError>(&network))
        throw UsageError("NETWORK " + error->reason);
    const IpPrefix block = std::get<IpPrefix>(network);
    const int prefix = readSplitLength(parsed.positional[1], block);
    SubnetTable list(SubnetList(block.network().v4Value(), prefix, ParentPrefix{block.length()}));
    table::writeTable(out, list, style);
    return exit_status::Ok;
}

} // namespace

Command splitCommand()
{
    return {
        "split",
        "split NETWORK PREFIX [--csv]",
        "列出 NETWORK 按 /PREFIX 分成的每个子网（序号、子网、第一个和最后一个可用地址、\n"
        "      广播地址、可用主机数；IPv6 为序号、子网、第一个和最后一个地址、地址数），\n"
        "      边算边输出，行数再多内存也不增长",
        "split 192.168.1.0/24 26\n"
        "split 2001:db8::/48 64\n"
        "split 10.0.0.0/8 24 --csv > 子网.csv",
        runSplit,
    };
}
