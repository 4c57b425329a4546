// SPDX-License-Identifier: MIT
#include "cli/SplitCommand.h"

#include "cli/Arguments.h"
#include "cli/Ipv6Split.h"
#include "cli/TextTable.h"
#include "core/list/SubnetCells.h"
#include "core/list/SubnetRecords.h"
#include "core/plan/Plan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

int readPrefix(std::string_view text, const IpPrefix &network)
{
    const std::string_view digits = text.starts_with('/') ? text.substr(1) : text;
    int prefix = 0;
    bool valid = !digits.empty() && digits.size() <= 2;
    for (const char c : digits) {
        valid = valid && c >= '0' && c <= '9';
        prefix = prefix * 10 + (c - '0');
    }
    if (!valid || prefix < 1 || prefix > 32)
        throw UsageError("PREFIX " + quotedArgument(text) + " 不是 1..32 的掩码位数");
    if (prefix < network.length())
        throw UsageError("PREFIX " + quotedArgument(text) + " 比网络 " + formatBlock(network) +
                         " 的 /" + std::to_string(network.length()) + " 短");
    return prefix;
}

// The rows go out in chunks of this many bytes: memory stays the same at any count.
constexpr std::size_t ChunkBytes = std::size_t{1} << 18;

void writeCsv(std::ostream &out, const SubnetList &list)
{
    std::string header;
    appendCsvHeader(header);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    const auto buffer = std::make_unique<char[]>(ChunkBytes + MaxRecordBytes);
    CsvRecordWriter writer;
    char *end = buffer.get();
    for (std::uint32_t i = 0, rows = list.rowCount(); i < rows && out; ++i) {
        end = writer.write(end, list.row(i), list.prefix());
        if (static_cast<std::size_t>(end - buffer.get()) >= ChunkBytes) {
            out.write(buffer.get(), end - buffer.get());
            end = buffer.get();
        }
    }
    out.write(buffer.get(), end - buffer.get());
}

// Cells are written straight into the chunk, as the CSV's are, and padded by their length:
// every cell of the list is ASCII, one column a byte.
void writeTable(std::ostream &out, const SubnetList &list)
{
    using namespace subnet_columns;
    // The last row has the widest cells: each of its octets is the highest in the block.
    std::array<std::size_t, Count> widths{};
    const SubnetRow last = list.row(list.rowCount() - 1);
    for (int column = 0; column < Count; ++column)
        widths[std::size_t(column)] = std::max(displayWidth(Names[std::size_t(column)]),
                                               subnetCellText(last, list.prefix(), column).size());
    std::string header;
    appendTableLine(header, {Names.begin(), Names.end()}, {widths.begin(), widths.end()});
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::size_t rowBytes = 1;
    for (const std::size_t width : widths)
        rowBytes += width + 2 + CellRoom;
    const auto buffer = std::make_unique<char[]>(ChunkBytes + rowBytes);
    char *end = buffer.get();
    for (std::uint32_t i = 0, rows = list.rowCount(); i < rows && out; ++i) {
        const SubnetRow row = list.row(i);
        for (int column = 0; column < Count; ++column) {
            char *const cell = end;
            end = writeSubnetCell(end, row, list.prefix(), column);
            if (column + 1 < Count) {
                const auto used = static_cast<std::size_t>(end - cell);
                const std::size_t width = widths[std::size_t(column)];
                const std::size_t pad = (used < width ? width - used : 0) + 2;
                std::memset(end, ' ', pad);
                end += pad;
            }
        }
        *end++ = '\n';
        if (static_cast<std::size_t>(end - buffer.get()) >= ChunkBytes) {
            out.write(buffer.get(), end - buffer.get());
            end = buffer.get();
        }
    }
    out.write(buffer.get(), end - buffer.get());
}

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
    if (networkText.find(':') != std::string_view::npos ||
        networkText.find("\uFF1A") != std::string_view::npos)
        return splitIpv6(parsed.positional[0], parsed.positional[1], parsed.has("--csv"), out);
    const auto network = readParent(parsed.positional[0]);
    if (const auto *error = std::get_if<BlockError>(&network))
        throw UsageError("NETWORK " + error->reason);
    const IpPrefix block = std::get<IpPrefix>(network);
    const int prefix = readPrefix(parsed.positional[1], block);
    const SubnetList list(block.network().v4Value(), prefix, ParentPrefix{block.length()});
    if (parsed.has("--csv"))
        writeCsv(out, list);
    else
        writeTable(out, list);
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
